// What one progress write and one read cost the main thread, on a file store
// in WAL mode. The goal is under 0.5 ms per write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PreferenceStore.h"

using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// A store in its own temporary directory, removed afterwards.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    PreferenceStore::open(dir_);
  }
  ~TempStore() {
    PreferenceStore::close();
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore store;
  int coins = 0;
  for (auto _ : state) PreferenceStore::setInt("Coins", coins++);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  TempStore store;
  PreferenceStore::setInt("Coins", 500);
  for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::getInt("Coins"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
