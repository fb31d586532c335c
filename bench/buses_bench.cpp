// The showroom's buses on the test track with the real physics: 0-50 km/h,
// top speed, braking distance from 50 km/h and turning circle beside the
// bars that stand for them. Prints the table once, then times one full
// test drive of the first bus.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>

#include "platform/core/Application.h"
#include "platform/vehicle/TestDrive.h"
#include "scenes/VehicleCatalog.h"

namespace {

void printTable(const VehicleCatalog& catalog) {
  std::puts(
      "| bus | 0-50 km/h | top speed | braking 50-0 | turning circle | bars: speed, accel, braking, handling, grip |");
  std::puts("|---|---|---|---|---|---|");
  for (const VehicleEntry& bus : catalog.vehicles()) {
    const platform::DriveFigures f = platform::TestDrive::measure(bus.tuning, bus.geometry);
    const platform::VehicleTuning& t = bus.tuning;
    std::puts(
        fmt::format("| {} | {:.2f} s | {:.1f} km/h | {:.1f} m | {:.1f} m | {:.2f}, {:.2f}, {:.2f}, {:.2f}, {:.2f} |",
                    bus.name, f.zeroTo50, f.topSpeed, f.brakingFrom50, f.turningCircle, t.speedBar, t.accelerationBar,
                    t.brakingBar, t.handlingBar, t.gripBar)
            .c_str());
  }
  std::fflush(stdout);
}

void BM_TestDrive(benchmark::State& state) {
  const VehicleCatalog catalog = VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json");
  const VehicleEntry& bus = catalog.at(0);
  for (auto _ : state) benchmark::DoNotOptimize(platform::TestDrive::measure(bus.tuning, bus.geometry));
}
BENCHMARK(BM_TestDrive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  printTable(VehicleCatalog::load(std::string(SD_SOURCE_DIR) + "/data/vehicles.json"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
