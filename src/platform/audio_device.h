#pragma once
// The sound output the game talks to. The client opens the SDL_mixer device (src/render); headless
// runs and machines without a sound device get the silent one, which keeps the same bookkeeping
// (what was asked to play), so audio logic can be tested without sound.
#include <cstdint>
#include <string>
#include <vector>

namespace mu {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Whether sound really comes out.
  virtual bool Audible() const = 0;
  // Channels a sound can be played on by number, 0 .. SoundChannels() - 1 (music keeps its own).
  virtual int SoundChannels() const = 0;
  // Registers a sound under an id from mono 16-bit samples (synthesized sounds).
  virtual bool LoadSamples(const std::string& id, const std::vector<int16_t>& samples, int sampleRate) = 0;
  // Registers a sound under an id from a WAV/OGG file.
  virtual bool LoadFile(const std::string& id, const std::string& path) = 0;
  // Plays a registered sound on a channel (-1 = any free one) at a volume 0..1, once or looping
  // until the channel is stopped; the channel used, or -1 when nothing played. Playing on a busy
  // channel restarts it with the new sound.
  virtual int PlaySound(const std::string& id, int channel = -1, float volume = 1, bool loop = false) = 0;
  virtual void StopChannel(int channel) = 0;
  // Loops a registered sound as music (one at a time).
  virtual void PlayMusic(const std::string& id, bool loop = true) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float v) = 0;  // 0..1
  virtual void SetSoundVolume(float v) = 0;  // 0..1, every channel
  virtual float musicVolume() const = 0;
  virtual float soundVolume() const = 0;
  // The global pause (full-screen adverts): every channel, music included, holds where it is; a
  // sound started while paused starts held and is heard once the pause ends.
  virtual void SetPaused(bool paused) = 0;
  virtual bool paused() const = 0;

  // What was asked for, for tests and logs.
  std::string lastSound;
  std::string currentMusic;
  int soundsPlayed = 0;
};

// No output: remembers what was asked and plays nothing.
class SilentAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 32;
  bool Audible() const override { return false; }
  int SoundChannels() const override { return kChannels; }
  bool LoadSamples(const std::string& id, const std::vector<int16_t>&, int) override;
  bool LoadFile(const std::string& id, const std::string&) override;
  int PlaySound(const std::string& id, int channel = -1, float volume = 1, bool loop = false) override;
  void StopChannel(int) override {}
  void PlayMusic(const std::string& id, bool) override;
  void StopMusic() override { currentMusic.clear(); }
  void SetMusicVolume(float v) override { music_ = v; }
  void SetSoundVolume(float v) override { sound_ = v; }
  float musicVolume() const override { return music_; }
  float soundVolume() const override { return sound_; }
  void SetPaused(bool p) override { paused_ = p; }
  bool paused() const override { return paused_; }

 private:
  bool Known(const std::string& id) const;
  std::vector<std::string> ids_;
  float music_ = 1, sound_ = 1;
  bool paused_ = false;
};

}  // namespace mu
