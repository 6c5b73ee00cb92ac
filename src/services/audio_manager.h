#pragma once
// The sound component. For now it keeps the music state that follows the game state and the
// settings, and counts the sounds asked for; the sources, tracks, pitch and haptics come with the
// audio work.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace mu {

class PlayerPrefs;

class AudioManager : public SceneObject {
 public:
  enum class SoundType : int32_t {
    EatFood = 0, EatMegaFood = 1, EatGhostFood = 2, Kill = 3, Death = 4, Boost = 5, Bomb = 6,
    AbsorbPlayer = 7, AbsorbAI = 8, AreaShrink = 9, Click = 10, Collect = 11, Purchase = 12,
    NotEnough = 13, SpinReward = 14, LevelUP = 15, QuestCompleted = 16, Last = 17
  };

  explicit AudioManager(std::string name = "AudioManager", SceneObject* parent = nullptr);
  ~AudioManager() override;
  static AudioManager* instance;

  PlayerPrefs* prefs = nullptr;
  bool debugEnabled = false;

  // Settings read from the profile ("Music", "Sound", "Vibration").
  bool isMusicOn = true;
  bool isSoundOn = true;
  bool isVibrationOn = true;
  bool menuMusicPlaying = false;
  bool inGameMusicPlaying = false;
  bool isInitialized = false;
  std::array<int, static_cast<size_t>(SoundType::Last)> soundCounts{};

  // Creates the sound sources and reads the sound settings (start-up).
  void Initialize();
  // Plays the menu music when music is on.
  void PlayMenuMusic();
  void StopMenuMusic();
  // Plays an in-match track when music is on.
  void PlayInGameMusic();
  void StopInGameMusic();
  // Plays one sound effect (with its haptic pattern when vibration is on).
  void PlaySound(SoundType type);
};

}  // namespace mu
