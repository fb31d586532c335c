#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/RouteTurns.h"

// How the passengers judge a drive, from what the physics steps measure:
// comfort (acceleration, cornering, jerk and shocks at the seats while
// anyone rides) and road craft (signals at the route's turns, kerbs and
// knocks, the stop in each bay, backing up gently). Knows no engine: fed
// the same steps, it gives the same score, so a replay scores its run
// exactly. Each fault is one line for the event log, "Passengers: ...".
// How the points add up is written down in docs/ride.md.
class RideScore {
 public:
  // Gentle up to `gentle`; a fault from above `discomfort`, hard above `hard`.
  struct Band {
    float gentle, discomfort, hard;
  };
  static constexpr Band kLongitudinal{1.5f, 2.0f, 3.0f};  // m/s^2
  static constexpr Band kLateral{1.0f, 1.5f, 2.5f};       // m/s^2
  static constexpr Band kJerk{1.5f, 2.5f, 4.0f};          // m/s^3
  static constexpr Band kVertical{1.0f, 1.5f, 3.0f};      // m/s^2 peak
  static constexpr float kSignalOffWithin = 5.0f;         // seconds after a turn
  static constexpr float kBayEntry = 3.5f;                // m/s rolling into a bay, and more is a rough stop
  static constexpr float kHardReversing = 5.0f;           // m/s backing up with passengers aboard
  static constexpr float kApproach = 4.0f;                // seconds before a bay that make its stop
  static constexpr float kKnock = 2.0f;                   // m/s of a collision that passengers feel

  // The points: comfort, then signals, then care; see docs/ride.md.
  static constexpr float kComfortPoints = 60.0f, kSignalPoints = 25.0f, kCarePoints = 15.0f;

  enum class Fault {
    Braking,
    Accelerating,
    Cornering,
    Jerk,
    Shock,
    NoSignal,
    SignalLeftOn,
    KerbStrike,
    Impact,
    RoughStop,
    HardReversing,
  };
  enum class Signal { Off, Left, Right, Hazard };

  // One physics step as the seats feel it: accelerations in the bus's own
  // frame and its speed along its heading (negative backing up).
  struct Step {
    float dt = 0.02f;
    float forward = 0.0f;
    float lateral = 0.0f;
    float vertical = 0.0f;
    float speed = 0.0f;
    bool aboard = false;  // anyone besides the driver rides
  };

  struct Deduction {
    Fault fault;
    bool hard = false;
    float points = 0.0f;
  };

  explicit RideScore(std::vector<RouteTurns::Turn> turns = {}, std::function<void(const std::string&)> log = {});

  void step(const Step& s);
  // Where the bus is along the route (arc length) and what it signals, each step.
  void travel(float along, Signal signal);
  // The bus hit something at `speed` m/s: a kerb stone or anything else.
  void collision(bool kerb, float speed);
  // The bus stopped in bay `bay`, rolling in at `speed` m/s: the stop
  // from the last bay (or the start) ends here.
  void stopped(int bay, float speed);

  // Per stop, in order, and the level's: the mean of its stops, none before the first.
  const std::vector<int>& stopScores() const { return stops_; }
  std::optional<int> levelScore() const;
  // The stop under way, as it stands now.
  int runningScore() const { return stopScore(); }
  // The one or two faults that cost most, in words: "Hard braking ×3, no signal at 2 turns".
  std::string biggestDeductions(std::size_t most = 2) const;
  const std::vector<Deduction>& deductions() const { return all_; }
  const std::vector<RouteTurns::Turn>& turns() const { return turns_; }
  static std::string faultName(Fault fault, bool hard);

 private:
  // A comfort reading above its band, from the step it crossed in until it settles.
  struct Reading {
    float peak = 0.0f;
    bool positive = true;  // the sign at the peak
    bool open = false;
  };
  void watch(Reading& r, float value, const Band& band, Fault up, Fault down);
  void close(Reading& r, const Band& band, Fault fault);
  void fault(Fault f, bool hard, const std::string& line);
  int stopScore() const;
  static std::string turnName(const RouteTurns::Turn& t);

  std::vector<RouteTurns::Turn> turns_;
  std::function<void(const std::string&)> log_;
  std::size_t nextTurn_ = 0;
  std::optional<std::size_t> pendingOff_;  // a turn whose signal is still to go off
  float pendingSince_ = 0.0f;
  float along_ = -1.0f;
  float time_ = 0.0f;

  // What the seats feel: each step's readings, smoothed.
  float forward_ = 0.0f, lateral_ = 0.0f, vertical_ = 0.0f, jerk_ = 0.0f;
  Reading forwardFault_, lateralFault_, jerkFault_, verticalFault_;
  bool reversing_ = false;  // a hard-reversing fault is under way
  // The last kApproach seconds' deceleration and jerk: time, m/s^2, m/s^3.
  struct Moment {
    float time, braking, jerk;
  };
  std::deque<Moment> approach_;

  // This stop's takings.
  float comfort_ = 0.0f, care_ = 0.0f;
  int stopTurns_ = 0, signalledTurns_ = 0, leftOn_ = 0;
  std::vector<int> stops_;
  std::vector<Deduction> all_;
};
