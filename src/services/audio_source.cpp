/*
 * Plays one voice on its device channel and judges from the real-time clock, not the device,
 * whether it still sounds.
 */
#include "services/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_device.h"
#include "platform/engine.h"

namespace mu {

AudioSource::AudioSource(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {}

void AudioSource::Play() {
  const std::string* id = &clip;
  // Starts from the plain clip's distance to the wanted pitch; a pitched copy must be strictly
  // nearer, so a tie keeps the earlier choice.
  float best = std::fabs(pitch - 1.f);
  for (const auto& [p, pitchedId] : pitchedClips) {
    const float d = std::fabs(pitch - p);
    if (d < best) {
      best = d;
      id = &pitchedId;
    }
  }
  ++playCount;
  playedVolume = volume;
  playedPitch = pitch;
  playedClip = id;
  playing_ = true;
  startedAt_ = engine().time.realtimeSinceStartup;
  if (device && channel >= 0 && !id->empty()) device->PlaySound(*id, channel, volume, loop);
}

void AudioSource::Stop() {
  if (playing_ && device && channel >= 0) device->StopChannel(channel);
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  // A 0.3 s clip at pitch 3 counts as 0.1 s; the floor avoids dividing by zero.
  const double length = clipLength / std::max(0.05f, playedPitch);
  return engine().time.realtimeSinceStartup - startedAt_ < length;
}

}  // namespace mu
