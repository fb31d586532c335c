#include "gameplay/RideScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using Signal = RideScore::Signal;

struct Drive {
  std::vector<std::string> lines;
  RideScore score;
  float along = 0.0f;
  explicit Drive(std::vector<RouteTurns::Turn> turns = {})
      : score(std::move(turns), [this](const std::string& l) { lines.push_back(l); }) {}

  // `seconds` of driving with passengers aboard at 8 m/s, the forward
  // acceleration given by `forward(t)`, moving along the route as it goes.
  template <class F>
  void ride(float seconds, F forward, Signal signal = Signal::Off, float lateral = 0.0f) {
    for (float t = 0.0f; t < seconds; t += 0.02f) {
      RideScore::Step s;
      s.forward = forward(t);
      s.lateral = lateral;
      s.speed = 8.0f;
      s.aboard = true;
      score.step(s);
      along += 8.0f * 0.02f;
      score.travel(along, signal);
    }
  }
  int count(const std::string& start) const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
};

float gentle(float) { return 0.5f; }
// Throttle and brake alternating every half second.
float jerky(float t) { return std::fmod(t, 1.0f) < 0.5f ? 2.6f : -3.4f; }

TEST(RideScore, AGentleStopScoresFull) {
  Drive d;
  d.ride(20.0f, gentle);
  d.score.stopped(0, 2.0f);
  EXPECT_TRUE(d.lines.empty());
  ASSERT_EQ(d.score.stopScores().size(), 1u);
  EXPECT_EQ(d.score.stopScores()[0], 100);
  EXPECT_EQ(d.score.levelScore(), 100);
}

TEST(RideScore, JerkyDrivingLogsEachFaultAndCostsComfort) {
  Drive d;
  d.ride(20.0f, jerky);
  d.score.stopped(0, 2.0f);
  EXPECT_GE(d.count("Passengers: hard braking 2."), 10);
  EXPECT_GE(d.count("Passengers: very jerky driving"), 10);
  // Comfort is gone, and the stop itself, braking hard, was rough.
  EXPECT_EQ(d.score.stopScores()[0], static_cast<int>(RideScore::kSignalPoints + RideScore::kCarePoints) - 5);
  EXPECT_EQ(d.count("Passengers: rough stop in bay 1"), 1);
  // The hard jerks cost more than the braking a little under hard.
  const std::string words = d.score.biggestDeductions();
  EXPECT_EQ(words.rfind("Jerky driving ×", 0), 0u) << words;
  EXPECT_NE(words.find(", hard braking ×"), std::string::npos) << words;
}

TEST(RideScore, BandsDecideWhatIsAFault) {
  struct Case {
    float forward, lateral;
    const char* line;  // empty: no fault
  };
  const Case cases[] = {
      {1.9f, 0.0f, ""},                                         // inside the discomfort band's edge
      {-2.5f, 0.0f, "Passengers: hard braking 2.5 m/s²"},       // discomfort
      {-3.5f, 0.0f, "Passengers: very hard braking 3.5 m/s²"},  // hard
      {2.4f, 0.0f, "Passengers: hard acceleration 2.4 m/s²"},
      {0.0f, 1.4f, ""},
      {0.0f, 2.0f, "Passengers: sharp cornering 2.0 m/s²"},
      {0.0f, -2.8f, "Passengers: very sharp cornering 2.8 m/s²"},
  };
  for (const Case& c : cases) {
    Drive d;
    // Held for three seconds, then let go gently, so the reading settles at its value.
    d.ride(
        3.0f, [&](float) { return c.forward; }, Signal::Off, c.lateral);
    d.ride(3.0f, [](float) { return 0.0f; });
    std::vector<std::string> expected;
    if (*c.line) expected.push_back(c.line);
    // Jerk from the sudden start is its own fault; only the named one counts here.
    std::vector<std::string> seen;
    for (const std::string& l : d.lines) {
      if (l.find("jerky") == std::string::npos) seen.push_back(l);
    }
    EXPECT_EQ(seen, expected) << c.forward << " " << c.lateral;
  }
}

TEST(RideScore, SignalsAtTurnsAreRoadCraft) {
  const std::vector<RouteTurns::Turn> turns = {{40.0f, 60.0f, true, false}, {100.0f, 120.0f, false, true}};
  struct Case {
    const char* name;
    Signal first, second;
    int noSignal;
    int score;
  };
  // Each turn is half the signal points.
  const Case cases[] = {
      {"both signalled", Signal::Left, Signal::Right, 0, 100},
      {"never", Signal::Off, Signal::Off, 2, 75},
      {"wrong side", Signal::Right, Signal::Left, 2, 75},
      {"hazard lights are no signal", Signal::Hazard, Signal::Right, 1, 88},
  };
  for (const Case& c : cases) {
    Drive d(turns);
    d.ride(8.0f, gentle, c.first);      // to 64 m, past the first turn
    d.ride(2.0f, gentle, Signal::Off);  // switched off after it
    d.ride(4.0f, gentle, c.second);     // to 112 m, past the second turn's start
    d.ride(3.0f, gentle, Signal::Off);
    d.score.stopped(0, 1.0f);
    EXPECT_EQ(d.count("Passengers: no signal before the "), c.noSignal) << c.name;
    EXPECT_EQ(d.score.stopScores()[0], c.score) << c.name;
  }
  Drive never(turns);
  never.ride(30.0f, gentle);
  EXPECT_EQ(never.lines.front(), "Passengers: no signal before the left turn at 40 m");
  EXPECT_EQ(never.lines.back(), "Passengers: no signal before the roundabout exit at 100 m");
}

TEST(RideScore, ASignalLeftOnLongAfterTheTurnCostsHalf) {
  Drive d({{40.0f, 60.0f, true, false}});
  d.ride(20.0f, gentle, Signal::Left);  // on throughout, 60 m passed after 7.5 s
  d.score.stopped(0, 1.0f);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0], "Passengers: indicator left on after the left turn at 40 m");
  EXPECT_EQ(d.score.stopScores()[0], 88);  // 100 - 25 / 2, rounded

  Drive off({{40.0f, 60.0f, true, false}});
  off.ride(60.0f / 8.0f + RideScore::kSignalOffWithin - 0.5f, gentle, Signal::Left);
  off.ride(5.0f, gentle, Signal::Off);
  EXPECT_TRUE(off.lines.empty());
}

TEST(RideScore, KnocksStopsAndReversing) {
  Drive d;
  d.score.collision(true, 4.0f);   // a kerb at 14 km/h
  d.score.collision(false, 1.0f);  // a brush nobody feels
  d.score.collision(false, 6.0f);
  d.score.stopped(0, 6.0f);  // rolled into the bay at 22 km/h
  EXPECT_EQ(d.lines, (std::vector<std::string>{"Passengers: kerb strike at 14 km/h", "Passengers: impact at 22 km/h",
                                               "Passengers: rough stop in bay 1 at 22 km/h"}));
  EXPECT_EQ(d.score.stopScores()[0], 85);  // care's 15 gone, a little over
  EXPECT_EQ(d.score.biggestDeductions(), "Impact, kerb strike");

  Drive back;
  for (int i = 0; i < 100; ++i) {
    RideScore::Step s;
    s.speed = -6.0f;
    s.aboard = true;
    back.score.step(s);
  }
  EXPECT_EQ(back.lines, (std::vector<std::string>{"Passengers: hard reversing 22 km/h"}));
}

TEST(RideScore, TheLevelIsTheMeanOfItsStops) {
  Drive d;
  EXPECT_FALSE(d.score.levelScore().has_value());
  d.ride(10.0f, gentle);
  d.score.stopped(0, 1.0f);
  d.ride(10.0f, jerky);
  d.score.stopped(1, 1.0f);
  ASSERT_EQ(d.score.stopScores().size(), 2u);
  EXPECT_EQ(d.score.levelScore(), (d.score.stopScores()[0] + d.score.stopScores()[1] + 1) / 2);
  EXPECT_LT(d.score.stopScores()[1], d.score.stopScores()[0]);
}

TEST(RideScore, TheSameStepsGiveTheSameScore) {
  Drive a, b;
  for (Drive* d : {&a, &b}) {
    d->ride(15.0f, [](float t) { return 2.8f * std::sin(t * 3.0f); });
    d->score.stopped(0, 3.0f);
  }
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.score.stopScores(), b.score.stopScores());
}
}  // namespace
