#pragma once
// The sound component: one pre-made voice per sound effect and two music voices, the haptic
// pattern of each sound, the eating sound that climbs in pitch while the player eats in quick
// succession and quietens as the monster grows, the menu music and a random in-match track, and
// the music, sound and vibration switches of the settings (profile keys "Music", "Sound",
// "Vibration"). The clips are our own, synthesized when the voices are made (services/sound_synth).
//
// Services sit below the match: what the eating rule needs of the match (the player's mass share,
// whether a match is on) comes through functions the game world wires.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/scene_object.h"

namespace mu {

class PlayerPrefs;
class AudioDevice;
class AudioSource;
class Haptics;

class AudioManager : public SceneObject {
 public:
  enum class SoundType : int32_t {
    EatFood = 0, EatMegaFood = 1, EatGhostFood = 2, Kill = 3, Death = 4, Boost = 5, Bomb = 6,
    AbsorbPlayer = 7, AbsorbAI = 8, AreaShrink = 9, Click = 10, Collect = 11, Purchase = 12,
    NotEnough = 13, SpinReward = 14, LevelUP = 15, QuestCompleted = 16, Last = 17
  };
  static constexpr int kSoundTypeCount = static_cast<int>(SoundType::Last);
  enum class MusicType : int32_t { Menu = 0, InGame = 1 };

  // A voice's configured values (the template its voice is made from).
  struct SourceTemplate {
    std::string clip;   // a synthesized clip's name (SynthClipNames)
    float volume = 1;
    bool loop = false;
  };
  // One in-match track and its volume.
  struct MusicClip {
    std::string clip;
    float volume = 1;
  };

  explicit AudioManager(std::string objectName = "AudioManager", SceneObject* parent = nullptr);
  ~AudioManager() override;
  static AudioManager* instance;

  // --- State ---
  float eatFoodPitchTimer = 0;        // seconds left before the eating pitch falls back
  float eatFoodPitchMultiplier = 0;   // added to pitch 1, 0 .. 2 in steps of 0.2
  bool isMusicEnabled = true;
  bool isSoundEnabled = true;
  bool isVibrationEnabled = true;
  // The voices (children of this object), one per SoundType, then the two music voices; made by
  // SpawnAudioSources.
  std::array<AudioSource*, kSoundTypeCount> soundSources{};
  AudioSource* menuMusicAudioSource = nullptr;
  AudioSource* inGameMusicAudioSource = nullptr;

  // --- Configuration (data/services.json) ---
  std::array<SourceTemplate, kSoundTypeCount> soundTemplates;
  SourceTemplate menuMusicTemplate{"music_menu", 0.45f, true};
  SourceTemplate inGameMusicTemplate{"music_arena_1", 0.4f, true};
  std::vector<MusicClip> inGameMusicClips;
  bool debugEnabled = false;
  // The sound bank the build made (id + ".wav" per clip); a clip missing there is synthesized.
  std::string soundsDir = MUNCHORA_SOUNDS_DIR;

  // --- Wiring (the game world) ---
  PlayerPrefs* prefs = nullptr;
  AudioDevice* device = nullptr;   // none: the voices keep their state and play nothing
  Haptics* haptics = nullptr;
  // The player's monster's current mass / its maximum mass (0 when unwired).
  std::function<float()> playerMassShare;
  // Whether the game is in the match state (the eating pitch counts down only then; unwired: always).
  std::function<bool()> isInGame;
  // Picks the in-match tracks (its own, so music never changes what the match draws).
  Random random{0x6d75736963ull};

  // Sounds asked for, per type (whether or not they could be heard).
  std::array<int, kSoundTypeCount> soundCounts{};

  // Start-up: the voices, then the switches.
  void Initialize();
  // Makes the voices from their templates (once) and their clips on the device; synthesizes the
  // clips only when the device is audible.
  void SpawnAudioSources();
  // Reads the three switches from the profile; music off stops the music at once.
  void CheckPrefs();
  // One sound effect by type, with its haptic pattern (vibration does not depend on the sound
  // switch). Values outside the enum do nothing.
  void PlaySound(SoundType type);
  // The haptic pattern of a sound type, when vibration is on.
  void PlayVibration(SoundType type);
  void PlayMusic(MusicType type);
  void StopMusic(MusicType type);
  // A random in-match track, unless one already plays.
  void PlayInGameMusic();
  bool IsMusicPlaying(MusicType type) const;
  // The names the match calls (the state changes of the game manager).
  void PlayMenuMusic() { PlayMusic(MusicType::Menu); }
  void StopMenuMusic() { StopMusic(MusicType::Menu); }
  void StopInGameMusic() { StopMusic(MusicType::InGame); }
  // The global pause while a full-screen advert shows: nothing sounds, music holds its place.
  void SetPaused(bool paused);
  bool isPaused() const { return paused_; }
  // The voice of a sound type (null before SpawnAudioSources or outside the enum).
  AudioSource* Source(SoundType type) const;

  // The pitch steps of the eating sound (1.0, 1.2 ... 3.0) its clip is made in.
  static constexpr int kEatPitchSteps = 11;
  static constexpr float EatPitch(int step) { return 1.f + 0.2f * static_cast<float>(step); }
  // The sound types' configuration names ("EatFood" ...), for data files and logs.
  static const char* SoundTypeName(SoundType type);

 private:
  void Update();
  void PlayEatFood();
  // Registers `clipName` made at `pitch` under `id` on the device; its length in seconds.
  double LoadClip(const std::string& id, const std::string& clipName, float pitch);
  void SetCountingDown(bool on);

  std::vector<std::unique_ptr<AudioSource>> ownedSources_;
  std::vector<std::string> loadedIds_;
  bool paused_ = false;
  bool* runFlag_ = nullptr;
  uint64_t updateHook_ = 0;
};

}  // namespace mu
