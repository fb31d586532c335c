#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

// The whole bank made once, side by side on the workers as the game's
// warm-up does; the bank keeps what it made, so this runs a single
// iteration. Goals: under 1 s on four cores, and no more than 20 MB of
// decoded sound kept (the "resident_MB" counter; the device streams the
// long clips, so it adds at most a copy of the short ones).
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
}
BENCHMARK(BM_SoundBankFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
