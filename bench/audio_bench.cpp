#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

// The whole bank made once, side by side on the workers as the game's
// warm-up does; the bank keeps what it made, so this runs a single
// iteration. Goals: under 1 s on four cores, and no more than 20 MB of
// decoded sound kept (the "resident_MB" counter; the device streams the
// long clips, so it adds at most a copy of the short ones). "peak_MB" is the
// process's peak memory, making them included (the tunes share one
// SoundFont and take turns; this bench keeps no tunes on disk, so it is the
// figure of a first start).
static void BM_SoundBankFirstUse(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    platform::SoundBank::prefetch(platform::SoundBank::names());
    bytes = 0;
    for (const std::string& n : platform::SoundBank::names())
      bytes += platform::SoundBank::get(n)->samples.size() * sizeof(short);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["resident_MB"] = static_cast<double>(bytes) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SoundBankFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
