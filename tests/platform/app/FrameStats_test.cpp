/*
 * Feeds known frames to a FrameStats and checks the JSON text that summary() returns, read back
 * through its frame_stats object. Figures go in by two paths: record() and recordPeriod() take
 * made-up numbers, so results are compared exactly, while beginFrame() and endFrame() measure real
 * time and the process-wide GL counters, so the time checks are bounds. A new FrameStats is built
 * for each case, so no samples carry over.
 */
#include "platform/app/FrameStats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// wallMs and cpuMs must be equally long: the test walks the first and indexes the second with the
// same i.
struct StatsCase {
  const char* name;
  std::vector<double> wallMs;
  std::vector<double> cpuMs;
  double median, p95, max, cpuMedian;
};

class FrameStatsSummary : public ::testing::TestWithParam<StatsCase> {};

TEST_P(FrameStatsSummary, GivesNearestRankMedianP95AndMax) {
  FrameStats stats;
  for (std::size_t i = 0; i < GetParam().wallMs.size(); ++i) stats.record(GetParam().wallMs[i], GetParam().cpuMs[i]);
  const auto line = nlohmann::json::parse(stats.summary());
  const auto& s = line.at("frame_stats");
  EXPECT_EQ(s.at("frames").get<std::size_t>(), GetParam().wallMs.size());
  EXPECT_DOUBLE_EQ(s.at("median_ms").get<double>(), GetParam().median);
  EXPECT_DOUBLE_EQ(s.at("p95_ms").get<double>(), GetParam().p95);
  EXPECT_DOUBLE_EQ(s.at("max_ms").get<double>(), GetParam().max);
  EXPECT_DOUBLE_EQ(s.at("main_cpu_ms").get<double>(), GetParam().cpuMedian);
}

std::vector<double> oneToTwenty() {
  std::vector<double> v;
  for (int i = 20; i >= 1; --i) v.push_back(i);  // out of order on purpose
  return v;
}

// Nearest rank takes a real sample, with no averaging. For 20 samples the median is number 10 in
// sorted order and p95 is number 19 (0.95 x 20). For five, p95 is 4.75 rounded up to the fifth, so
// one slow frame of 90 is both p95 and max while the median stays 2. No frames at all must still
// give valid JSON, with zeros.
INSTANTIATE_TEST_SUITE_P(Samples, FrameStatsSummary,
                         ::testing::Values(StatsCase{"None", {}, {}, 0, 0, 0, 0},
                                           StatsCase{"One", {4.5}, {3.25}, 4.5, 4.5, 4.5, 3.25},
                                           StatsCase{"Twenty", oneToTwenty(), oneToTwenty(), 10, 19, 20, 10},
                                           StatsCase{"OneSlowFrame", {2, 2, 2, 2, 90}, {1, 1, 1, 1, 1}, 2, 90, 90, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameStats, GivesTheMedianDrawCallsAndStateChangesAFrame) {
  struct Case {
    const char* name;
    std::vector<GlCounts> frames;
    double draws, changes;
  };
  // Sorted, the draws of the last case are 10, 12, 300 and the changes 30, 31, 900, so the middle
  // values 12 and 31 ignore the heavy frame.
  for (const Case& c : {Case{"none", {}, 0, 0}, Case{"one", {{12, 40}}, 12, 40},
                        Case{"a heavy first frame", {{300, 900}, {10, 30}, {12, 31}}, 12, 31}}) {
    SCOPED_TRACE(c.name);
    FrameStats stats;
    for (const GlCounts& gl : c.frames) stats.record(1.0, 1.0, gl);
    const auto s = nlohmann::json::parse(stats.summary()).at("frame_stats");
    EXPECT_DOUBLE_EQ(s.at("draw_calls").get<double>(), c.draws);
    EXPECT_DOUBLE_EQ(s.at("state_changes").get<double>(), c.changes);
  }
}

TEST(FrameStats, CountsTheGlWorkBetweenBeginAndEnd) {
  FrameStats stats;
  GlCounters::draw();  // before the frame: not counted
  stats.beginFrame();
  for (int i = 0; i < 3; ++i) GlCounters::draw();
  GlCounters::stateChange();
  stats.endFrame();
  const auto s = nlohmann::json::parse(stats.summary()).at("frame_stats");
  EXPECT_EQ(s.at("draw_calls").get<double>(), 3);
  EXPECT_EQ(s.at("state_changes").get<double>(), 1);
}

TEST(FrameStats, TimesTheWorkBetweenBeginAndEnd) {
  FrameStats stats;
  stats.beginFrame();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // wall time, next to no CPU
  stats.endFrame();
  const auto s = nlohmann::json::parse(stats.summary()).at("frame_stats");
  // sleep_for waits at least the time asked, so 19 leaves a millisecond of slack.
  EXPECT_GE(s.at("median_ms").get<double>(), 19.0);
  EXPECT_LT(s.at("main_cpu_ms").get<double>(), s.at("median_ms").get<double>());
}

TEST(FrameStats, GivesThePeriodFromStartToStartApartFromTheWork) {
  FrameStats stats;
  for (int i = 0; i < 3; ++i) {
    stats.beginFrame();
    stats.endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the wait for the display
  }
  // The fourth start closes the third period. The sleeps fall after endFrame(), so they count
  // towards the period but not towards the median work time.
  stats.beginFrame();
  stats.endFrame();
  const auto s = nlohmann::json::parse(stats.summary()).at("frame_stats");
  EXPECT_EQ(s.at("frames").get<int>(), 4);
  EXPECT_GE(s.at("period_ms").get<double>(), 19.0);
  EXPECT_LT(s.at("median_ms").get<double>(), 10.0);
  EXPECT_EQ(s.at("latency_ms").get<double>(), 0.0) << "nothing was drawn, so nothing was shown";
}

TEST(FrameStats, GivesTheMedianPeriod) {
  FrameStats stats;
  for (double ms : {16.0, 17.0, 40.0, 16.5, 16.8}) stats.recordPeriod(ms);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(stats.summary()).at("frame_stats").at("period_ms").get<double>(), 16.8);
}

}  // namespace
