#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace platform {

// The wall time and the main thread's CPU time of each frame's work (not the
// wait for the display or the frame limiter), summed up at exit as one JSON
// line, so real runs measure their frames as a benchmark does.
class FrameStats {
 public:
  void beginFrame();
  void endFrame();
  void record(double wallMs, double cpuMs);

  // {"frame_stats": {"frames": N, "median_ms": ..., "p95_ms": ..., "max_ms": ..., "main_cpu_ms": ...}}
  std::string summary() const;

 private:
  static double threadCpuMs();

  std::vector<double> wallMs_;
  std::vector<double> cpuMs_;
  std::chrono::steady_clock::time_point wallStart_;
  double cpuStart_ = 0.0;
};

}  // namespace platform
