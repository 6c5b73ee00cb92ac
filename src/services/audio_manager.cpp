#include "services/audio_manager.h"

#include "platform/log.h"
#include "platform/prefs.h"

namespace mu {

AudioManager* AudioManager::instance = nullptr;

AudioManager::AudioManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  if (!instance) instance = this;
}

AudioManager::~AudioManager() {
  if (instance == this) instance = nullptr;
}

void AudioManager::Initialize() {
  if (prefs) {
    isMusicOn = prefs->GetInt("Music") == 1;
    isSoundOn = prefs->GetInt("Sound") == 1;
    isVibrationOn = prefs->GetInt("Vibration") == 1;
  }
  isInitialized = true;
  if (debugEnabled) LogDebug("AudioManager", "music {} sound {} vibration {}", isMusicOn, isSoundOn, isVibrationOn);
}

void AudioManager::PlayMenuMusic() { menuMusicPlaying = isMusicOn; }

void AudioManager::StopMenuMusic() { menuMusicPlaying = false; }

void AudioManager::PlayInGameMusic() { inGameMusicPlaying = isMusicOn; }

void AudioManager::StopInGameMusic() { inGameMusicPlaying = false; }

void AudioManager::PlaySound(SoundType type) {
  auto i = static_cast<size_t>(type);
  if (i < soundCounts.size()) ++soundCounts[i];
}

}  // namespace mu
