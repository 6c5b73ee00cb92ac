/*
 * Plays the game's effects, music and vibration through one AudioSource per sound type plus two
 * looping music voices. The device, the profile and the track list must be set before Initialize,
 * because SpawnAudioSources hands the device to each voice and registers the clips once, and
 * CheckPrefs then reads the switches. PlaySound counts the request, vibrates, and passes the sound
 * to its voice if the sound switch and the pause allow it. Eating takes a path of its own:
 * PlayEatFood raises a shared pitch multiplier and restarts a timer, and Update runs that timer
 * down and resets the climb.
 */
#include "services/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_device.h"
#include "platform/device/haptics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/audio_source.h"
#include "services/sound_synth.h"

namespace mu {

AudioManager* AudioManager::instance = nullptr;

namespace {

using SoundType = AudioManager::SoundType;

// Bites in quick succession play at pitch 1.0, 1.2, 1.4 and so on; the eleventh reaches 3.0 and
// later ones stay there.
constexpr float kEatPitchStep = 0.2f;
constexpr float kEatPitchMax = 2.0f;        // the multiplier: pitch 1 + 2 = 3
constexpr float kEatPitchHold = 0.3f;       // s a bite keeps the climb going
constexpr float kAreaShrinkDelay = 0.5f;    // s

// Rows of the table below are indexed by the SoundType value, so their order must follow the enum.
// The name is also the type's key in the data file.
struct SoundDefault {
  const char* name;
  const char* clip;
  float volume;
};

// The clips and volumes of the voices until the data file says otherwise.
constexpr SoundDefault kDefaults[AudioManager::kSoundTypeCount] = {
    {"EatFood", "eat_food", 0.3f},          {"EatMegaFood", "eat_mega_food", 0.6f},
    {"EatGhostFood", "eat_ghost_food", 0.6f}, {"Kill", "kill", 0.75f},
    {"Death", "death", 0.75f},              {"Boost", "boost", 0.5f},
    {"Bomb", "bomb", 0.7f},                 {"AbsorbPlayer", "absorb_player", 0.55f},
    {"AbsorbAI", "absorb_ai", 0.55f},       {"AreaShrink", "area_shrink", 0.6f},
    {"Click", "click", 0.5f},               {"Collect", "collect", 0.55f},
    {"Purchase", "purchase", 0.65f},        {"NotEnough", "not_enough", 0.55f},
    {"SpinReward", "spin_reward", 0.65f},   {"LevelUP", "level_up", 0.7f},
    {"QuestCompleted", "quest_completed", 0.65f},
};

}  // namespace

// Checks the range first, so a value such as Last gives an empty name rather than a read past the
// table.
const char* AudioManager::SoundTypeName(SoundType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kSoundTypeCount ? kDefaults[i].name : "";
}

AudioManager::AudioManager(std::string objectName, SceneObject* parent) : SceneObject(std::move(objectName), parent) {
  // The first manager made becomes the shared instance; a later one leaves it alone, and the
  // destructor clears it only for its owner.
  if (!instance) instance = this;
  for (int i = 0; i < kSoundTypeCount; ++i) soundTemplates[i] = {kDefaults[i].clip, kDefaults[i].volume, false};
  inGameMusicClips = {{"music_arena_1", 0.4f}, {"music_arena_2", 0.4f}, {"music_arena_3", 0.42f}};
  // The flag starts off, since there is nothing to count down until the first bite.
  runFlag_ = engine().NewRunFlag(false);
  updateHook_ = engine().AddHook(Phase::Update, this, [this] { Update(); }, 0, runFlag_);
}

AudioManager::~AudioManager() {
  // The hook and any delayed area-shrink call both capture this object, so they have to go before
  // it does.
  engine().RemoveHook(updateHook_);
  engine().ReleaseRunFlag(runFlag_);
  CancelInvoke();
  if (device) {
    for (AudioSource* s : soundSources)
      if (s) s->Stop();
    if (menuMusicAudioSource) menuMusicAudioSource->Stop();
    if (inGameMusicAudioSource) inGameMusicAudioSource->Stop();
    // A pause this manager set is lifted here, or the device would stay paused with nobody left to
    // resume it.
    if (paused_) device->SetPaused(false);
  }
  if (instance == this) instance = nullptr;
}

// Tries the sound bank first and synthesis second. A result of 0 means no audible length: no
// device, an id registered before, a silent device, or a clip that could not be made.
double AudioManager::LoadClip(const std::string& id, const std::string& clipName, float pitch) {
  if (!device) return 0;
  if (std::find(loadedIds_.begin(), loadedIds_.end(), id) != loadedIds_.end()) return 0;
  // Noted before loading, so a clip that fails is not tried again.
  loadedIds_.push_back(id);
  if (!device->Audible()) {
    device->LoadSamples(id, {}, kSynthRate);  // the silent device only keeps the id
    return 0;
  }
  if (!soundsDir.empty()) {
    const std::string path = soundsDir + "/" + id + ".wav";
    const int64_t count = WavSampleCount(path);
    // The length takes the file to be at kSynthRate. A missing or unreadable file gives a count of
    // -1 and falls through to synthesis.
    if (count > 0 && device->LoadFile(id, path)) return static_cast<double>(count) / kSynthRate;
  }
  std::vector<int16_t> samples = SynthesizeClip(clipName, pitch);
  if (samples.empty() || !device->LoadSamples(id, samples, kSynthRate)) {
    LogWarn("AudioManager", "clip '{}' could not be made; its sound stays silent", clipName);
    return 0;
  }
  return static_cast<double>(samples.size()) / kSynthRate;
}

void AudioManager::SpawnAudioSources() {
  // A second call changes nothing, so the raw voice pointers handed out earlier stay valid.
  if (!ownedSources_.empty()) return;
  int channel = 0;
  auto make = [&](const std::string& voiceName, const SourceTemplate& t) {
    auto s = std::make_unique<AudioSource>(voiceName, this);
    s->transform.SetLocalPosition({0, 0, 0});
    s->clip = t.clip;
    s->volume = t.volume;
    s->loop = t.loop;
    s->device = device;
    // Channels go out in order: 0 to 16 for the effects, 17 and 18 for the music. On a device with
    // 18 channels the in-match voice would get -1 and only keep its state.
    s->channel = device && channel < device->SoundChannels() ? channel : -1;
    ++channel;
    s->clipLength = LoadClip(t.clip, t.clip, 1.f);
    AudioSource* raw = s.get();
    ownedSources_.push_back(std::move(s));
    return raw;
  };
  for (int i = 0; i < kSoundTypeCount; ++i)
    soundSources[i] = make(std::string(kDefaults[i].name) + "AudioSource", soundTemplates[i]);
  menuMusicAudioSource = make("MenuMusicAudioSource", {menuMusicTemplate.clip, menuMusicTemplate.volume, true});
  inGameMusicAudioSource = make("InGameMusicAudioSource", {inGameMusicTemplate.clip, inGameMusicTemplate.volume, true});
  // Every track is registered now because PlayInGameMusic only swaps the clip id on its voice; a
  // track added to the list afterwards would have no clip on the device.
  for (const MusicClip& m : inGameMusicClips) LoadClip(m.clip, m.clip, 1.f);

  // The eating sound climbs in pitch: its clip is made at every step of the climb.
  AudioSource* eat = soundSources[static_cast<int>(SoundType::EatFood)];
  // Starts at 1 because step 0 is the plain clip, already loaded with its voice.
  for (int k = 1; k < kEatPitchSteps; ++k) {
    const float p = EatPitch(k);
    std::string id = SynthClipId(eat->clip, p);  // eat_food@1.2 ... eat_food@3.0
    LoadClip(id, eat->clip, p);
    eat->pitchedClips.emplace_back(p, std::move(id));
  }
  if (debugEnabled) LogDebug("AudioManager", "{} voices, {} clips", ownedSources_.size(), loadedIds_.size());
}

void AudioManager::Initialize() {
  SpawnAudioSources();
  CheckPrefs();
}

void AudioManager::CheckPrefs() {
  if (prefs) {
    // Only a stored 1 turns a switch on. Turning music on here starts nothing; that waits for the
    // next PlayMusic.
    isMusicEnabled = prefs->GetInt("Music") == 1;
    isSoundEnabled = prefs->GetInt("Sound") == 1;
    isVibrationEnabled = prefs->GetInt("Vibration") == 1;
  }
  if (!isMusicEnabled) {
    StopMusic(MusicType::Menu);
    StopMusic(MusicType::InGame);
  }
  if (debugEnabled)
    LogDebug("AudioManager", "music {} sound {} vibration {}", isMusicEnabled, isSoundEnabled, isVibrationEnabled);
}

AudioSource* AudioManager::Source(SoundType type) const {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kSoundTypeCount ? soundSources[i] : nullptr;
}

void AudioManager::PlaySound(SoundType type) {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kSoundTypeCount) return;
  // Counting and vibration come before the sound switch and the pause, so both happen even when
  // nothing is heard.
  ++soundCounts[i];
  PlayVibration(type);
  if (!isSoundEnabled) return;
  if (type == SoundType::EatFood) {
    // Taken before the pause check, so the pitch goes on climbing through a pause while the voice
    // stays quiet.
    PlayEatFood();
    return;
  }
  // Nothing is heard while an advert holds the audio; a sound of that moment is not kept for later.
  if (paused_) return;
  if (type == SoundType::AreaShrink) {
    // The switch and the pause are tested again when the delay ends, since either may have changed
    // in that half second.
    Invoke("PlayAreaShrink", kAreaShrinkDelay, [this] {
      AudioSource* s = soundSources[static_cast<int>(SoundType::AreaShrink)];
      if (s && isSoundEnabled && !paused_) s->Play();
    });
    return;
  }
  if (AudioSource* s = soundSources[i]) s->Play();
}

void AudioManager::PlayEatFood() {
  AudioSource* s = soundSources[static_cast<int>(SoundType::EatFood)];
  if (!s) return;
  const float share = playerMassShare ? playerMassShare() : 0.f;
  // Uses the multiplier before it is raised below, so the first bite sounds at pitch 1.
  s->pitch = 1.f + eatFoodPitchMultiplier;
  // Replaces the configured volume: a mass share of 0 gives 0.3, a share of 0.3 gives 0.2, and 0.6
  // or more stays at 0.1.
  s->volume = std::max(0.1f, 0.3f - share / 3.f);
  if (!paused_) s->Play();
  eatFoodPitchTimer = kEatPitchHold;
  // Kept on the grid of 0.2 steps and capped at the top step itself: summed float steps would
  // land just beside 2 and take one step more, or end a hair above 3.
  if (eatFoodPitchMultiplier < kEatPitchMax)
    eatFoodPitchMultiplier = std::min(kEatPitchMax, std::round((eatFoodPitchMultiplier + kEatPitchStep) * 5.f) / 5.f);
  SetCountingDown(true);
}

void AudioManager::SetCountingDown(bool on) {
  if (runFlag_) *runFlag_ = on;
}

void AudioManager::Update() {
  // Outside a match the timer stands still, and the climb is kept rather than reset.
  if (isInGame && !isInGame()) return;
  eatFoodPitchTimer -= engine().time.deltaTime;
  if (eatFoodPitchTimer <= 0) {
    eatFoodPitchTimer = 0;
    eatFoodPitchMultiplier = 0;
    // The countdown switches itself off once it has run out; the next bite turns it on again.
    SetCountingDown(false);
  }
}

void AudioManager::PlayVibration(SoundType type) {
  if (!isVibrationEnabled || !haptics) return;
  switch (type) {
    case SoundType::EatGhostFood: haptics->Play(HapticPattern::RigidImpact); break;
    case SoundType::Kill:
    case SoundType::Death: haptics->Play(HapticPattern::HeavyImpact); break;
    case SoundType::Boost:
    case SoundType::Bomb: haptics->Play(HapticPattern::Selection); break;
    case SoundType::EatMegaFood:
    case SoundType::AbsorbPlayer:
    case SoundType::AbsorbAI:
    case SoundType::Collect:
    case SoundType::Purchase:
    case SoundType::SpinReward:
    case SoundType::LevelUP: haptics->Play(HapticPattern::LightImpact); break;
    default: break;  // EatFood, AreaShrink, Click, NotEnough, QuestCompleted: none
  }
}

void AudioManager::PlayMusic(MusicType type) {
  if (!isMusicEnabled) return;
  if (type == MusicType::InGame) {
    PlayInGameMusic();
    return;
  }
  // Coming back to the menu while its music still plays keeps it going.
  if (menuMusicAudioSource && !menuMusicAudioSource->isPlaying()) menuMusicAudioSource->Play();
}

void AudioManager::PlayInGameMusic() {
  AudioSource* s = inGameMusicAudioSource;
  // Its callers check the music switch; so does it, so that music off can never play a track.
  if (!isMusicEnabled || !s || s->isPlaying() || inGameMusicClips.empty()) return;
  // The clip and volume are set before Play, which reads both as it starts.
  const MusicClip& pick = inGameMusicClips[static_cast<size_t>(random.Range(0, static_cast<int>(inGameMusicClips.size())))];
  s->clip = pick.clip;
  s->volume = pick.volume;
  s->Play();
  if (debugEnabled) LogDebug("AudioManager", "in-match track {}", pick.clip);
}

void AudioManager::StopMusic(MusicType type) {
  AudioSource* s = type == MusicType::Menu ? menuMusicAudioSource : inGameMusicAudioSource;
  if (s) s->Stop();
}

bool AudioManager::IsMusicPlaying(MusicType type) const {
  const AudioSource* s = type == MusicType::Menu ? menuMusicAudioSource : inGameMusicAudioSource;
  return s && s->isPlaying();
}

void AudioManager::SetPaused(bool paused) {
  // Kept even without a device, because the play methods test this flag themselves.
  paused_ = paused;
  if (device) device->SetPaused(paused);
}

}  // namespace mu
