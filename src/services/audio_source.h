#pragma once
// One voice of the sound component: a clip with its volume, pitch and loop flag, played on a device
// channel of its own, so a repeated sound restarts its own voice and never takes another's. The
// pitch picks the nearest of the clip's pre-made pitched copies (made when the clips are made), so
// playing never resamples or allocates.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene_object.h"

namespace mu {

class AudioDevice;

class AudioSource : public SceneObject {
 public:
  explicit AudioSource(std::string objectName = "AudioSource", SceneObject* parent = nullptr);

  // What plays (the configured template's values).
  std::string clip;     // the clip's id on the device
  float volume = 1;     // 0..1
  float pitch = 1;
  bool loop = false;
  double clipLength = 0;  // seconds at pitch 1 (0 when unknown: nothing is audible)
  // The clip made at other pitches: (pitch, id), the nearest to `pitch` plays.
  std::vector<std::pair<float, std::string>> pitchedClips;

  // Where it plays: the device and this voice's channel (-1: none).
  AudioDevice* device = nullptr;
  int channel = -1;

  // Starts the clip from its beginning (restarting this voice if it sounds).
  void Play();
  void Stop();
  // Whether the voice sounds now: a loop until stopped, a one-shot until its clip has run out.
  bool isPlaying() const;

  // What the voice did last, for tests and logs.
  int playCount = 0;
  float playedVolume = 0;
  float playedPitch = 1;
  const std::string* playedClip = nullptr;

 private:
  bool playing_ = false;
  double startedAt_ = 0;  // real seconds since start-up
};

}  // namespace mu
