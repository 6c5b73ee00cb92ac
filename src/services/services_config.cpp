/*
 * Copies the services data file into the audio manager, the ads manager and, when it is in use,
 * the local ads provider. Audio and ads fields are written as they are read, while the provider's
 * values wait in a local copy until the whole file has passed. The audio part has to be loaded
 * before the manager makes its voices, which take their clips and volumes from these templates.
 */
#include "services/services_config.h"

#include "platform/config.h"
#include "platform/device/local_ads_sdk.h"
#include "services/ads_manager.h"
#include "services/audio_manager.h"
#include "services/sound_synth.h"

namespace mu {

namespace {

// A clip entry: a synthesized clip's name and a volume.
void ReadClip(ConfigReader& r, const std::string& path, std::string& clip, float& volume) {
  // An array element is read with an empty path, giving "clip"; a named entry gives
  // "AudioManager.menuMusic.clip".
  const std::string prefix = path.empty() ? "" : path + ".";
  clip = r.String(prefix + "clip", {.nonEmpty = true});
  volume = r.Float(prefix + "volume", {.min = 0, .max = 1});
  // Checked only while no error is recorded, so an earlier failure is the one reported.
  if (r.ok() && !IsSynthClip(clip)) r.Fail(prefix + "clip", "expected the name of a synthesized clip, got '" + clip + "'");
}

}  // namespace

bool LoadServicesConfig(const std::string& path, AudioManager& audio, AdsManager& ads, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);

  audio.debugEnabled = r.Bool("AudioManager.debugEnabled", false);
  for (int i = 0; i < AudioManager::kSoundTypeCount; ++i) {
    const std::string key = std::string("AudioManager.sources.") + AudioManager::SoundTypeName(static_cast<AudioManager::SoundType>(i));
    AudioManager::SourceTemplate& t = audio.soundTemplates[static_cast<size_t>(i)];
    ReadClip(r, key, t.clip, t.volume);
    if (r.ok() && IsSynthMusic(t.clip)) r.Fail(key + ".clip", "expected a sound effect, got the track '" + t.clip + "'");
  }
  ReadClip(r, "AudioManager.menuMusic", audio.menuMusicTemplate.clip, audio.menuMusicTemplate.volume);
  // Drops the built-in tracks, so the file's list replaces them instead of adding to them.
  audio.inGameMusicClips.clear();
  for (ConfigReader c : r.Array("AudioManager.inGameMusicClips", {.minSize = 1})) {
    AudioManager::MusicClip m;
    ReadClip(c, "", m.clip, m.volume);
    audio.inGameMusicClips.push_back(std::move(m));
  }
  // The in-match voice is made from the first track; a random pick replaces it when a match's
  // music starts.
  if (!audio.inGameMusicClips.empty()) audio.inGameMusicTemplate = {audio.inGameMusicClips[0].clip,
                                                                    audio.inGameMusicClips[0].volume, true};

  ads.debugEnabled = r.Bool("AdsManager.debugEnabled", false);
  ads.adsShowRange = r.Int("AdsManager.adsShowRange", {.min = 1, .max = 100});
  ads.isEnabledAds = r.Bool("AdsManager.isEnabledAds", true);

  LocalAdsConfig local;
  local.initDelay = r.Double("localAds.initDelay", {.min = 0, .max = 60});
  for (int u = 0; u < kAdUnitCount; ++u) {
    const std::string key = std::string("localAds.") + AdUnitName(static_cast<AdUnit>(u));
    local.fillRate[static_cast<size_t>(u)] = r.Float(key + ".fillRate", {.min = 0, .max = 1});
    local.loadDelay[static_cast<size_t>(u)] = r.Double(key + ".loadDelay", {.min = 0, .max = 600});
    local.duration[static_cast<size_t>(u)] = r.Double(key + ".duration", {.min = 0.5, .max = 120});
    local.closeAfter[static_cast<size_t>(u)] = r.Double(key + ".closeAfter", {.min = 0, .max = 120});
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // With another provider, or none, the cast gives null and the values are checked but not used.
  if (auto* sdk = dynamic_cast<LocalAdsSdk*>(ads.sdk)) {
    sdk->config.initDelay = local.initDelay;
    sdk->config.fillRate = local.fillRate;
    sdk->config.loadDelay = local.loadDelay;
    sdk->config.duration = local.duration;
    sdk->config.closeAfter = local.closeAfter;
  }
  return true;
}

}  // namespace mu
