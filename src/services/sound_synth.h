#pragma once
// The game's own sounds and music, made by code at start-up: no recorded sample and nothing from
// another game. Every sound effect is a short cheerful phrase (pops, chimes, sweeps, a little
// fanfare) rather than a beep; the music is four looping tracks (a relaxed menu theme and three
// faster arena tracks) played by a small band of synthesized instruments (bass, drums, keys,
// plucked lead). Everything is mono, 16-bit, at kSynthRate, and the same on every run.
//
//   std::vector<int16_t> pop = SynthesizeClip("eat_food", 1.4f);  // 1.4 x the pitch, 1/1.4 as long
//
// The build makes the clips once into a sound bank of WAV files (tools/sound_bank.cpp), so the
// game loads them instead of spending start-up on them; a clip missing there is made when needed.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

inline constexpr int kSynthRate = 44100;

// The names of every clip the synthesizer makes, sound effects first, then the music tracks.
const std::vector<std::string>& SynthClipNames();
// Whether `name` is one of them; whether it is a looping music track.
bool IsSynthClip(const std::string& name);
bool IsSynthMusic(const std::string& name);

// Renders the clip. `pitch` raises every frequency by that factor and plays the phrase that much
// faster, as a faster playback would (1 = as written); it applies to sound effects, music ignores
// it. A music track loops seamlessly: its last sample runs into its first. Empty when the name is
// unknown.
std::vector<int16_t> SynthesizeClip(const std::string& name, float pitch = 1);

// The id of a clip made at a pitch: the name itself at pitch 1, "eat_food@1.2" otherwise. The
// sound bank's files are named after it (id + ".wav").
std::string SynthClipId(const std::string& name, float pitch = 1);

// Writes mono 16-bit samples as a WAV file; false when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate = kSynthRate);
// The number of samples in a WAV file written by WriteWav (-1 when it is not one).
int64_t WavSampleCount(const std::string& path);

}  // namespace mu
