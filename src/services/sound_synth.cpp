#include "services/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace mu {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;
constexpr double kRate = kSynthRate;
constexpr double kInvRate = 1.0 / kSynthRate;

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Deterministic white noise in -1..1 (xorshift), so every run makes the same sounds.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9E3779B9u) : x_(seed ? seed : 1) {}
  float Next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return static_cast<float>(x_ / 2147483648.0 - 1.0);
  }

 private:
  uint32_t x_;
};

// A mono mix buffer. A looping one wraps what runs past its end round to its start, so a note or a
// reverb tail that crosses the loop point is heard at the start of the next pass.
class Mix {
 public:
  Mix(double seconds, bool loop) : s_(static_cast<size_t>(std::ceil(std::max(0.001, seconds) * kRate)), 0.f), loop_(loop) {}
  Mix(size_t samples, bool loop) : s_(std::max<size_t>(1, samples), 0.f), loop_(loop) {}
  void Add(int64_t i, float v) {
    const auto n = static_cast<int64_t>(s_.size());
    if (i >= n || i < 0) {
      if (!loop_) return;
      i %= n;
      if (i < 0) i += n;
    }
    s_[static_cast<size_t>(i)] += v;
  }
  // Adds `o` (repeated when it is shorter, as a loop of a whole number of bars).
  void AddMix(const Mix& o, float gain) {
    for (size_t i = 0, j = 0; i < s_.size(); ++i, ++j) {
      if (j == o.s_.size()) j = 0;
      s_[i] += gain * o.s_[j];
    }
  }
  size_t size() const { return s_.size(); }
  bool loop() const { return loop_; }
  std::vector<float>& data() { return s_; }
  const std::vector<float>& data() const { return s_; }

 private:
  std::vector<float> s_;
  bool loop_;
};

int64_t At(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

// sin(2 pi x) for x in cycles, from a table (every voice calls it once a sample).
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) v_[i] = static_cast<float>(std::sin(kTau * i / kSize));
  }
  double operator()(double cycles) const {
    // The fractional part without a call of floor (this runs for every sample of every voice).
    auto whole = static_cast<int64_t>(cycles);
    if (cycles < static_cast<double>(whole)) --whole;
    const double x = (cycles - static_cast<double>(whole)) * kSize;
    const int i = std::min(static_cast<int>(x), kSize - 1);
    return v_[i] + (v_[i + 1] - v_[i]) * (x - i);
  }

 private:
  float v_[kSize + 1];
};
const SineTable kSin;

// A voice stops once it has fallen this far (-50 dB, under everything else that sounds).
constexpr double kSilent = 3e-3;

enum class Wave { Sine, Triangle, Saw, Square, SoftSquare };

// Band-limited step correction for the saw and square (fewer harsh aliases on high notes).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Osc(Wave w, double phase, double dt) {
  switch (w) {
    case Wave::Sine: return kSin(phase);
    case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      return v + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    }
    case Wave::SoftSquare: return std::tanh(2.5 * kSin(phase)) / std::tanh(2.5);
  }
  return 0.0;
}

// The one-pole low-pass coefficient of a cutoff frequency.
double LowpassCoef(double hz) { return 1.0 - std::exp(-kTau * std::min(hz, 0.45 * kRate) / kRate); }

// A pitched voice: an oscillator (optionally several detuned copies), a glide, vibrato and tremolo,
// a low-pass that can sweep, and an envelope of attack, optional decay and release.
struct Tone {
  double start = 0;     // seconds into the clip
  double length = 0.2;  // seconds before the release starts
  double f0 = 440;      // Hz at the start
  double f1 = 0;        // Hz at the end of `length` (<= 0: no glide)
  Wave wave = Wave::Sine;
  float amp = 0.5f;
  double attack = 0.005;
  double decay = 0;      // > 0: exponential fall (time constant) from the end of the attack
  double release = 0.04; // exponential fall (time constant) after `length`
  double vibratoHz = 0, vibratoCents = 0;
  double tremoloHz = 0;
  float tremoloDepth = 0;
  double cutoff = 0, cutoffEnd = 0;  // Hz of a two-pole low-pass (0: none), sweeping to cutoffEnd
  int unison = 1;
  double detuneCents = 0;
};

void Render(Mix& m, const Tone& t) {
  const int64_t first = At(t.start);
  const double tail = std::min(t.release * 7.0, 2.0);
  const int64_t count = At(t.length + tail);
  const int voices = std::max(1, std::min(t.unison, 5));
  std::array<double, 5> phase{};
  std::array<double, 5> detune{};
  for (int v = 0; v < voices; ++v) {
    double spread = voices == 1 ? 0.0 : (2.0 * v / (voices - 1) - 1.0);
    detune[v] = std::pow(2.0, spread * t.detuneCents / 1200.0);
    phase[v] = 0.37 * v;  // the copies do not start in step (no phasey start)
  }
  const double glideSteps = std::max(1.0, t.length * kRate);
  const double glide = t.f1 > 0 ? std::pow(t.f1 / t.f0, 1.0 / glideSteps) : 1.0;
  const double cutEnd = t.cutoffEnd > 0 ? t.cutoffEnd : t.cutoff;
  const double cutGlide = t.cutoff > 0 ? std::pow(cutEnd / t.cutoff, 1.0 / glideSteps) : 1.0;
  double f = t.f0;
  double cut = t.cutoff;
  double lp1 = 0, lp2 = 0, a = 0;
  const float gain = t.amp / static_cast<float>(std::sqrt(static_cast<double>(voices)));
  const double decayMul = t.decay > 0 ? std::exp(-1.0 / (t.decay * kRate)) : 1.0;
  const double releaseMul = std::exp(-1.0 / (std::max(1e-4, t.release) * kRate));
  double decayEnv = 1, releaseEnv = 1;
  for (int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) * kInvRate;
    if (time > t.attack) decayEnv *= decayMul;
    if (time > t.length) releaseEnv *= releaseMul;
    double env = (t.attack > 0 && time < t.attack ? time / t.attack : 1.0) * decayEnv * releaseEnv;
    if (time > t.length && env < kSilent) break;
    double fNow = f;
    if (t.vibratoHz > 0) fNow *= std::exp2(t.vibratoCents / 1200.0 * kSin(t.vibratoHz * time));
    double s = 0;
    for (int v = 0; v < voices; ++v) {
      const double dt = fNow * detune[v] / kRate;
      s += Osc(t.wave, phase[v], dt);
      phase[v] += dt;
      if (phase[v] >= 1.0) phase[v] -= 1.0;
    }
    if (t.cutoff > 0) {
      if ((i & 15) == 0) a = LowpassCoef(cut);  // a sweep moves slowly: every 16 samples is enough
      lp1 += a * (s - lp1);
      lp2 += a * (lp1 - lp2);
      s = lp2;
      if (time < t.length) cut *= cutGlide;
    }
    if (t.tremoloHz > 0) env *= 1.0 - t.tremoloDepth * 0.5 * (1.0 - kSin(t.tremoloHz * time + 0.25));
    m.Add(first + i, static_cast<float>(s * env) * gain);
    if (time < t.length) f *= glide;
  }
}

// An FM bell or chime: a sine carrier whose brightness (modulation index) fades faster than it.
struct Bell {
  double start = 0;
  double f = 880;
  double decay = 0.4;   // time constant of the sound
  float amp = 0.3f;
  double ratio = 3.5;   // modulator / carrier frequency
  double index = 2.5;   // brightness at the strike
  double indexDecay = 0.15;
  double attack = 0.002;
  double length = 1e9;  // a held key lets go here and fades in `release`
  double release = 0.08;
};

void Render(Mix& m, const Bell& b) {
  const int64_t first = At(b.start);
  const int64_t count = At(std::min(b.decay * 8.0, 4.0));
  double pc = 0, pm = 0;
  const double dc = b.f / kRate, dm = b.f * b.ratio / kRate;
  const double decayMul = std::exp(-1.0 / (b.decay * kRate));
  const double indexMul = std::exp(-1.0 / (b.indexDecay * kRate));
  const double releaseMul = std::exp(-1.0 / (b.release * kRate));
  double decayEnv = 1, index = b.index, releaseEnv = 1;
  for (int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) * kInvRate;
    decayEnv *= decayMul;
    index *= indexMul;
    if (time > b.length) releaseEnv *= releaseMul;
    const double env = (time < b.attack ? time / b.attack : 1.0) * decayEnv * releaseEnv;
    if (time > b.attack && env < kSilent) break;
    const double s = kSin(pc + index / kTau * kSin(pm));
    m.Add(first + i, static_cast<float>(s * env) * b.amp);
    pc += dc;
    pm += dm;
    if (pc >= 1.0) pc -= 1.0;
    if (pm >= 1.0) pm -= 1.0;
  }
}

enum class NoiseBand { Low, Band, High };

// Filtered noise: hiss, whooshes, the body of a snare or a boom. The filter is a state-variable
// filter whose centre can sweep.
struct NoiseHit {
  double start = 0;
  double length = 0.1;
  float amp = 0.3f;
  double attack = 0.001;
  double decay = 0;   // > 0: exponential fall from the end of the attack
  double release = 0.02;
  NoiseBand band = NoiseBand::Band;
  double f0 = 1000, f1 = 0;  // filter centre, sweeping to f1 over `length` (<= 0: none)
  double q = 0.7;            // damping: lower rings more
  uint32_t seed = 7;
};

void Render(Mix& m, const NoiseHit& n) {
  Noise noise(n.seed);
  const int64_t first = At(n.start);
  const int64_t count = At(n.length + std::min(n.release * 7.0, 1.5));
  const double steps = std::max(1.0, n.length * kRate);
  const double glide = n.f1 > 0 ? std::pow(n.f1 / n.f0, 1.0 / steps) : 1.0;
  double fc = n.f0;
  double low = 0, bandv = 0;
  const double decayMul = n.decay > 0 ? std::exp(-1.0 / (n.decay * kRate)) : 1.0;
  const double releaseMul = std::exp(-1.0 / (std::max(1e-4, n.release) * kRate));
  double decayEnv = 1, releaseEnv = 1;
  for (int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) * kInvRate;
    if (time > n.attack) decayEnv *= decayMul;
    if (time > n.length) releaseEnv *= releaseMul;
    const double env = (n.attack > 0 && time < n.attack ? time / n.attack : 1.0) * decayEnv * releaseEnv;
    if (time > n.length && env < kSilent) break;
    const double x = noise.Next();
    const double f = 2.0 * std::sin(kPi * std::min(fc, 0.2 * kRate) / kRate);
    low += f * bandv;
    const double high = x - low - n.q * bandv;
    bandv += f * high;
    double s = n.band == NoiseBand::Low ? low : n.band == NoiseBand::High ? high : bandv;
    m.Add(first + i, static_cast<float>(s * env) * n.amp);
    if (time < n.length) fc *= glide;
  }
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line as long as one
// period, softened a little on every pass.
void Pluck(Mix& m, double start, double length, double hz, float amp, double brightness, uint32_t seed) {
  const int period = std::max(2, static_cast<int>(std::lround(kRate / hz)));
  std::vector<float> line(static_cast<size_t>(period));
  Noise noise(seed);
  float prev = 0;
  for (float& v : line) {  // a softer burst for a rounder pluck
    float x = noise.Next();
    prev += static_cast<float>(brightness) * (x - prev);
    v = prev;
  }
  const int64_t first = At(start);
  const int64_t count = At(length + 0.25);
  const double damp = 0.996;
  size_t k = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) * kInvRate;
    double env = time > length ? std::exp(-(time - length) / 0.05) : 1.0;
    const size_t next = k + 1 == line.size() ? 0 : k + 1;
    const float out = line[k];
    line[k] = static_cast<float>(damp * 0.5 * (line[k] + line[next]));
    k = next;
    m.Add(first + i, static_cast<float>(out * env) * amp);
  }
}

// --- Drums and instruments the tracks and the effects share ---

void Kick(Mix& m, double t, float amp) {
  Render(m, Tone{.start = t, .length = 0.09, .f0 = 150, .f1 = 48, .amp = amp, .attack = 0.001, .decay = 0.16,
                 .release = 0.08});
  Render(m, NoiseHit{.start = t, .length = 0.004, .amp = 0.25f * amp, .release = 0.003, .band = NoiseBand::High,
                     .f0 = 3000, .seed = 11});
}

void Snare(Mix& m, double t, float amp) {
  Render(m, Tone{.start = t, .length = 0.03, .f0 = 200, .f1 = 160, .wave = Wave::Triangle, .amp = 0.5f * amp,
                 .attack = 0.001, .decay = 0.05, .release = 0.03});
  Render(m, NoiseHit{.start = t, .length = 0.03, .amp = amp, .decay = 0.07, .release = 0.05, .band = NoiseBand::Band,
                     .f0 = 2200, .q = 0.9, .seed = 23});
}

void Clap(Mix& m, double t, float amp) {
  for (int k = 0; k < 3; ++k)
    Render(m, NoiseHit{.start = t + 0.009 * k, .length = 0.006, .amp = amp * (k == 2 ? 1.f : 0.6f), .release = 0.004,
                       .band = NoiseBand::Band, .f0 = 1300, .q = 0.6, .seed = 31u + k});
  Render(m, NoiseHit{.start = t + 0.027, .length = 0.02, .amp = amp, .decay = 0.08, .release = 0.05,
                     .band = NoiseBand::Band, .f0 = 1300, .q = 0.6, .seed = 37});
}

void Hat(Mix& m, double t, float amp, bool open) {
  Render(m, NoiseHit{.start = t, .length = open ? 0.06 : 0.01, .amp = amp, .decay = open ? 0.12 : 0.02,
                     .release = open ? 0.06 : 0.01, .band = NoiseBand::High, .f0 = 7500, .q = 0.5, .seed = 41});
}

void Shaker(Mix& m, double t, float amp) {
  Render(m, NoiseHit{.start = t, .length = 0.025, .amp = amp, .attack = 0.012, .decay = 0.03, .release = 0.02,
                     .band = NoiseBand::Band, .f0 = 6000, .q = 0.8, .seed = 43});
}

void Crash(Mix& m, double t, float amp) {
  Render(m, NoiseHit{.start = t, .length = 0.05, .amp = amp, .decay = 0.5, .release = 0.4, .band = NoiseBand::High,
                     .f0 = 5000, .q = 0.4, .seed = 47});
}

// A round bass: a sine with a little filtered saw for its edge.
void Bass(Mix& m, double t, double len, double note, float amp) {
  const double hz = Midi(note);
  Render(m, Tone{.start = t, .length = len, .f0 = hz, .amp = amp, .attack = 0.004, .release = 0.03});
  Render(m, Tone{.start = t, .length = len, .f0 = hz, .wave = Wave::Saw, .amp = 0.35f * amp, .attack = 0.004,
                 .decay = 0.25, .release = 0.03, .cutoff = 900, .cutoffEnd = 350});
}

// A soft electric piano: an FM tone with a short bright tine at the strike.
void Keys(Mix& m, double t, double len, double note, float amp) {
  const double hz = Midi(note);
  Render(m, Bell{.start = t, .f = hz, .decay = 0.7, .amp = amp, .ratio = 1.0, .index = 1.4, .indexDecay = 0.25,
                 .attack = 0.003, .length = len, .release = 0.07});
  Render(m, Bell{.start = t, .f = hz, .decay = 0.06, .amp = 0.25f * amp, .ratio = 7.0, .index = 0.8,
                 .indexDecay = 0.03});
}

// A marimba-like mallet: a sine with a quickly fading fourth and tenth partial.
void Mallet(Mix& m, double t, double note, float amp, double decay = 0.35) {
  const double hz = Midi(note);
  Render(m, Tone{.start = t, .length = 0.0, .f0 = hz, .amp = amp, .attack = 0.001, .release = decay});
  Render(m, Tone{.start = t, .length = 0.0, .f0 = hz * 4.0, .amp = 0.28f * amp, .attack = 0.001, .release = decay * 0.18});
  Render(m, Tone{.start = t, .length = 0.0, .f0 = hz * 9.9, .amp = 0.08f * amp, .attack = 0.0005, .release = 0.01});
}

// A warm pad chord note: detuned saws through a gentle low-pass, slow in and out.
void Pad(Mix& m, double t, double len, double note, float amp) {
  Render(m, Tone{.start = t, .length = len, .f0 = Midi(note), .wave = Wave::Saw, .amp = amp, .attack = 0.12,
                 .release = 0.25, .cutoff = 1400, .cutoffEnd = 1800, .unison = 3, .detuneCents = 12});
}

// A bright lead: a square with vibrato that opens up a little as it sounds.
void Lead(Mix& m, double t, double len, double note, float amp) {
  Render(m, Tone{.start = t, .length = len, .f0 = Midi(note), .wave = Wave::Square, .amp = amp, .attack = 0.006,
                 .decay = 0.6, .release = 0.06, .vibratoHz = 5.5, .vibratoCents = 12, .cutoff = 2400,
                 .cutoffEnd = 3200, .unison = 2, .detuneCents = 6});
}

// A brassy stab: detuned saws whose filter opens at the strike and closes again.
void Brass(Mix& m, double t, double len, double note, float amp) {
  Render(m, Tone{.start = t, .length = len, .f0 = Midi(note), .wave = Wave::Saw, .amp = amp, .attack = 0.015,
                 .release = 0.12, .vibratoHz = 5.0, .vibratoCents = 10, .cutoff = 900, .cutoffEnd = 3600,
                 .unison = 3, .detuneCents = 9});
}

// --- Effects on whole buffers ---

// A small Schroeder reverb (four combs, two all-passes). A looping buffer goes through twice and
// keeps the second pass, so the tail of its end is in its start.
void Reverb(Mix& m, float wet, double roomSize = 0.8) {
  const std::array<int, 4> combLen = {1116, 1188, 1277, 1356};
  const std::array<int, 2> apLen = {556, 441};
  std::array<std::vector<float>, 4> comb;
  std::array<std::vector<float>, 2> ap;
  std::array<size_t, 4> ci{};
  std::array<size_t, 2> ai{};
  std::array<float, 4> combLp{};
  for (int k = 0; k < 4; ++k) comb[k].assign(static_cast<size_t>(combLen[k]), 0.f);
  for (int k = 0; k < 2; ++k) ap[k].assign(static_cast<size_t>(apLen[k]), 0.f);
  const float feedback = static_cast<float>(0.7 + 0.28 * roomSize);
  const float damp = 0.3f;
  std::vector<float>& s = m.data();
  std::vector<float> out(s.size(), 0.f);
  const int passes = m.loop() ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < s.size(); ++i) {
      const float x = s[i] * 0.015f;
      float y = 0;
      for (int k = 0; k < 4; ++k) {
        float& cell = comb[k][ci[k]];
        const float c = cell;
        combLp[k] = c * (1 - damp) + combLp[k] * damp;
        cell = x + combLp[k] * feedback;
        if (++ci[k] == comb[k].size()) ci[k] = 0;
        y += c;
      }
      for (int k = 0; k < 2; ++k) {
        float& cell = ap[k][ai[k]];
        const float b = cell;
        cell = y + b * 0.5f;
        y = b - y;
        if (++ai[k] == ap[k].size()) ai[k] = 0;
      }
      if (pass == passes - 1) out[i] = y;
    }
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] += wet * out[i];
}

// A feedback echo of `delay` seconds (wraps round a looping buffer, like the reverb).
void Echo(Mix& m, double delay, float feedback, float wet) {
  std::vector<float>& s = m.data();
  const size_t d = static_cast<size_t>(std::max<int64_t>(1, At(delay)));
  std::vector<float> line(d, 0.f);
  std::vector<float> out(s.size(), 0.f);
  const int passes = m.loop() ? 2 : 1;
  size_t k = 0;
  float lp = 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < s.size(); ++i) {
      const float y = line[k];
      lp += 0.35f * (y - lp);  // each repeat a little darker
      line[k] = s[i] + lp * feedback;
      if (++k == d) k = 0;
      if (pass == passes - 1) out[i] = y;
    }
  }
  for (size_t i = 0; i < s.size(); ++i) s[i] += wet * out[i];
}

// Scales to `peak`, fades the ends of a one-shot (no clicks) and converts to 16-bit.
std::vector<int16_t> Finish(Mix& m, float peak) {
  std::vector<float>& s = m.data();
  if (!m.loop()) {
    // Drop the silent tail.
    size_t end = s.size();
    while (end > 1 && std::fabs(s[end - 1]) < 1e-5f) --end;
    s.resize(end);
  }
  float maxAbs = 0;
  for (float v : s) maxAbs = std::max(maxAbs, std::fabs(v));
  const float gain = maxAbs > 0 ? peak / maxAbs : 0.f;
  const size_t fade = m.loop() ? 0 : std::min<size_t>(s.size() / 4, static_cast<size_t>(0.004 * kRate));
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    float v = s[i] * gain;
    if (fade > 0 && i < fade / 4) v *= static_cast<float>(i) / (fade / 4);
    if (fade > 0 && i + fade >= s.size()) v *= static_cast<float>(s.size() - i) / fade;
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
  }
  return out;
}

// --- The sound effects. `p` is the pitch: frequencies times p, times divided by p. ---

struct Sfx {
  explicit Sfx(float pitch) : p(pitch > 0.05f ? pitch : 1.f) {}
  double F(double hz) const { return hz * p; }
  double N(double note) const { return Midi(note) * p; }
  double T(double seconds) const { return seconds / p; }
  double p;
};

// A bubbly pop: a quick upward blip with a little bubble after it.
std::vector<int16_t> EatFood(const Sfx& c) {
  Mix m(c.T(0.2), false);
  Render(m, Tone{.start = 0, .length = c.T(0.05), .f0 = c.F(420), .f1 = c.F(980), .amp = 0.8f, .attack = c.T(0.002),
                 .decay = c.T(0.045), .release = c.T(0.03)});
  Render(m, Tone{.start = 0, .length = c.T(0.05), .f0 = c.F(840), .f1 = c.F(1960), .wave = Wave::Triangle,
                 .amp = 0.22f, .attack = c.T(0.002), .decay = c.T(0.03), .release = c.T(0.02)});
  Render(m, Tone{.start = c.T(0.04), .length = c.T(0.03), .f0 = c.F(1250), .f1 = c.F(1650), .amp = 0.3f,
                 .attack = c.T(0.002), .decay = c.T(0.025), .release = c.T(0.02)});
  Render(m, NoiseHit{.start = 0, .length = c.T(0.005), .amp = 0.12f, .release = c.T(0.004), .band = NoiseBand::High,
                     .f0 = 3000, .seed = 3});
  return Finish(m, 0.9f);
}

// A double chomp and a sparkle of three chimes.
std::vector<int16_t> EatMegaFood(const Sfx& c) {
  Mix m(c.T(0.9), false);
  for (int k = 0; k < 2; ++k) {
    const double at = c.T(0.085 * k);
    const double base = k == 0 ? 220 : 330;
    Render(m, Tone{.start = at, .length = c.T(0.06), .f0 = c.F(base), .f1 = c.F(base * 2.4), .wave = Wave::SoftSquare,
                   .amp = 0.55f, .attack = c.T(0.003), .decay = c.T(0.05), .release = c.T(0.03), .cutoff = c.F(2600)});
  }
  const double notes[] = {84, 91, 96};
  for (int k = 0; k < 3; ++k)
    Render(m, Bell{.start = c.T(0.16 + 0.06 * k), .f = c.N(notes[k]), .decay = c.T(0.22), .amp = 0.32f - 0.04f * k,
                   .ratio = 3.5, .index = 2.0, .indexDecay = c.T(0.08)});
  return Finish(m, 0.9f);
}

// Magic: a warbling rising tone over a whole-tone shimmer and a soft whoosh.
std::vector<int16_t> EatGhostFood(const Sfx& c) {
  Mix m(c.T(1.2), false);
  Render(m, Tone{.start = 0, .length = c.T(0.5), .f0 = c.F(330), .f1 = c.F(700), .amp = 0.45f, .attack = c.T(0.04),
                 .release = c.T(0.12), .vibratoHz = 6.5 * c.p, .vibratoCents = 40, .tremoloHz = 9 * c.p,
                 .tremoloDepth = 0.3f});
  Render(m, Tone{.start = 0, .length = c.T(0.5), .f0 = c.F(990), .f1 = c.F(2100), .wave = Wave::Triangle,
                 .amp = 0.12f, .attack = c.T(0.06), .release = c.T(0.12), .vibratoHz = 6.5 * c.p, .vibratoCents = 40});
  for (int k = 0; k < 7; ++k)
    Render(m, Bell{.start = c.T(0.05 + 0.055 * k), .f = c.N(76 + 2 * k), .decay = c.T(0.16), .amp = 0.16f,
                   .ratio = 2.0, .index = 1.5, .indexDecay = c.T(0.06)});
  Render(m, NoiseHit{.start = 0, .length = c.T(0.45), .amp = 0.25f, .attack = c.T(0.15), .release = c.T(0.12),
                     .band = NoiseBand::Band, .f0 = c.F(600), .f1 = c.F(4000), .q = 0.5, .seed = 5});
  Reverb(m, 0.35f, 0.7);
  return Finish(m, 0.85f);
}

// Ta-da: a pick-up note, then a bright major chord on a punchy kick.
std::vector<int16_t> Kill(const Sfx& c) {
  Mix m(c.T(1.0), false);
  Render(m, Tone{.start = 0, .length = c.T(0.06), .f0 = c.N(79), .wave = Wave::Square, .amp = 0.25f,
                 .attack = c.T(0.003), .release = c.T(0.02), .cutoff = c.F(4000)});
  Kick(m, c.T(0.075), 0.8f);
  for (double n : {72.0, 76.0, 79.0, 84.0})
    Render(m, Tone{.start = c.T(0.075), .length = c.T(0.14), .f0 = c.N(n), .wave = Wave::Saw, .amp = 0.24f,
                   .attack = c.T(0.004), .decay = c.T(0.25), .release = c.T(0.15), .cutoff = c.F(5200),
                   .cutoffEnd = c.F(1500), .unison = 2, .detuneCents = 10});
  Render(m, Bell{.start = c.T(0.12), .f = c.N(96), .decay = c.T(0.25), .amp = 0.18f});
  Reverb(m, 0.25f, 0.6);
  return Finish(m, 0.9f);
}

// The cartoon "wah wah wah waaah" of a loss: four falling notes, the last sagging with vibrato.
std::vector<int16_t> Death(const Sfx& c) {
  Mix m(c.T(1.6), false);
  const double notes[] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    const bool last = k == 3;
    const double f = c.N(notes[k]);
    Render(m, Tone{.start = c.T(0.24 * k), .length = c.T(last ? 0.55 : 0.2), .f0 = f, .f1 = last ? f * 0.78 : f * 0.97,
                   .wave = Wave::Saw, .amp = 0.45f, .attack = c.T(0.02), .release = c.T(0.06),
                   .vibratoHz = last ? 6.0 : 0.0, .vibratoCents = last ? 45.0 : 0.0, .cutoff = c.F(2200),
                   .cutoffEnd = c.F(last ? 350 : 700), .unison = 2, .detuneCents = 8});
  }
  Reverb(m, 0.2f, 0.6);
  return Finish(m, 0.85f);
}

// A whoosh that rises, with a zip under it.
std::vector<int16_t> Boost(const Sfx& c) {
  Mix m(c.T(0.6), false);
  Render(m, NoiseHit{.start = 0, .length = c.T(0.28), .amp = 0.7f, .attack = c.T(0.04), .release = c.T(0.07),
                     .band = NoiseBand::Band, .f0 = c.F(450), .f1 = c.F(5200), .q = 0.45, .seed = 13});
  Render(m, Tone{.start = 0, .length = c.T(0.22), .f0 = c.F(170), .f1 = c.F(760), .wave = Wave::Saw, .amp = 0.28f,
                 .attack = c.T(0.01), .release = c.T(0.06), .cutoff = c.F(3000)});
  return Finish(m, 0.85f);
}

// A falling whistle, then a deep boom with a rumble of noise.
std::vector<int16_t> Bomb(const Sfx& c) {
  Mix m(c.T(1.3), false);
  Render(m, Tone{.start = 0, .length = c.T(0.17), .f0 = c.F(1500), .f1 = c.F(520), .amp = 0.3f, .attack = c.T(0.01),
                 .release = c.T(0.02), .vibratoHz = 14, .vibratoCents = 30});
  const double boom = c.T(0.17);
  Render(m, Tone{.start = boom, .length = c.T(0.3), .f0 = c.F(120), .f1 = c.F(36), .amp = 1.0f, .attack = c.T(0.002),
                 .decay = c.T(0.28), .release = c.T(0.15)});
  Render(m, NoiseHit{.start = boom, .length = c.T(0.45), .amp = 1.6f, .attack = c.T(0.002), .decay = c.T(0.22),
                     .release = c.T(0.15), .band = NoiseBand::Low, .f0 = c.F(2200), .f1 = c.F(180), .q = 0.9,
                     .seed = 17});
  Reverb(m, 0.2f, 0.5);
  return Finish(m, 0.95f);
}

// A bubbly slurp whose filter opens as it rises, ending on a pop: the player drains another.
std::vector<int16_t> AbsorbPlayer(const Sfx& c) {
  Mix m(c.T(0.7), false);
  Render(m, Tone{.start = 0, .length = c.T(0.3), .f0 = c.F(160), .f1 = c.F(480), .wave = Wave::Saw, .amp = 0.5f,
                 .attack = c.T(0.02), .release = c.T(0.04), .tremoloHz = 18 * c.p, .tremoloDepth = 0.55f,
                 .cutoff = c.F(300), .cutoffEnd = c.F(3600)});
  Render(m, Tone{.start = c.T(0.31), .length = c.T(0.04), .f0 = c.F(620), .f1 = c.F(1250), .amp = 0.55f,
                 .attack = c.T(0.002), .decay = c.T(0.04), .release = c.T(0.03)});
  return Finish(m, 0.85f);
}

// A wobbling fall with a soft thud: the player's monster is drained.
std::vector<int16_t> AbsorbAI(const Sfx& c) {
  Mix m(c.T(0.8), false);
  Kick(m, 0, 0.35f);
  Render(m, Tone{.start = 0, .length = c.T(0.42), .f0 = c.F(720), .f1 = c.F(210), .wave = Wave::Triangle, .amp = 0.55f,
                 .attack = c.T(0.01), .release = c.T(0.06), .vibratoHz = 7, .vibratoCents = 25, .tremoloHz = 14 * c.p,
                 .tremoloDepth = 0.7f, .cutoff = c.F(2600)});
  return Finish(m, 0.85f);
}

// A two-tone warning call, three times: the safe area starts to close.
std::vector<int16_t> AreaShrink(const Sfx& c) {
  Mix m(c.T(1.3), false);
  for (int k = 0; k < 6; ++k) {
    const double n = k % 2 == 0 ? 76 : 81;
    Render(m, Tone{.start = c.T(0.15 * k), .length = c.T(0.13), .f0 = c.N(n), .wave = Wave::Square, .amp = 0.3f,
                   .attack = c.T(0.008), .release = c.T(0.025), .cutoff = c.F(2600)});
    Render(m, Tone{.start = c.T(0.15 * k), .length = c.T(0.13), .f0 = c.N(n - 12), .wave = Wave::Triangle,
                   .amp = 0.3f, .attack = c.T(0.008), .release = c.T(0.025)});
  }
  Reverb(m, 0.15f, 0.5);
  return Finish(m, 0.8f);
}

// A soft wooden tock.
std::vector<int16_t> Click(const Sfx& c) {
  Mix m(c.T(0.12), false);
  Render(m, Tone{.start = 0, .length = c.T(0.015), .f0 = c.F(1500), .f1 = c.F(900), .amp = 0.7f, .attack = c.T(0.0008),
                 .decay = c.T(0.018), .release = c.T(0.012)});
  Render(m, Tone{.start = 0, .length = c.T(0.01), .f0 = c.F(3100), .wave = Wave::Triangle, .amp = 0.12f,
                 .attack = c.T(0.0005), .decay = c.T(0.008), .release = c.T(0.006)});
  Render(m, NoiseHit{.start = 0, .length = c.T(0.004), .amp = 0.2f, .release = c.T(0.003), .band = NoiseBand::High,
                     .f0 = 2500, .seed = 19});
  return Finish(m, 0.8f);
}

// The coin: a short B then a ringing E above it.
std::vector<int16_t> Collect(const Sfx& c) {
  Mix m(c.T(0.8), false);
  Render(m, Tone{.start = 0, .length = c.T(0.06), .f0 = c.N(83), .wave = Wave::Square, .amp = 0.32f,
                 .attack = c.T(0.002), .release = c.T(0.01), .cutoff = c.F(6500)});
  Render(m, Tone{.start = c.T(0.065), .length = c.T(0.02), .f0 = c.N(88), .wave = Wave::Square, .amp = 0.32f,
                 .attack = c.T(0.002), .decay = c.T(0.22), .release = c.T(0.2), .cutoff = c.F(6500)});
  Render(m, Bell{.start = c.T(0.07), .f = c.N(100), .decay = c.T(0.15), .amp = 0.1f});
  return Finish(m, 0.85f);
}

// Ka-ching: the drawer's knock, a rattle of coins and two metallic bells.
std::vector<int16_t> Purchase(const Sfx& c) {
  Mix m(c.T(1.2), false);
  Render(m, NoiseHit{.start = 0, .length = c.T(0.03), .amp = 0.7f, .decay = c.T(0.03), .release = c.T(0.02),
                     .band = NoiseBand::Band, .f0 = c.F(2500), .q = 0.5, .seed = 29});
  Render(m, Tone{.start = 0, .length = c.T(0.02), .f0 = c.F(1180), .wave = Wave::Square, .amp = 0.2f,
                 .attack = c.T(0.001), .release = c.T(0.02), .cutoff = c.F(3000)});
  for (int k = 0; k < 5; ++k)
    Render(m, NoiseHit{.start = c.T(0.07 + 0.025 * k), .length = c.T(0.004), .amp = 0.35f, .release = c.T(0.008),
                       .band = NoiseBand::High, .f0 = c.F(6000), .q = 0.3, .seed = 53u + k});
  Render(m, Bell{.start = c.T(0.06), .f = c.N(88), .decay = c.T(0.45), .amp = 0.3f, .ratio = 5.1, .index = 4.0,
                 .indexDecay = c.T(0.1)});
  Render(m, Bell{.start = c.T(0.06), .f = c.N(95), .decay = c.T(0.45), .amp = 0.25f, .ratio = 5.1, .index = 4.0,
                 .indexDecay = c.T(0.1)});
  Render(m, Bell{.start = c.T(0.11), .f = c.N(100), .decay = c.T(0.3), .amp = 0.15f, .ratio = 3.5, .index = 2.0});
  Reverb(m, 0.2f, 0.6);
  return Finish(m, 0.9f);
}

// Uh-uh: two soft falling notes.
std::vector<int16_t> NotEnough(const Sfx& c) {
  Mix m(c.T(0.7), false);
  Render(m, Tone{.start = 0, .length = c.T(0.12), .f0 = c.N(64), .wave = Wave::SoftSquare, .amp = 0.45f,
                 .attack = c.T(0.01), .release = c.T(0.03), .vibratoHz = 8, .vibratoCents = 18, .cutoff = c.F(1300)});
  Render(m, Tone{.start = c.T(0.17), .length = c.T(0.22), .f0 = c.N(60), .f1 = c.N(59), .wave = Wave::SoftSquare,
                 .amp = 0.45f, .attack = c.T(0.01), .release = c.T(0.05), .vibratoHz = 8, .vibratoCents = 18,
                 .cutoff = c.F(1100)});
  return Finish(m, 0.8f);
}

// A fast rising arpeggio of mallets and chimes ending in a shimmer.
std::vector<int16_t> SpinReward(const Sfx& c) {
  Mix m(c.T(1.6), false);
  const double notes[] = {72, 76, 79, 84, 88, 91, 96};
  for (int k = 0; k < 7; ++k) {
    Mallet(m, c.T(0.065 * k), notes[k] + 12 * std::log2(c.p), 0.4f, c.T(0.3));
    Render(m, Bell{.start = c.T(0.065 * k), .f = c.N(notes[k] + 12), .decay = c.T(0.2), .amp = 0.1f});
  }
  for (double n : {84.0, 88.0, 91.0, 96.0})
    Render(m, Bell{.start = c.T(0.48), .f = c.N(n), .decay = c.T(0.5), .amp = 0.14f, .ratio = 2.0, .index = 1.2});
  Reverb(m, 0.3f, 0.7);
  return Finish(m, 0.85f);
}

// A little brass fanfare with a cymbal: up the triad, then a held chord.
std::vector<int16_t> LevelUp(const Sfx& c) {
  Mix m(c.T(2.0), false);
  const double steps[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) Brass(m, c.T(0.13 * k), c.T(0.1), steps[k] + 12 * std::log2(c.p), 0.3f);
  for (double n : {79.0, 84.0, 88.0}) Brass(m, c.T(0.4), c.T(0.75), n + 12 * std::log2(c.p), 0.26f);
  Kick(m, c.T(0.4), 0.6f);
  Crash(m, c.T(0.4), 0.25f);
  for (int k = 0; k < 4; ++k)
    Render(m, Bell{.start = c.T(0.45 + 0.08 * k), .f = c.N(96 + 3 * k), .decay = c.T(0.2), .amp = 0.08f});
  Reverb(m, 0.3f, 0.75);
  return Finish(m, 0.88f);
}

// Da-da-da-dum on mallets, the last a chord with a clap.
std::vector<int16_t> QuestCompleted(const Sfx& c) {
  Mix m(c.T(1.5), false);
  const double lift = 12 * std::log2(c.p);
  Mallet(m, 0, 76 + lift, 0.45f);
  Mallet(m, c.T(0.1), 79 + lift, 0.45f);
  Mallet(m, c.T(0.2), 84 + lift, 0.45f);
  for (double n : {79.0, 84.0, 88.0}) {
    Mallet(m, c.T(0.33), n + lift, 0.35f, c.T(0.6));
    Render(m, Bell{.start = c.T(0.33), .f = c.N(n + 12), .decay = c.T(0.4), .amp = 0.09f, .ratio = 2.0, .index = 1.0});
  }
  Clap(m, c.T(0.33), 0.35f);
  Reverb(m, 0.3f, 0.7);
  return Finish(m, 0.85f);
}

// --- Music ---

struct Chord {
  int root;          // semitones above the key's root
  bool minor;
  int seventh;       // 0: none, 10: minor seventh, 11: major seventh
};

struct Song {
  double bpm;
  int key;                   // MIDI note of the key's root (around C4)
  bool minorKey;
  std::array<Chord, 4> progression;  // one chord a bar, played twice over the eight bars
  int style;                 // 0: menu, 1: four on the floor, 2: pop drive, 3: funk
  uint32_t seed;
};

std::array<int, 4> ChordTones(const Song& s, const Chord& c) {
  const int r = s.key + c.root;
  return {r, r + (c.minor ? 3 : 4), r + 7, c.seventh ? r + c.seventh : r + 12};
}

bool InScale(const Song& s, int note) {
  static const bool major[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
  static const bool minor[12] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0};
  const int d = ((note - s.key) % 12 + 12) % 12;
  return s.minorKey ? minor[d] : major[d];
}

// The nearest note of the chord at or around `near`, in the melody's range.
int NearestChordTone(const Song& s, const Chord& c, int near) {
  int best = near, bestDist = 99;
  for (int t : ChordTones(s, c))
    for (int oct = -24; oct <= 24; oct += 12) {
      const int n = t + oct;
      const int d = std::abs(n - near);
      if (n >= 69 && n <= 88 && d < bestDist) {
        best = n;
        bestDist = d;
      }
    }
  return best;
}

// The scale note `steps` scale degrees away from `note`.
int ScaleStep(const Song& s, int note, int steps) {
  int n = note;
  const int dir = steps > 0 ? 1 : -1;
  for (int k = 0; k != steps; k += dir) {
    do n += dir; while (!InScale(s, n));
  }
  return n;
}

struct MelodyNote {
  int step;    // 16th note within the bar
  int length;  // in 16ths
  int note;
};

// A singable melody for four bars: each bar takes a rhythm from a small set, strong beats land on
// chord tones, the others walk the scale in small steps. The fourth bar ends on the key's root.
std::vector<std::vector<MelodyNote>> MakeMelody(const Song& s, uint32_t seed) {
  static const std::vector<std::vector<std::pair<int, int>>> rhythms = {
      {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
      {{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
      {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
      {{0, 2}, {2, 1}, {3, 3}, {6, 2}, {8, 2}, {10, 6}},
      {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
  };
  Noise rng(seed);
  auto pick = [&](int n) { return static_cast<int>((rng.Next() * 0.5f + 0.5f) * n * 0.9999f); };
  std::vector<std::vector<MelodyNote>> bars(4);
  int note = NearestChordTone(s, s.progression[0], 76);
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& chord = s.progression[static_cast<size_t>(bar)];
    const auto& rhythm = rhythms[static_cast<size_t>(pick(static_cast<int>(rhythms.size())))];
    for (size_t k = 0; k < rhythm.size(); ++k) {
      const auto [step, len] = rhythm[k];
      if (step % 4 == 0) {
        note = NearestChordTone(s, chord, note + (pick(5) - 2));
      } else {
        note = ScaleStep(s, note, pick(2) == 0 ? -1 : 1);
        if (note > 86) note = ScaleStep(s, note, -2);
        if (note < 70) note = ScaleStep(s, note, 2);
      }
      if (bar == 3 && k + 1 == rhythm.size()) {
        note = s.key + 12;
        while (note < 72) note += 12;
      }
      bars[static_cast<size_t>(bar)].push_back({step, len, note});
    }
  }
  return bars;
}

std::vector<int16_t> Music(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const double step = beat / 4;
  const double bar = beat * 4;
  // The band plays four bars that repeat; the melody runs over eight (a phrase and its answer).
  const int bandBars = 4;
  Mix drums(bar * bandBars, true), bass(bar * bandBars, true), chords(bar * bandBars, true);
  const size_t samples = 2 * drums.size();
  Mix lead(samples, true);
  const auto melody = MakeMelody(s, s.seed);
  const auto answer = MakeMelody(s, s.seed * 2654435761u + 1);

  for (int b = 0; b < bandBars; ++b) {
    const double t0 = b * bar;
    const Chord& ch = s.progression[static_cast<size_t>(b % 4)];
    const auto tones = ChordTones(s, ch);
    const int root = s.key + ch.root - 24;  // bass register
    auto at = [&](int st) { return t0 + st * step; };
    switch (s.style) {
      case 0: {  // menu: laid back
        Kick(drums, at(0), 0.6f);
        Kick(drums, at(10), 0.35f);
        Clap(drums, at(4), 0.22f);
        Clap(drums, at(12), 0.22f);
        for (int st = 0; st < 16; st += 2) Shaker(drums, at(st), st % 4 == 2 ? 0.22f : 0.12f);
        Bass(bass, at(0), step * 3, root, 0.5f);
        Bass(bass, at(6), step * 1.5, root + 7, 0.4f);
        Bass(bass, at(8), step * 3, root, 0.45f);
        Bass(bass, at(12), step * 1.5, root + 12, 0.4f);
        Bass(bass, at(14), step * 1.5, root + 10, 0.35f);
        for (int t : tones) {
          Keys(chords, at(0), step * 6, t, 0.12f);
          Keys(chords, at(6), step * 2, t, 0.08f);
          Keys(chords, at(10), step * 6, t, 0.1f);
        }
        break;
      }
      case 1: {  // four on the floor
        for (int st = 0; st < 16; st += 4) Kick(drums, at(st), 0.8f);
        Clap(drums, at(4), 0.4f);
        Clap(drums, at(12), 0.4f);
        for (int st = 2; st < 16; st += 4) Hat(drums, at(st), 0.22f, st == 14 && b % 2 == 1);
        for (int st = 0; st < 16; ++st) Shaker(drums, at(st), 0.05f);
        for (int st = 0; st < 16; st += 2) Bass(bass, at(st), step * 1.2, root + (st % 8 == 6 ? 12 : 0), 0.45f);
        for (int st : {2, 6, 10, 14})
          for (int t : tones) Pluck(chords, at(st), step * 0.8, Midi(t), 0.09f, 0.7, 101u + st);
        break;
      }
      case 2: {  // pop drive
        for (int st : {0, 6, 8, 11}) Kick(drums, at(st), 0.75f);
        Snare(drums, at(4), 0.45f);
        Snare(drums, at(12), 0.45f);
        for (int st = 0; st < 16; st += 2) Hat(drums, at(st), st % 4 == 2 ? 0.2f : 0.12f, false);
        if (b % 4 == 0) Crash(drums, at(0), 0.18f);
        for (int st : {0, 3, 6, 8, 11, 14}) Bass(bass, at(st), step * 1.6, root + (st == 14 ? 7 : 0), 0.45f);
        for (int t : tones) Pad(chords, at(0), bar * 0.95, t, 0.05f);
        for (int st = 0; st < 16; st += 2)  // an arpeggio over the pad
          Pluck(chords, at(st), step * 1.5, Midi(tones[static_cast<size_t>((st / 2) % 4)] + 12), 0.08f, 0.8, 211u + st);
        break;
      }
      default: {  // funk
        for (int st : {0, 7, 10}) Kick(drums, at(st), 0.75f);
        Snare(drums, at(4), 0.42f);
        Snare(drums, at(12), 0.42f);
        for (int st = 0; st < 16; ++st) Hat(drums, at(st), st % 2 == 0 ? 0.14f : 0.07f, false);
        for (int st : {0, 3, 7, 10, 12, 14}) {
          const int n = root + (st == 12 ? 12 : st == 14 ? 10 : 0);
          Pluck(bass, at(st), step * 1.4, Midi(n), 0.55f, 0.5, 307u + st);
          Bass(bass, at(st), step * 1.4, n, 0.25f);
        }
        for (int st : {2, 6, 9, 13})
          for (int t : tones) Keys(chords, at(st), step * 1.2, t, 0.08f);
        break;
      }
    }
  }
  for (int b = 0; b < 2 * bandBars; ++b) {
    const double t0 = b * bar;
    auto at = [&](int st) { return t0 + st * step; };
    // The melody: the phrase in bars 1-4, its answer in bars 5-8 (same rhythm feel, new notes),
    // except the menu, which plays the phrase twice on mallets.
    const auto& phrase = b < 4 || s.style == 0 ? melody : answer;
    for (const MelodyNote& n : phrase[static_cast<size_t>(b % 4)]) {
      const double t = at(n.step);
      const double len = n.length * step * 0.9;
      if (s.style == 0 || s.style == 3) {
        Mallet(lead, t, n.note, 0.32f, std::min(0.22, len * 1.2));
      } else if (s.style == 1) {
        Pluck(lead, t, len, Midi(n.note), 0.28f, 0.9, 401u + n.step + 16 * b);
        Lead(lead, t, len, n.note, 0.07f);
      } else {
        Lead(lead, t, len, n.note, 0.16f);
      }
    }
  }
  Echo(lead, beat * 0.75, 0.35f, 0.3f);
  Mix mix(samples, true);
  mix.AddMix(drums, 1.0f);
  mix.AddMix(bass, 1.0f);
  mix.AddMix(chords, 1.0f);
  mix.AddMix(lead, 1.0f);
  Reverb(mix, s.style == 0 ? 0.35f : 0.2f, 0.75);
  return Finish(mix, 0.8f);
}

const Song kMenuSong{100, 60, false, {{{0, false, 11}, {9, true, 10}, {5, false, 11}, {7, false, 10}}}, 0, 17};
const Song kArena1{126, 57, true, {{{0, true, 0}, {8, false, 0}, {3, false, 0}, {10, false, 0}}}, 1, 29};
const Song kArena2{132, 62, false, {{{0, false, 0}, {7, false, 0}, {9, true, 0}, {5, false, 0}}}, 2, 41};
const Song kArena3{116, 65, false, {{{0, false, 11}, {9, true, 10}, {5, false, 11}, {7, false, 10}}}, 3, 53};

struct ClipDef {
  const char* name;
  std::vector<int16_t> (*sfx)(const Sfx&);
  const Song* song;
};

const ClipDef kClips[] = {
    {"eat_food", EatFood, nullptr},
    {"eat_mega_food", EatMegaFood, nullptr},
    {"eat_ghost_food", EatGhostFood, nullptr},
    {"kill", Kill, nullptr},
    {"death", Death, nullptr},
    {"boost", Boost, nullptr},
    {"bomb", Bomb, nullptr},
    {"absorb_player", AbsorbPlayer, nullptr},
    {"absorb_ai", AbsorbAI, nullptr},
    {"area_shrink", AreaShrink, nullptr},
    {"click", Click, nullptr},
    {"collect", Collect, nullptr},
    {"purchase", Purchase, nullptr},
    {"not_enough", NotEnough, nullptr},
    {"spin_reward", SpinReward, nullptr},
    {"level_up", LevelUp, nullptr},
    {"quest_completed", QuestCompleted, nullptr},
    {"music_menu", nullptr, &kMenuSong},
    {"music_arena_1", nullptr, &kArena1},
    {"music_arena_2", nullptr, &kArena2},
    {"music_arena_3", nullptr, &kArena3},
};

const ClipDef* Find(const std::string& name) {
  for (const ClipDef& c : kClips)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const ClipDef& c : kClips) v.emplace_back(c.name);
    return v;
  }();
  return names;
}

bool IsSynthClip(const std::string& name) { return Find(name) != nullptr; }

bool IsSynthMusic(const std::string& name) {
  const ClipDef* c = Find(name);
  return c && c->song;
}

std::vector<int16_t> SynthesizeClip(const std::string& name, float pitch) {
  const ClipDef* c = Find(name);
  if (!c) return {};
  if (c->song) return Music(*c->song);
  return c->sfx(Sfx(pitch));
}

}  // namespace mu

namespace mu {

std::string SynthClipId(const std::string& name, float pitch) {
  if (std::fabs(pitch - 1.f) < 1e-4f) return name;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "@%.1f", static_cast<double>(pitch));
  std::string id = name;
  id += suffix;
  return id;
}

namespace {
void PutLe(std::FILE* f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  PutLe(f, 36 + dataBytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutLe(f, 16, 4);                                  // format chunk size
  PutLe(f, 1, 2);                                   // PCM
  PutLe(f, 1, 2);                                   // mono
  PutLe(f, static_cast<uint32_t>(sampleRate), 4);
  PutLe(f, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes a second
  PutLe(f, 2, 2);                                   // bytes a frame
  PutLe(f, 16, 2);                                  // bits
  std::fwrite("data", 1, 4, f);
  PutLe(f, dataBytes, 4);
  for (int16_t v : samples) PutLe(f, static_cast<uint16_t>(v), 2);
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

int64_t WavSampleCount(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  unsigned char h[44];
  const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  if (!read || std::string(reinterpret_cast<char*>(h), 4) != "RIFF" || std::string(reinterpret_cast<char*>(h + 36), 4) != "data")
    return -1;
  const uint32_t bytes = h[40] | (h[41] << 8) | (h[42] << 16) | (static_cast<uint32_t>(h[43]) << 24);
  return bytes / 2;
}

}  // namespace mu
