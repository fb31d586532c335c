#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/render/GlCounters.h"

namespace platform {

// The wall time and the main thread's CPU time of each frame's work (not the
// wait for the display or the frame limiter), the period from one frame's
// start to the next, and the GL draw calls and state changes it made, summed
// up at exit as one JSON line, so real runs measure their frames as a
// benchmark does.
// A window frame is drawn while the next one updates, so its work is its
// update (start to `drawing`) plus its drawing, timed by GL from `drawing`
// to the end of its last command; the result is read frames later, without
// waiting for it.
class FrameStats {
 public:
  void beginFrame();
  // The frame's update is over and its drawing starts (GL is current).
  void drawing();
  // The last frame drawn is now on screen.
  void presented();
  void endFrame();
  // Waits for the frames still being drawn; before the summary, GL still current.
  void finish();
  void record(double wallMs, double cpuMs, GlCounts gl = {});
  void recordPeriod(double ms) { periodMs_.push_back(ms); }

  // {"frame_stats": {"frames": N, "median_ms": ..., "p95_ms": ..., "max_ms": ..., "period_ms": ...,
  //  "latency_ms": ..., "main_cpu_ms": ..., "draw_calls": ..., "state_changes": ...}}: period, latency
  //  (a frame's start, where it reads input, to its picture on screen), draws and changes are medians.
  std::string summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Drawn {
    unsigned query;
    double updateMs, cpuMs;
    std::int64_t glDrawStart;
    GlCounts gl;
  };
  static double threadCpuMs();
  static double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  }
  // Records the frames GL has finished drawing; `wait`: all of them.
  void collect(bool wait);

  std::vector<double> wallMs_;
  std::vector<double> cpuMs_;
  std::vector<double> periodMs_;
  std::vector<double> latencyMs_;
  std::vector<double> drawCalls_;
  std::vector<double> stateChanges_;
  Clock::time_point wallStart_;
  Clock::time_point lastDrawnStart_;  // the start of the last frame sent to GL
  bool started_ = false, drawnThisFrame_ = false, awaitingScreen_ = false;
  double cpuStart_ = 0.0;
  double updateMs_ = 0.0;
  std::int64_t glDrawStart_ = 0;
  std::deque<Drawn> drawn_;
  std::vector<unsigned> spareQueries_;
};

}  // namespace platform
