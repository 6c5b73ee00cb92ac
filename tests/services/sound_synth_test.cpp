// The synthesized clips: each sound effect a distinct short phrase at a healthy level, the music
// tracks seamless loops that never fall silent, the pitched copies really pitched, and the sound
// bank's WAV files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "services/sound_synth.h"
#include "support/test_world.h"

namespace mu {
namespace {

double Seconds(const std::vector<int16_t>& s) { return static_cast<double>(s.size()) / kSynthRate; }

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

// Sign changes a second: a rough measure of how high a sound sits.
double CrossingsPerSecond(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
  return n / std::max(1e-9, Seconds(s));
}

// A fingerprint of a clip: its loudness and brightness over 40 slices of 25 ms.
std::vector<double> Fingerprint(const std::vector<int16_t>& s) {
  const size_t slice = kSynthRate / 40;
  std::vector<double> f;
  for (int k = 0; k < 40; ++k) {
    double e = 0;
    int crossings = 0;
    for (size_t i = k * slice; i < (k + 1) * slice; ++i) {
      const double v = i < s.size() ? s[i] / 32768.0 : 0.0;
      e += v * v;
      if (i > 0 && i < s.size()) crossings += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    }
    f.push_back(std::sqrt(e / slice));
    f.push_back(crossings / 200.0);
  }
  return f;
}

double Cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

TEST(SoundSynth, EverySoundEffectIsAShortDistinctPhraseAtAHealthyLevel) {
  std::map<std::string, std::vector<int16_t>> clips;
  for (const std::string& name : SynthClipNames()) {
    if (IsSynthMusic(name)) continue;
    std::vector<int16_t> s = SynthesizeClip(name);
    EXPECT_GE(Seconds(s), 0.04) << name;
    EXPECT_LE(Seconds(s), 2.5) << name << ": a sound effect is short";
    EXPECT_GT(Peak(s), 20000) << name << ": loud enough";
    EXPECT_LT(Peak(s), 32767) << name << ": never clipped";
    EXPECT_LT(std::abs(s.front()), 2000) << name << ": starts without a click";
    EXPECT_LT(std::abs(s.back()), 200) << name << ": ends without a click";
    clips[name] = std::move(s);
  }
  EXPECT_EQ(clips.size(), 17u);
  // No two sound effects alike: their loudness and brightness over time differ.
  for (auto a = clips.begin(); a != clips.end(); ++a)
    for (auto b = std::next(a); b != clips.end(); ++b)
      EXPECT_LT(Cosine(Fingerprint(a->second), Fingerprint(b->second)), 0.97) << a->first << " vs " << b->first;
}

TEST(SoundSynth, TheSameClipComesOutOfEveryRun) {
  EXPECT_EQ(SynthesizeClip("kill"), SynthesizeClip("kill"));
  EXPECT_TRUE(SynthesizeClip("no_such_clip").empty());
  EXPECT_FALSE(IsSynthClip("no_such_clip"));
  EXPECT_TRUE(IsSynthClip("eat_food"));
  EXPECT_FALSE(IsSynthMusic("eat_food"));
  EXPECT_TRUE(IsSynthMusic("music_menu"));
}

TEST(SoundSynth, APitchedCopyIsHigherAndShorterLikeAFasterPlayback) {
  const std::vector<int16_t> base = SynthesizeClip("eat_food", 1.f);
  const std::vector<int16_t> high = SynthesizeClip("eat_food", 2.f);
  EXPECT_NEAR(Seconds(high) / Seconds(base), 0.5, 0.1);
  EXPECT_NEAR(CrossingsPerSecond(high) / CrossingsPerSecond(base), 2.0, 0.35);
  EXPECT_EQ(SynthClipId("eat_food", 1.f), "eat_food");
  EXPECT_EQ(SynthClipId("eat_food", 1.2f), "eat_food@1.2");
  EXPECT_EQ(SynthClipId("eat_food", 1.f + 0.2f * 10), "eat_food@3.0");
}

// The four tracks: long enough not to bore, loops without a seam, no gap of silence.
TEST(SoundSynth, MusicTracksAreSeamlessLoopsThatNeverFallSilent) {
  std::vector<std::vector<int16_t>> tracks;
  for (const std::string& name : SynthClipNames()) {
    if (!IsSynthMusic(name)) continue;
    std::vector<int16_t> s = SynthesizeClip(name);
    EXPECT_GE(Seconds(s), 12.0) << name;
    EXPECT_LE(Seconds(s), 30.0) << name;
    EXPECT_LT(Peak(s), 32767) << name;
    // The loop point: the last sample runs into the first as any two neighbours do.
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
    // Every half second has something playing.
    const size_t half = kSynthRate / 2;
    for (size_t k = 0; k + half <= s.size(); k += half) {
      double e = 0;
      for (size_t i = k; i < k + half; ++i) e += static_cast<double>(s[i]) * s[i];
      EXPECT_GT(std::sqrt(e / half), 500) << name << " at " << k / static_cast<double>(kSynthRate) << " s";
    }
    tracks.push_back(std::move(s));
  }
  ASSERT_EQ(tracks.size(), 4u);
  for (size_t a = 0; a < tracks.size(); ++a)
    for (size_t b = a + 1; b < tracks.size(); ++b) EXPECT_NE(tracks[a].size(), tracks[b].size()) << "each its own tempo";
}

TEST(SoundSynth, TheSoundBankWavFilesReadBack) {
  testing::TempDir dir;
  const std::vector<int16_t> s = SynthesizeClip("click");
  const std::string path = dir.str() + "/click.wav";
  ASSERT_TRUE(WriteWav(path, s));
  EXPECT_EQ(WavSampleCount(path), static_cast<int64_t>(s.size()));
  EXPECT_EQ(WavSampleCount(dir.str() + "/missing.wav"), -1);
  EXPECT_FALSE(WriteWav(dir.str() + "/no/such/folder/x.wav", s));
}

}  // namespace
}  // namespace mu
