#include "platform/app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace platform {

namespace {
// The value at or below which `fraction` of the samples lie (nearest rank).
double percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  const std::size_t at = std::clamp<std::size_t>(rank, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
  return samples[at];
}
}  // namespace

double FrameStats::threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void FrameStats::beginFrame() {
  wallStart_ = std::chrono::steady_clock::now();
  cpuStart_ = threadCpuMs();
  GlCounters::take();  // what came between frames is no frame's
}

void FrameStats::endFrame() {
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count();
  record(wall, threadCpuMs() - cpuStart_, GlCounters::take());
}

void FrameStats::record(double wallMs, double cpuMs, GlCounts gl) {
  wallMs_.push_back(wallMs);
  cpuMs_.push_back(cpuMs);
  drawCalls_.push_back(gl.drawCalls);
  stateChanges_.push_back(gl.stateChanges);
}

std::string FrameStats::summary() const {
  const double max = wallMs_.empty() ? 0.0 : *std::max_element(wallMs_.begin(), wallMs_.end());
  return fmt::format(R"({{"frame_stats": {{"frames": {}, "median_ms": {:.3f}, "p95_ms": {:.3f}, "max_ms": {:.3f}, )"
                     R"("main_cpu_ms": {:.3f}, "draw_calls": {}, "state_changes": {}}}}})",
                     wallMs_.size(), percentile(wallMs_, 0.5), percentile(wallMs_, 0.95), max, percentile(cpuMs_, 0.5),
                     percentile(drawCalls_, 0.5), percentile(stateChanges_, 0.5));
}

}  // namespace platform
