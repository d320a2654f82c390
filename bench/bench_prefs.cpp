// Cost of the preference store's calls on a real file: each set is one durable commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

struct BenchDir {
  std::filesystem::path path;
  BenchDir() {
    char tmpl[] = "/tmp/bench_prefs_XXXXXX";
    // mkdtemp writes the generated name over the six X's, so the template has to be a writable
    // local array.
    path = mkdtemp(tmpl);
  }
  ~BenchDir() { std::filesystem::remove_all(path); }
};

void BM_SetInt(benchmark::State& state) {
  BenchDir dir;
  // Declared after dir, so the store is destroyed before the directory is removed.
  engine::PreferenceStore store((dir.path / "prefs.db").string());
  int i = 0;
  // The counter makes each call write a new value, so no pass repeats what is already stored.
  for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("LastLevelKey", ++i));
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  engine::PreferenceStore store((dir.path / "prefs.db").string());
  // A hundred other records go in first, so the lookup runs against a filled store.
  for (int i = 0; i < 100; ++i) store.SetString("adsInfor" + std::to_string(i), "record");
  store.SetInt("LastLevelKey", 7);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LastLevelKey", 1));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
  BenchDir dir;
  std::string file = (dir.path / "prefs.db").string();
  {
    // The inner scope ends the seeding store before the timed loop opens the same file.
    engine::PreferenceStore seed(file);
    for (int i = 0; i < 100; ++i) seed.SetString("adsInfor" + std::to_string(i), "record");
  }
  for (auto _ : state) {
    // The store dies at the end of each pass, so the time covers its destructor as well as
    // opening.
    engine::PreferenceStore store(file);
    benchmark::DoNotOptimize(store.persistent());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
