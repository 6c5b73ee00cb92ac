// The sound component: one voice per sound type, the haptic pattern of each, the eating sound's
// pitch climb and mass-dependent volume, the music and the three switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_device.h"
#include "platform/device/fake_haptics.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "services/audio_manager.h"
#include "services/audio_source.h"
#include "support/heap_counter.h"
#include "support/test_world.h"

namespace mu {
namespace {

using Sound = AudioManager::SoundType;
using Music = AudioManager::MusicType;

// The silent device, also remembering which channel each play went to.
class RecordingDevice : public SilentAudioDevice {
 public:
  int PlaySound(const std::string& id, int channel, float volume, bool loop) override {
    // The base class goes first because its return value is the channel really used; a negative
    // one means that nothing was played, so nothing is recorded.
    int ch = SilentAudioDevice::PlaySound(id, channel, volume, loop);
    if (ch >= 0) plays.push_back({id, ch, volume, loop});
    return ch;
  }
  // Only notes the channel; the stop is not passed on to the base class.
  void StopChannel(int channel) override { stops.push_back(channel); }
  struct Play {
    // The name as the voice holds it (the voices' clip names live as long as the manager), so a
    // recorded play copies no string: libc++'s short strings on wasm32 hold only 10 characters.
    std::string_view id;
    int channel;
    float volume;
    bool loop;
  };
  std::vector<Play> plays;
  std::vector<int> stops;
};

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() : prefs(dir.str()) {
    // Written before Initialize, so every test starts from the same known switches.
    for (const char* k : {"Music", "Sound", "Vibration"}) prefs.SetInt(k, 1);
    audio.prefs = &prefs;
    audio.device = &device;
    audio.haptics = &haptics;
    // Both lambdas read the fixture's fields on each call, so a test changes the mass share or
    // leaves the match by assignment.
    audio.playerMassShare = [this] { return massShare; };
    audio.isInGame = [this] { return inGame; };
    audio.soundsDir.clear();  // the silent device needs no clips
    audio.Initialize();
  }
  void Step(double seconds) { engine.RunFor(seconds, 1.0 / 60.0); }
  // Dereferences without a check, so pass only types that have a voice.
  AudioSource& Voice(Sound s) { return *audio.Source(s); }

  // Must stay above prefs, which is built from this folder's path; members are constructed in the
  // order they are declared.
  testing::TempDir dir;
  Engine engine;
  PlayerPrefs prefs;
  RecordingDevice device;
  FakeHaptics haptics;
  AudioManager audio;
  float massShare = 0;
  bool inGame = true;
};

TEST_F(AudioManagerTest, EverySoundHasItsOwnVoiceOnItsOwnChannelAndARepeatRestartsIt) {
  // Sets drop duplicates, so a size equal to the number of voices proves that no two of them share
  // a channel or a clip.
  std::set<int> channels;
  std::set<std::string> clips;
  for (int i = 0; i < AudioManager::kSoundTypeCount; ++i) {
    const auto type = static_cast<Sound>(i);
    ASSERT_NE(audio.Source(type), nullptr) << AudioManager::SoundTypeName(type);
    channels.insert(Voice(type).channel);
    clips.insert(Voice(type).clip);
  }
  channels.insert(audio.menuMusicAudioSource->channel);
  channels.insert(audio.inGameMusicAudioSource->channel);
  EXPECT_EQ(channels.size(), AudioManager::kSoundTypeCount + 2u) << "19 voices, 19 channels";
  EXPECT_EQ(clips.size(), static_cast<size_t>(AudioManager::kSoundTypeCount)) << "every sound type has its own clip";
  // A voice still at -1 would be one that was given no channel.
  EXPECT_EQ(channels.count(-1), 0u);

  audio.PlaySound(Sound::Bomb);
  audio.PlaySound(Sound::Bomb);
  ASSERT_EQ(device.plays.size(), 2u);
  EXPECT_EQ(device.plays[0].channel, device.plays[1].channel) << "one voice per sound type";
  EXPECT_EQ(device.plays[0].id, "bomb");
  EXPECT_EQ(Voice(Sound::Bomb).playCount, 2);
  // Outside the enum nothing happens.
  audio.PlaySound(static_cast<Sound>(17));
  // The valid values are 0 to 16, so 17 is the first one past the end and -1 the last one before
  // the start.
  audio.PlaySound(static_cast<Sound>(-1));
  EXPECT_EQ(device.plays.size(), 2u);
}

TEST_F(AudioManagerTest, EachSoundTypeVibratesWithItsPatternWhateverTheSoundSwitch) {
  using P = HapticPattern;
  struct Case { Sound sound; std::vector<P> felt; };
  const Case cases[] = {
      {Sound::EatFood, {}},           {Sound::EatMegaFood, {P::LightImpact}}, {Sound::EatGhostFood, {P::RigidImpact}},
      {Sound::Kill, {P::HeavyImpact}}, {Sound::Death, {P::HeavyImpact}},      {Sound::Boost, {P::Selection}},
      {Sound::Bomb, {P::Selection}},  {Sound::AbsorbPlayer, {P::LightImpact}}, {Sound::AbsorbAI, {P::LightImpact}},
      {Sound::AreaShrink, {}},        {Sound::Click, {}},                     {Sound::Collect, {P::LightImpact}},
      {Sound::Purchase, {P::LightImpact}}, {Sound::NotEnough, {}},            {Sound::SpinReward, {P::LightImpact}},
      {Sound::LevelUP, {P::LightImpact}}, {Sound::QuestCompleted, {}},
  };
  // Keeps the table complete: a new sound type needs a row here before the test passes again.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(AudioManager::kSoundTypeCount));
  // With sound off, the table shows that the patterns do not depend on the sound switch.
  // CheckPrefs follows each change so that the manager takes up the new value.
  prefs.SetInt("Sound", 0);
  audio.CheckPrefs();
  for (const Case& c : cases) {
    // Cleared for each sound, so the comparison sees only its own pattern.
    haptics.played.clear();
    audio.PlaySound(c.sound);
    EXPECT_EQ(haptics.played, c.felt) << AudioManager::SoundTypeName(c.sound);
  }
  Step(0.6);  // the delayed shrink sound too
  EXPECT_TRUE(device.plays.empty()) << "sound off: nothing is heard";
  // Vibration off: nothing is felt, sounds play.
  prefs.SetInt("Sound", 1);
  prefs.SetInt("Vibration", 0);
  audio.CheckPrefs();
  haptics.played.clear();
  audio.PlaySound(Sound::Kill);
  EXPECT_TRUE(haptics.played.empty());
  // One, although Kill was also asked for in the loop above: with the sound switch off a request
  // does not count as a play.
  EXPECT_EQ(Voice(Sound::Kill).playCount, 1);
}

TEST_F(AudioManagerTest, SoundOffAndVibrationOnAKillStillVibratesHeavily) {
  prefs.SetInt("Sound", 0);
  audio.CheckPrefs();
  audio.PlaySound(Sound::Kill);
  EXPECT_EQ(haptics.played, std::vector<HapticPattern>{HapticPattern::HeavyImpact});
  EXPECT_EQ(Voice(Sound::Kill).playCount, 0);
  EXPECT_TRUE(device.plays.empty());
}

TEST_F(AudioManagerTest, BitesInQuickSuccessionClimbToExactlyThreeAndFallBackAfterAPause) {
  std::vector<float> pitches;
  // Bites come 0.1 s apart, well inside the 0.3 s after which the climb is dropped. Bite k plays
  // at 1 + 0.2k, so bite 0 is at 1.0, bite 5 at 2.0 and bite 10 at 3.0, where the remaining three
  // stay.
  for (int bite = 0; bite < 14; ++bite) {
    audio.PlaySound(Sound::EatFood);
    pitches.push_back(Voice(Sound::EatFood).playedPitch);
    Step(0.1);
  }
  // The steps are compared with a tolerance because 0.2 has no exact float value; the cap below
  // must be exactly 3.
  for (int k = 0; k < 11; ++k) EXPECT_NEAR(pitches[k], 1.f + 0.2f * k, 1e-5f) << "bite " << k;
  for (int k = 10; k < 14; ++k) EXPECT_EQ(pitches[k], 3.0f) << "capped at 3 exactly, bite " << k;
  EXPECT_EQ(*std::max_element(pitches.begin(), pitches.end()), 3.0f);
  // Each step plays the clip made for that pitch.
  EXPECT_EQ(*Voice(Sound::EatFood).playedClip, "eat_food@3.0");
  // The loop already waited 0.1 s after its last bite, so about 0.41 s pass without one.
  Step(0.31);
  audio.PlaySound(Sound::EatFood);
  EXPECT_EQ(Voice(Sound::EatFood).playedPitch, 1.0f) << "back to 1 after 0.3 s without a bite";
  // At pitch 1 the plain clip is used, with no pitch suffix in its name.
  EXPECT_EQ(*Voice(Sound::EatFood).playedClip, "eat_food");
}

TEST_F(AudioManagerTest, TheClimbOnlyFallsBackWhileAMatchIsOn) {
  audio.PlaySound(Sound::EatFood);
  audio.PlaySound(Sound::EatFood);
  inGame = false;
  // Far longer than the 0.3 s pause, yet the two bites' 2 x 0.2 = 0.4 must survive, because the
  // timer stands still outside a match.
  Step(1.0);
  EXPECT_FLOAT_EQ(audio.eatFoodPitchMultiplier, 0.4f) << "the timer does not count in the menus";
  inGame = true;
  // Back in the match the pause is counted again, and 0.35 s is enough to clear both the climb and
  // its timer.
  Step(0.35);
  EXPECT_EQ(audio.eatFoodPitchMultiplier, 0.f);
  EXPECT_EQ(audio.eatFoodPitchTimer, 0.f);
}

TEST_F(AudioManagerTest, EatingGetsQuieterAsTheMonsterGrows) {
  struct Case { float share; float volume; };
  // The values fit 0.3 - share / 3 with a floor of 0.1: a share of 0.3 gives 0.2, 0.6 gives 0.1,
  // and 0.9 would give 0 but is held at 0.1.
  const Case cases[] = {{0.f, 0.3f}, {0.3f, 0.2f}, {0.6f, 0.1f}, {0.9f, 0.1f}, {1.f, 0.1f}};
  for (const Case& c : cases) {
    massShare = c.share;
    audio.PlaySound(Sound::EatFood);
    EXPECT_NEAR(Voice(Sound::EatFood).playedVolume, c.volume, 1e-6f) << "mass share " << c.share;
    // The device must receive the same volume as the voice reports.
    EXPECT_NEAR(device.plays.back().volume, c.volume, 1e-6f);
  }
}

TEST_F(AudioManagerTest, TheShrinkWarningSoundsHalfASecondLater) {
  audio.PlaySound(Sound::AreaShrink);
  // 0.45 s is still too early and the next step reaches 0.55 s, so the half second lies between
  // the two checks.
  Step(0.45);
  EXPECT_EQ(Voice(Sound::AreaShrink).playCount, 0);
  Step(0.1);
  EXPECT_EQ(Voice(Sound::AreaShrink).playCount, 1);
}

TEST_F(AudioManagerTest, MusicOffStopsTheMenuMusicAtOnceAndAMatchPlaysNone) {
  audio.PlayMusic(Music::Menu);
  ASSERT_TRUE(audio.IsMusicPlaying(Music::Menu));
  const int menuChannel = audio.menuMusicAudioSource->channel;
  prefs.SetInt("Music", 0);
  audio.CheckPrefs();
  EXPECT_FALSE(audio.IsMusicPlaying(Music::Menu));
  // Looks for the menu channel anywhere in the list, since other channels may have been stopped as
  // well.
  EXPECT_NE(std::find(device.stops.begin(), device.stops.end(), menuChannel), device.stops.end());
  audio.PlayMusic(Music::InGame);
  audio.PlayInGameMusic();  // the state change may call it directly too: still nothing
  EXPECT_FALSE(audio.IsMusicPlaying(Music::InGame));
  EXPECT_EQ(audio.inGameMusicAudioSource->playCount, 0);
}

TEST_F(AudioManagerTest, AMatchKeepsTheTrackStillPlayingAndOtherwiseDrawsOneOfTheList) {
  audio.PlayMusic(Music::InGame);
  ASSERT_TRUE(audio.IsMusicPlaying(Music::InGame));
  // A copy, so it keeps the first track's name when the voice later changes its clip.
  const std::string first = audio.inGameMusicAudioSource->clip;
  EXPECT_TRUE(device.plays.back().loop);
  audio.PlayMusic(Music::InGame);
  EXPECT_EQ(audio.inGameMusicAudioSource->playCount, 1) << "the current track goes on";
  EXPECT_EQ(audio.inGameMusicAudioSource->clip, first);
  std::set<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    // Needed before every draw: a track that is still playing is kept and no new one is chosen.
    audio.StopMusic(Music::InGame);
    audio.PlayMusic(Music::InGame);
    drawn.insert(audio.inGameMusicAudioSource->clip);
    const auto& list = audio.inGameMusicClips;
    // Finds the drawn track in the list by its clip name, to compare the voice's volume with that
    // track's own.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.clip == audio.inGameMusicAudioSource->clip; });
    ASSERT_NE(it, list.end());
    EXPECT_EQ(audio.inGameMusicAudioSource->volume, it->volume) << "the track's own volume";
  }
  EXPECT_EQ(drawn.size(), audio.inGameMusicClips.size()) << "every track gets its turn";
}

TEST_F(AudioManagerTest, WhileAnAdvertHoldsTheAudioNoSoundStartsAndMusicWaitsHeld) {
  audio.SetPaused(true);
  EXPECT_TRUE(device.paused());
  audio.PlaySound(Sound::Purchase);
  EXPECT_EQ(Voice(Sound::Purchase).playCount, 0);
  // The hold silences the device only; vibration does not go through it.
  EXPECT_EQ(haptics.played.size(), 1u) << "the pattern is still felt";
  audio.PlayMusic(Music::InGame);
  EXPECT_TRUE(audio.IsMusicPlaying(Music::InGame)) << "started on the held device, heard once it resumes";
  audio.SetPaused(false);
  EXPECT_FALSE(device.paused());
  audio.PlaySound(Sound::Purchase);
  // Still one after two requests: the sound asked for during the hold was dropped, not saved for
  // later.
  EXPECT_EQ(Voice(Sound::Purchase).playCount, 1);
}

TEST_F(AudioManagerTest, PlayingASoundDoesNotTouchTheHeap) {
  // Builds with the address sanitizer keep their own allocation operators, so there is no count to
  // compare.
  if (!testing::HeapCounting()) GTEST_SKIP() << "no heap counting in this build";
  // Warm up: every voice once, the delayed one too.
  for (int i = 0; i < AudioManager::kSoundTypeCount; ++i) audio.PlaySound(static_cast<Sound>(i));
  // Lets the delayed shrink sound fire now, so that it cannot land in the counted stretch.
  Step(0.6);
  // The recorders must not allocate either: three rounds of 16 sounds add at most 48 plays, which
  // fit in the 100 spare places.
  device.plays.reserve(device.plays.size() + 100);
  haptics.played.reserve(haptics.played.size() + 100);
  const size_t playsBefore = device.plays.size();
  const long before = testing::HeapAllocations();
  // AreaShrink is left out of the rounds, as its sound would start only half a second after the
  // call.
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < AudioManager::kSoundTypeCount; ++i)
      if (static_cast<Sound>(i) != Sound::AreaShrink) audio.PlaySound(static_cast<Sound>(i));
  EXPECT_EQ(testing::HeapAllocations() - before, 0);
  // Guards against an empty success: zero allocations would also be the result if nothing had
  // played.
  EXPECT_GT(device.plays.size(), playsBefore) << "the sounds were played";
}

}  // namespace
}  // namespace mu
