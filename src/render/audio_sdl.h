#pragma once
// The SDL_mixer sound device. Open() fails softly: without a device the caller keeps the silent one.
#include <string>
#include <unordered_map>

#include "platform/audio_device.h"

struct Mix_Chunk;

namespace mu {

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 32;  // the last one plays the music
  ~SdlAudioDevice() override;
  // Opens the mixer (44.1 kHz stereo, kChannels channels); false with a log line when there is no device.
  bool Open();
  bool Audible() const override { return open_; }
  int SoundChannels() const override { return kChannels - 1; }
  bool LoadSamples(const std::string& id, const std::vector<int16_t>& samples, int sampleRate) override;
  bool LoadFile(const std::string& id, const std::string& path) override;
  int PlaySound(const std::string& id, int channel = -1, float volume = 1, bool loop = false) override;
  void StopChannel(int channel) override;
  void PlayMusic(const std::string& id, bool loop = true) override;
  void StopMusic() override;
  void SetMusicVolume(float v) override;
  void SetSoundVolume(float v) override;
  float musicVolume() const override { return music_; }
  float soundVolume() const override { return sound_; }
  void SetPaused(bool paused) override;
  bool paused() const override { return paused_; }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    uint8_t* buffer = nullptr;  // converted samples owned by us (QuickLoad does not copy)
  };
  bool open_ = false;
  bool paused_ = false;
  float music_ = 1, sound_ = 1;
  int freq_ = 44100, channels_ = 2;
  uint16_t format_ = 0;
  std::unordered_map<std::string, Sound> sounds_;
};

}  // namespace mu
