/*
 * Plays sounds and music through SDL_mixer, both as chunks looked up by id in one table. Open
 * comes first: until it succeeds, loading and playing report failure or do nothing, while volumes
 * and the pause state are still remembered. Loading fills the table, PlaySound uses the channels
 * below the last, and PlayMusic uses the last one.
 */
#include "render/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"
#include "platform/math.h"

namespace mu {

namespace {
constexpr int kMusicChannel = SdlAudioDevice::kChannels - 1;  // music is a looping chunk on the last channel
}

SdlAudioDevice::~SdlAudioDevice() {
  if (!open_) return;
  // Channels stop before their chunks are freed, since the mixer reads the samples while playing.
  // The buffer is freed separately because a quick-loaded chunk does not own it; for file sounds
  // it is null, which SDL_free accepts.
  Mix_HaltChannel(-1);
  for (auto& [id, s] : sounds_) {
    Mix_FreeChunk(s.chunk);
    SDL_free(s.buffer);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarn("Audio", "no audio subsystem ({}); playing silence", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarn("Audio", "no audio device ({}); playing silence", Mix_GetError());
    // Undoes the subsystem start, as the destructor does nothing while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(0);
  // The device may differ from what was asked for, so LoadSamples converts to the values read back
  // here.
  Mix_QuerySpec(&freq_, &format_, &channels_);
  open_ = true;
  LogInfo("Audio", "mixer open: {} Hz, {} channels", freq_, channels_);
  return true;
}

bool SdlAudioDevice::LoadSamples(const std::string& id, const std::vector<int16_t>& samples, int rate) {
  if (!open_ || samples.empty()) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format_, static_cast<Uint8>(channels_), freq_) < 0) return false;
  // The length is in bytes, two per sample. Conversion happens in place, so the buffer needs room
  // for the result: 1000 mono samples at 22050 Hz are 2000 bytes, but about 8000 as 16-bit stereo
  // at 44100 Hz.
  cvt.len = static_cast<int>(samples.size() * 2);
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * std::max(1, cvt.len_mult)));
  std::memcpy(cvt.buf, samples.data(), cvt.len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    SDL_free(cvt.buf);
    return false;
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
  if (!chunk) {
    SDL_free(cvt.buf);
    return false;
  }
  auto& s = sounds_[id];
  // Reloading an id replaces its sound. Mix_FreeChunk stops channels still playing the chunk, so
  // it has to come before freeing the buffer.
  if (s.chunk) { Mix_FreeChunk(s.chunk); SDL_free(s.buffer); }
  s = {chunk, cvt.buf};
  return true;
}

bool SdlAudioDevice::LoadFile(const std::string& id, const std::string& path) {
  if (!open_) return false;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    LogWarn("Audio", "cannot load {}: {}", path, Mix_GetError());
    return false;
  }
  auto& s = sounds_[id];
  if (s.chunk) { Mix_FreeChunk(s.chunk); SDL_free(s.buffer); }
  // Mix_LoadWAV made a chunk that owns its samples, so there is no buffer to keep.
  s = {chunk, nullptr};
  return true;
}

// A negative channel lets the mixer pick a free one. Returns the channel used, or -1 when nothing
// plays.
int SdlAudioDevice::PlaySound(const std::string& id, int channel, float volume, bool loop) {
  auto it = sounds_.find(id);
  if (!open_ || it == sounds_.end() || channel >= kMusicChannel) return -1;
  // The volume first, so a restarted channel never plays a moment at its old volume.
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(Clamp01(volume * sound_) * MIX_MAX_VOLUME));
  int ch = Mix_PlayChannel(channel, it->second.chunk, loop ? -1 : 0);
  if (ch == kMusicChannel) {  // never steal the music's channel
    Mix_HaltChannel(ch);
    return -1;
  }
  if (ch < 0) return -1;
  // A channel picked by the mixer is known only now. Volumes multiply: 0.5 with a sound volume of
  // 0.5 gives 0.25 * 128 = 32.
  if (channel < 0) Mix_Volume(ch, static_cast<int>(Clamp01(volume * sound_) * MIX_MAX_VOLUME));
  // A sound started during a pause waits on its channel until SetPaused(false) resumes them all.
  if (paused_) Mix_Pause(ch);
  lastSound = id;
  ++soundsPlayed;
  return ch;
}

void SdlAudioDevice::StopChannel(int channel) {
  if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioDevice::PlayMusic(const std::string& id, bool loop) {
  auto it = sounds_.find(id);
  if (!open_ || it == sounds_.end()) return;
  Mix_Volume(kMusicChannel, static_cast<int>(Clamp01(music_) * MIX_MAX_VOLUME));
  Mix_PlayChannel(kMusicChannel, it->second.chunk, loop ? -1 : 0);
  if (paused_) Mix_Pause(kMusicChannel);
  currentMusic = id;
}

void SdlAudioDevice::StopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
  currentMusic.clear();
}

void SdlAudioDevice::SetMusicVolume(float v) {
  music_ = Clamp01(v);
  if (open_) Mix_Volume(kMusicChannel, static_cast<int>(music_ * MIX_MAX_VOLUME));
}

// Read when a sound starts, so sounds already playing keep their volume, unlike the music.
void SdlAudioDevice::SetSoundVolume(float v) { sound_ = Clamp01(v); }

void SdlAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace mu
