#pragma once
// The SDL_mixer sound device. Open() fails softly: without a device the caller keeps the silent one.
#include <string>
#include <unordered_map>

#include "platform/audio_device.h"

struct Mix_Chunk;

namespace mu {

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override;
  // Opens the mixer (44.1 kHz stereo, 16 channels); false with a log line when there is no device.
  bool Open();
  bool Audible() const override { return open_; }
  bool LoadSamples(const std::string& id, const std::vector<int16_t>& samples, int sampleRate) override;
  bool LoadFile(const std::string& id, const std::string& path) override;
  int PlaySound(const std::string& id, int channel = -1, float volume = 1) override;
  void StopChannel(int channel) override;
  void PlayMusic(const std::string& id, bool loop = true) override;
  void StopMusic() override;
  void SetMusicVolume(float v) override;
  void SetSoundVolume(float v) override;
  float musicVolume() const override { return music_; }
  float soundVolume() const override { return sound_; }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    uint8_t* buffer = nullptr;  // converted samples owned by us (QuickLoad does not copy)
  };
  bool open_ = false;
  float music_ = 1, sound_ = 1;
  int musicChannel_ = -1;
  int freq_ = 44100, channels_ = 2;
  uint16_t format_ = 0;
  std::unordered_map<std::string, Sound> sounds_;
};

}  // namespace mu
