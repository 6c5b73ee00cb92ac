// Cost of the profile store as a match uses it: reads from the in-memory copy, durable writes
// (one fsync'd transaction each) with a few thousand keys present. "allocs_per_op" counts C++ heap
// allocations made by the call (SQLite's own buffers are not counted).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/heap_counter.h"
#include "platform/log.h"
#include "platform/prefs.h"


namespace {

constexpr int kKeys = 3000;

// One profile file in a temporary directory, filled once for every benchmark.
struct Profile {
  std::filesystem::path dir;
  std::unique_ptr<mu::PlayerPrefs> prefs;
  std::vector<std::string> intKeys, colourKeys, missingKeys;

  Profile() {
    mu::SetLogQuiet(true);
    char tmpl[] = "/tmp/munchora-prefs-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    prefs = std::make_unique<mu::PlayerPrefs>(dir.string());
    for (int i = 0; i < kKeys; ++i) {
      intKeys.push_back("Slot" + std::to_string(i % 3) + "QuestValue" + std::to_string(i));
      colourKeys.push_back("Skin" + std::to_string(i) + "Color");
      missingKeys.push_back("Missing" + std::to_string(i));
    }
    // Filled with ordinary durable writes, one transaction each, as the game would have made them.
    for (int i = 0; i < kKeys; ++i) {
      prefs->SetInt(intKeys[i], i);
      if (i % 3 == 0) prefs->SetColor(colourKeys[i], {0.1f, 0.2f, i / 3000.f, 1});
      if (i % 3 == 1) prefs->SetString("Text" + std::to_string(i), "Skin" + std::to_string(i));
    }
  }
  ~Profile() {
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Profile& Shared() {
  static Profile p;
  return p;
}

// Runs body once per iteration and reports the heap allocations it made per call.
template <typename F>
void Measure(benchmark::State& state, F&& body) {
  size_t i = 0;
  const long before = mu::testing::HeapAllocations();
  for (auto _ : state) body(i++);
  state.counters["allocs_per_op"] =
      benchmark::Counter(static_cast<double>(mu::testing::HeapAllocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_GetIntHit(benchmark::State& state) {
  Profile& p = Shared();
  Measure(state, [&](size_t i) { benchmark::DoNotOptimize(p.prefs->GetInt(p.intKeys[i % kKeys])); });
}
BENCHMARK(BM_GetIntHit);

void BM_GetIntMiss(benchmark::State& state) {
  Profile& p = Shared();
  Measure(state, [&](size_t i) { benchmark::DoNotOptimize(p.prefs->GetInt(p.missingKeys[i % kKeys])); });
}
BENCHMARK(BM_GetIntMiss);

void BM_SetIntDurable(benchmark::State& state) {
  Profile& p = Shared();
  Measure(state, [&](size_t i) { p.prefs->SetInt(p.intKeys[i % kKeys], static_cast<int32_t>(i)); });
}
BENCHMARK(BM_SetIntDurable);

void BM_SetStringDurable(benchmark::State& state) {
  Profile& p = Shared();
  const std::string values[2] = {"Skin12", "Skin7"};
  Measure(state, [&](size_t i) { p.prefs->SetString("UsedSkin", values[i & 1]); });
}
BENCHMARK(BM_SetStringDurable);

void BM_GetColor(benchmark::State& state) {
  Profile& p = Shared();
  Measure(state, [&](size_t i) { benchmark::DoNotOptimize(p.prefs->GetColor(p.colourKeys[(i * 3) % kKeys])); });
}
BENCHMARK(BM_GetColor);

void BM_SetColorDurable(benchmark::State& state) {
  Profile& p = Shared();
  Measure(state, [&](size_t i) {
    p.prefs->SetColor(p.colourKeys[(i * 3) % kKeys], {static_cast<float>(i & 255) / 255.f, 0.5f, 0.25f, 1});
  });
}
BENCHMARK(BM_SetColorDurable);

}  // namespace

BENCHMARK_MAIN();
