/*
 * Measures the work of each frame and boils the samples down to medians, a 95th percentile and a
 * maximum. A drawn frame goes through beginFrame, drawing and endFrame, then waits in a queue
 * until GL has its end time; a frame without drawing is recorded at once. A call to presented
 * closes the latency of the frame last sent to GL. Frames still queued are missing from summary
 * unless finish ran first.
 */
#include "platform/app/FrameStats.h"

#include <epoxy/gl.h>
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
  // For 10 samples and 0.95 the rank is ceil(9.5) = 10, so index 9; a rank of 0 is raised to 1 to
  // keep the index from wrapping.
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
  const Clock::time_point now = Clock::now();
  // The first frame has no start before it, so it yields no period.
  if (started_) recordPeriod(std::chrono::duration<double, std::milli>(now - wallStart_).count());
  started_ = true;
  wallStart_ = now;
  cpuStart_ = threadCpuMs();
  drawnThisFrame_ = false;
  GlCounters::take();  // what came between frames is no frame's
}

void FrameStats::drawing() {
  updateMs_ = msSince(wallStart_);
  // Read from GL's own clock, the one glQueryCounter stamps with, so that the two can be
  // subtracted; the CPU's clock has another zero.
  GLint64 now = 0;
  glGetInteger64v(GL_TIMESTAMP, &now);
  glDrawStart_ = now;
  drawnThisFrame_ = true;
}

void FrameStats::presented() {
  // Counts once per drawn frame: further calls before the next endFrame add nothing.
  if (awaitingScreen_) latencyMs_.push_back(msSince(lastDrawnStart_));
  awaitingScreen_ = false;
}

void FrameStats::endFrame() {
  const double cpu = threadCpuMs() - cpuStart_;
  const GlCounts gl = GlCounters::take();
  if (!drawnThisFrame_) {
    record(msSince(wallStart_), cpu, gl);
    return;
  }
  unsigned query = 0;
  if (spareQueries_.empty()) {
    glGenQueries(1, &query);
  } else {
    query = spareQueries_.back();
    spareQueries_.pop_back();
  }
  glQueryCounter(query, GL_TIMESTAMP);
  drawn_.push_back({query, updateMs_, cpu, glDrawStart_, gl});
  lastDrawnStart_ = wallStart_;
  awaitingScreen_ = true;
  collect(false);
}

void FrameStats::collect(bool wait) {
  while (!drawn_.empty()) {
    const Drawn& frame = drawn_.front();
    GLint available = 0;
    if (!wait) glGetQueryObjectiv(frame.query, GL_QUERY_RESULT_AVAILABLE, &available);
    // Frames finish in the order they were sent, so when the oldest is not ready the later ones
    // need no look.
    if (!wait && !available) return;
    GLuint64 end = 0;
    glGetQueryObjectui64v(frame.query, GL_QUERY_RESULT, &end);
    // Nanoseconds to milliseconds: a difference of 2500000 gives 2.5.
    const double drawMs = static_cast<double>(static_cast<std::int64_t>(end) - frame.glDrawStart) * 1e-6;
    record(frame.updateMs + std::max(drawMs, 0.0), frame.cpuMs, frame.gl);
    // `frame` refers into the queue, so its query is saved before the pop.
    spareQueries_.push_back(frame.query);
    drawn_.pop_front();
  }
}

void FrameStats::finish() {
  collect(true);
  if (!spareQueries_.empty()) glDeleteQueries(static_cast<GLsizei>(spareQueries_.size()), spareQueries_.data());
  spareQueries_.clear();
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
                     R"("period_ms": {:.3f}, "latency_ms": {:.3f}, "main_cpu_ms": {:.3f}, "draw_calls": {}, )"
                     R"("state_changes": {}}}}})",
                     wallMs_.size(), percentile(wallMs_, 0.5), percentile(wallMs_, 0.95), max,
                     percentile(periodMs_, 0.5), percentile(latencyMs_, 0.5), percentile(cpuMs_, 0.5),
                     percentile(drawCalls_, 0.5), percentile(stateChanges_, 0.5));
}

}  // namespace platform
