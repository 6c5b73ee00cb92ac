/*
 * Stands in for a real sound output by recording which ids were registered and what was last asked
 * to play.
 */
#include "platform/audio_device.h"

#include <algorithm>

namespace mu {

bool SilentAudioDevice::Known(const std::string& id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

bool SilentAudioDevice::LoadSamples(const std::string& id, const std::vector<int16_t>&, int) {
  if (!Known(id)) ids_.push_back(id);
  return true;
}

bool SilentAudioDevice::LoadFile(const std::string& id, const std::string&) {
  if (!Known(id)) ids_.push_back(id);
  return true;
}

int SilentAudioDevice::PlaySound(const std::string& id, int channel, float, bool) {
  // An unknown id or a channel from 32 up leaves the records untouched; any negative channel is
  // reported as channel 0.
  if (!Known(id) || channel >= kChannels) return -1;
  lastSound = id;
  ++soundsPlayed;
  return channel < 0 ? 0 : channel;
}

void SilentAudioDevice::PlayMusic(const std::string& id, bool) {
  if (Known(id)) currentMusic = id;
}

}  // namespace mu
