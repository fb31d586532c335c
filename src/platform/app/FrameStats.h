#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/render/GlCounters.h"

namespace platform {

// The wall time and the main thread's CPU time of each frame's work (not the
// wait for the display or the frame limiter), and the GL draw calls and
// state changes it made, summed up at exit as one JSON line, so real runs
// measure their frames as a benchmark does.
class FrameStats {
 public:
  void beginFrame();
  void endFrame();
  void record(double wallMs, double cpuMs, GlCounts gl = {});

  // {"frame_stats": {"frames": N, "median_ms": ..., "p95_ms": ..., "max_ms": ..., "main_cpu_ms": ...,
  //  "draw_calls": ..., "state_changes": ...}}: the last two are medians a frame.
  std::string summary() const;

 private:
  static double threadCpuMs();

  std::vector<double> wallMs_;
  std::vector<double> cpuMs_;
  std::vector<double> drawCalls_;
  std::vector<double> stateChanges_;
  std::chrono::steady_clock::time_point wallStart_;
  double cpuStart_ = 0.0;
};

}  // namespace platform
