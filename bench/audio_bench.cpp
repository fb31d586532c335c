#include <benchmark/benchmark.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

// The whole bank made once, as a run that uses every sound does; the bank
// keeps what it made, so this runs a single iteration. Goal: under 300 ms.
static void BM_SoundBankFirstUse(benchmark::State& state) {
  const char* names[] = {"click", "horn", "door-open", "door-close", "coin", "checkpoint", "checkpost", "unlock",
                         "complete", "fail", "engine", "skid", "reverse-beep", "footstep", "indicator", "typing",
                         "menu-music", "radio0", "radio1", "radio2", "radio3", "radio4"};
  for (auto _ : state) {
    std::size_t samples = 0;
    for (const char* n : names) samples += platform::SoundBank::get(n)->samples.size();
    benchmark::DoNotOptimize(samples);
  }
}
BENCHMARK(BM_SoundBankFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
