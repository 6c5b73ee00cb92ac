// The SDL_mixer device on SDL's dummy driver (the tests run with SDL_AUDIODRIVER=dummy): sounds
// made from samples play on channels, music keeps its own channel, and without a device nothing
// breaks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "render/audio_sdl.h"
#include "support/processes.h"

namespace mu {
namespace {

std::vector<int16_t> Beep(int rate, float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159f * 440 / rate));
  return s;
}

TEST(SdlAudioDeviceTest, PlaysSynthesizedSoundsAndMusicOnTheDummyDriver) {
  MUNCHORA_SKIP_WITHOUT_THREADS();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudioDevice audio;
  ASSERT_TRUE(audio.Open());
  EXPECT_TRUE(audio.Audible());
  ASSERT_TRUE(audio.LoadSamples("eat", Beep(22050, 0.2f), 22050));  // resampled to the device rate
  ASSERT_TRUE(audio.LoadSamples("theme", Beep(44100, 1.0f), 44100));
  EXPECT_EQ(audio.PlaySound("missing"), -1);
  int a = audio.PlaySound("eat");
  int b = audio.PlaySound("eat", 3, 0.5f);
  EXPECT_GE(a, 0);
  EXPECT_EQ(b, 3);
  EXPECT_NE(a, b);
  EXPECT_EQ(audio.soundsPlayed, 2);
  audio.PlayMusic("theme");
  EXPECT_EQ(audio.currentMusic, "theme");
  // Sounds never take the music's channel.
  for (int i = 0; i < 40; ++i) EXPECT_NE(audio.PlaySound("eat"), SdlAudioDevice::kChannels - 1);
  EXPECT_EQ(audio.PlaySound("eat", SdlAudioDevice::kChannels - 1), -1);
  EXPECT_EQ(audio.SoundChannels(), SdlAudioDevice::kChannels - 1);
  audio.SetMusicVolume(3);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1);
  audio.StopMusic();
  EXPECT_EQ(audio.currentMusic, "");
}

// The advert pause holds every channel, and a sound or a track started during it starts held.
TEST(SdlAudioDeviceTest, ThePauseHoldsEveryChannelAndWhatStartsDuringIt) {
  MUNCHORA_SKIP_WITHOUT_THREADS();
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlAudioDevice audio;
  ASSERT_TRUE(audio.Open());
  ASSERT_TRUE(audio.LoadSamples("loop", Beep(44100, 0.5f), 44100));
  ASSERT_TRUE(audio.LoadSamples("theme", Beep(44100, 1.0f), 44100));
  int before = audio.PlaySound("loop", 2, 1, true);
  ASSERT_EQ(before, 2);
  EXPECT_FALSE(Mix_Paused(2));
  audio.SetPaused(true);
  EXPECT_TRUE(audio.paused());
  EXPECT_TRUE(Mix_Paused(2));
  EXPECT_EQ(audio.PlaySound("loop", 4, 1, true), 4);
  EXPECT_TRUE(Mix_Paused(4));
  audio.PlayMusic("theme");
  EXPECT_TRUE(Mix_Paused(SdlAudioDevice::kChannels - 1));
  audio.SetPaused(false);
  EXPECT_FALSE(Mix_Paused(2));
  EXPECT_FALSE(Mix_Paused(4));
  EXPECT_FALSE(Mix_Paused(SdlAudioDevice::kChannels - 1));
  EXPECT_TRUE(Mix_Playing(2));  // a looping sound plays until stopped
  audio.StopChannel(2);
  EXPECT_FALSE(Mix_Playing(2));
}

TEST(SdlAudioDeviceTest, WithoutADeviceEverythingIsSilentAndSafe) {
  SdlAudioDevice audio;  // never opened
  EXPECT_FALSE(audio.Audible());
  EXPECT_FALSE(audio.LoadSamples("eat", Beep(22050, 0.1f), 22050));
  EXPECT_EQ(audio.PlaySound("eat"), -1);
  audio.PlayMusic("theme");
  audio.StopChannel(2);
  EXPECT_EQ(audio.currentMusic, "");
}

}  // namespace
}  // namespace mu
