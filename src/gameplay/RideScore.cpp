/*
 * Scores a bus ride stop by stop from its motion, its signals and its knocks. step() smooths the
 * accelerations and watches for uncomfortable spells, travel() checks the indicator against the
 * turns of the route, and collision() takes the knocks; what they find goes through fault().
 * stopped() turns the tallies since the last stop into a score and clears them, while the list of
 * deductions is kept for biggestDeductions(). step() also advances the clock that travel() uses to
 * time the indicator.
 */
#include "gameplay/RideScore.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
constexpr float kSmoothing = 0.25f;       // seconds: what a seated body feels of the step-to-step shudder
constexpr float kShockSmoothing = 0.05f;  // a kerb's knock is short
constexpr float kDiscomfortPoints = 4.0f, kHardPoints = 10.0f;
constexpr float kKerbPoints = 5.0f, kImpactPoints = 8.0f, kRoughStopPoints = 5.0f, kReversingPoints = 5.0f;

// A low-pass filter that moves part of the way to the new value. With dt 0.05 and tau 0.25 the
// share is 1/6, so a jump from 0 to 6 reads 1 after one step. A dt of 0 changes nothing.
float smoothed(float was, float value, float dt, float tau) { return was + (value - was) * dt / (tau + dt); }
// The sign is dropped, so reversing at -2.5 m/s reads 9 km/h.
int kmh(float metresPerSecond) { return static_cast<int>(std::lround(std::fabs(metresPerSecond) * 3.6f)); }
}  // namespace

RideScore::RideScore(std::vector<RouteTurns::Turn> turns, std::function<void(const std::string&)> log)
    : turns_(std::move(turns)), log_(std::move(log)) {}

std::string RideScore::faultName(Fault fault, bool hard) {
  switch (fault) {
    case Fault::Braking: return hard ? "very hard braking" : "hard braking";
    case Fault::Accelerating: return hard ? "very hard acceleration" : "hard acceleration";
    case Fault::Cornering: return hard ? "very sharp cornering" : "sharp cornering";
    case Fault::Jerk: return hard ? "very jerky driving" : "jerky driving";
    case Fault::Shock: return hard ? "hard bump" : "bump";
    case Fault::NoSignal: return "no signal";
    case Fault::SignalLeftOn: return "indicator left on";
    case Fault::KerbStrike: return "kerb strike";
    case Fault::Impact: return "impact";
    case Fault::RoughStop: return "rough stop";
    case Fault::HardReversing: return "hard reversing";
  }
  return "";
}

// Comfort and care points are summed here for stopScore(). Signal points go just into the
// deductions list, because stopScore() works out the signal share from the turn counts.
void RideScore::fault(Fault f, bool hard, const std::string& line) {
  float points = 0.0f;
  switch (f) {
    case Fault::Braking:
    case Fault::Accelerating:
    case Fault::Cornering:
    case Fault::Jerk:
    case Fault::Shock:
      points = hard ? kHardPoints : kDiscomfortPoints;
      comfort_ += points;
      break;
    // The count can be 0 when a signal left on is noticed after a stop has cleared the tallies;
    // the floor of 1 prevents a division by zero.
    case Fault::NoSignal: points = kSignalPoints / static_cast<float>(std::max(stopTurns_, 1)); break;
    case Fault::SignalLeftOn: points = 0.5f * kSignalPoints / static_cast<float>(std::max(stopTurns_, 1)); break;
    case Fault::KerbStrike: points = kKerbPoints; break;
    case Fault::Impact: points = kImpactPoints; break;
    case Fault::RoughStop: points = kRoughStopPoints; break;
    case Fault::HardReversing: points = kReversingPoints; break;
  }
  // Depends on the order of the enum: faults declared from KerbStrike on count against care, so
  // moving or inserting one changes what it costs.
  if (f >= Fault::KerbStrike) care_ += points;
  all_.push_back({f, hard, points});
  if (log_) log_("Passengers: " + line);
}

// Ends a spell as a single fault, judged by its peak and not by its length.
void RideScore::close(Reading& r, const Band& band, Fault f) {
  r.open = false;
  const bool hard = r.peak > band.hard;
  const char* unit = f == Fault::Jerk ? "m/s³" : "m/s²";
  fault(f, hard, fmt::format("{} {:.1f} {}", faultName(f, hard), r.peak, unit));
}

// `up` is the fault of a positive reading, `down` of a negative one.
void RideScore::watch(Reading& r, float value, const Band& band, Fault up, Fault down) {
  const float size = std::fabs(value);
  // A spell opens above the discomfort limit but closes only at or below the gentle one, so
  // braking that wavers around the limit counts once. If the value swings from one sign to the
  // other meanwhile, the sign of the peak decides which fault it was.
  if (!r.open && size > band.discomfort) {
    r.open = true;
    r.peak = 0.0f;
  }
  if (!r.open) return;
  if (size > r.peak) {
    r.peak = size;
    r.positive = value >= 0.0f;
  }
  if (size <= band.gentle) close(r, band, r.positive ? up : down);
}

void RideScore::step(const Step& s) {
  time_ += s.dt;
  // Jerk from the felt acceleration, so the shudder of the wheels on the
  // road is not read as jerk.
  const float forward = smoothed(forward_, s.forward, s.dt, kSmoothing);
  // Needs the previous forward_, so it must come before the update below.
  const float jerk = s.dt > 0.0f ? (forward - forward_) / s.dt : 0.0f;
  forward_ = forward;
  lateral_ = smoothed(lateral_, s.lateral, s.dt, kSmoothing);
  vertical_ = smoothed(vertical_, s.vertical, s.dt, kShockSmoothing);
  jerk_ = smoothed(jerk_, jerk, s.dt, kSmoothing);
  // Braking slows the bus whichever way it goes.
  const float gaining = s.speed >= 0.0f ? forward_ : -forward_;
  // Braking is stored as positive. The history is kept with nobody aboard too, since stopped()
  // judges the approach from it.
  approach_.push_back({time_, -gaining, std::fabs(jerk_)});
  while (!approach_.empty() && approach_.front().time < time_ - kApproach) approach_.pop_front();
  if (!s.aboard) return;

  // Uses the gain in speed, not the raw direction: a forward push while rolling backwards counts
  // as braking.
  watch(forwardFault_, gaining, kLongitudinal, Fault::Accelerating, Fault::Braking);
  watch(lateralFault_, lateral_, kLateral, Fault::Cornering, Fault::Cornering);
  watch(jerkFault_, jerk_, kJerk, Fault::Jerk, Fault::Jerk);
  watch(verticalFault_, vertical_, kVertical, Fault::Shock, Fault::Shock);

  if (s.speed < -kHardReversing && !reversing_) {
    reversing_ = true;
    fault(Fault::HardReversing, false, fmt::format("hard reversing {} km/h", kmh(s.speed)));
  } else if (s.speed > -kHardReversing * 0.5f) {
    // Armed again only once the bus reverses at less than half the limit, so hovering around the
    // limit costs one fault.
    reversing_ = false;
  }
}

// Takes the bus's distance along the route. An indicator still on from an earlier turn is settled
// first, then the turns whose start has been reached are judged.
void RideScore::travel(float along, Signal signal) {
  if (pendingOff_) {
    const RouteTurns::Turn& t = turns_[*pendingOff_];
    const Signal side = t.left ? Signal::Left : Signal::Right;
    // Switching the indicator off, or to the other side, settles the turn without a fault, even
    // before the turn ends.
    if (signal != side) {
      pendingOff_.reset();
    } else if (along >= t.to && time_ - pendingSince_ > kSignalOffWithin) {
      pendingOff_.reset();
      ++leftOn_;
      fault(Fault::SignalLeftOn, false,
            fmt::format("indicator left on after the {} at {} m", turnName(t), std::lround(t.from)));
    } else if (along < t.to) {
      pendingSince_ = time_;  // counted from the end of the turn
    }
  }
  // A loop, because one call may pass the start of several turns. Indicating to the wrong side
  // counts as no signal.
  while (along_ >= 0.0f && nextTurn_ < turns_.size() && along >= turns_[nextTurn_].from) {
    const RouteTurns::Turn& t = turns_[nextTurn_];
    const Signal side = t.left ? Signal::Left : Signal::Right;
    ++stopTurns_;
    if (signal == side) {
      ++signalledTurns_;
      // One turn is watched at a time; a newly signalled turn replaces the one before.
      pendingOff_ = nextTurn_;
      pendingSince_ = time_;
    } else {
      fault(Fault::NoSignal, false, fmt::format("no signal before the {} at {} m", turnName(t), std::lround(t.from)));
    }
    ++nextTurn_;
  }
  // A bus starting past a turn's beginning owes it nothing.
  if (along_ < 0.0f) {
    while (nextTurn_ < turns_.size() && along >= turns_[nextTurn_].from) ++nextTurn_;
  }
  along_ = along;
}

void RideScore::collision(bool kerb, float speed) {
  // Slower touches cost nothing, whichever way the bus is moving.
  if (std::fabs(speed) < kKnock) return;
  const int at = kmh(speed);
  if (kerb) {
    fault(Fault::KerbStrike, false, fmt::format("kerb strike at {} km/h", at));
  } else {
    fault(Fault::Impact, false, fmt::format("impact at {} km/h", at));
  }
}

// Closes the account of one stop, and the order matters. The rough-stop check reads the approach
// history before it is cleared, and open spells are closed before the score is taken so that their
// points fall on this stop and not on the next.
void RideScore::stopped(int bay, float speed) {
  float braking = 0.0f, jerk = 0.0f;
  for (const Moment& m : approach_) {
    braking = std::max(braking, m.braking);
    jerk = std::max(jerk, m.jerk);
  }
  if (std::fabs(speed) > kBayEntry || braking > kLongitudinal.discomfort || jerk > kJerk.discomfort) {
    // Bays count from 0 in the code and from 1 in the message.
    fault(Fault::RoughStop, false, fmt::format("rough stop in bay {} at {} km/h", bay + 1, kmh(speed)));
  }
  // Readings still open end with the stop.
  if (forwardFault_.open)
    close(forwardFault_, kLongitudinal, forwardFault_.positive ? Fault::Accelerating : Fault::Braking);
  if (lateralFault_.open) close(lateralFault_, kLateral, Fault::Cornering);
  if (jerkFault_.open) close(jerkFault_, kJerk, Fault::Jerk);
  if (verticalFault_.open) close(verticalFault_, kVertical, Fault::Shock);
  stops_.push_back(stopScore());
  // Only the tallies of the stop are reset; the stop scores and the deductions list last for the
  // level.
  comfort_ = care_ = 0.0f;
  stopTurns_ = signalledTurns_ = leftOn_ = 0;
  approach_.clear();
}

// Adds three parts, each held at zero or above, so a disaster in one cannot eat into the others.
int RideScore::stopScore() const {
  const float comfort = std::max(kComfortPoints - comfort_, 0.0f);
  // No turns earns the full share. With 4 turns, 3 of them signalled and 1 indicator left on, (3 -
  // 0.5) / 4 gives 0.625 of it.
  const float signals =
      stopTurns_ == 0
          ? kSignalPoints
          : std::max(kSignalPoints * (static_cast<float>(signalledTurns_) - 0.5f * static_cast<float>(leftOn_)) /
                         static_cast<float>(stopTurns_),
                     0.0f);
  const float care = std::max(kCarePoints - care_, 0.0f);
  return static_cast<int>(std::lround(comfort + signals + care));
}

std::optional<int> RideScore::levelScore() const {
  // Before the first stop there is no score, which differs from a score of 0.
  if (stops_.empty()) return std::nullopt;
  int sum = 0;
  for (int s : stops_) sum += s;
  // Each stop weighs the same, however long the drive to it: 80 and 85 average 82.5, which rounds
  // to 83.
  return static_cast<int>(std::lround(static_cast<float>(sum) / static_cast<float>(stops_.size())));
}

std::string RideScore::turnName(const RouteTurns::Turn& t) {
  // Tested first, so a roundabout exit is never named by its side.
  if (t.roundabout) return "roundabout exit";
  return t.left ? "left turn" : "right turn";
}

std::string RideScore::biggestDeductions(std::size_t most) const {
  struct Total {
    Fault fault;
    int count = 0;
    float points = 0.0f;
  };
  // Filled in the order in which the faults first occurred, which the stable sort below keeps for
  // equal points.
  std::vector<Total> totals;
  for (const Deduction& d : all_) {
    auto it = std::find_if(totals.begin(), totals.end(), [&](const Total& t) { return t.fault == d.fault; });
    if (it == totals.end()) it = totals.insert(totals.end(), {d.fault, 0, 0.0f});
    ++it->count;
    it->points += d.points;
  }
  // The costliest first; a tie goes to the fault listed first.
  std::stable_sort(totals.begin(), totals.end(), [](const Total& a, const Total& b) { return a.points > b.points; });
  std::string words;
  for (std::size_t i = 0; i < std::min(most, totals.size()); ++i) {
    const Total& t = totals[i];
    std::string part;
    if (t.fault == Fault::NoSignal) {
      part = fmt::format("no signal at {} turn{}", t.count, t.count == 1 ? "" : "s");
    } else {
      // Mild and hard cases were added up together, so the milder name stands for both.
      part = faultName(t.fault, false);
      if (t.count > 1) part += fmt::format(" ×{}", t.count);
    }
    words += (i == 0 ? "" : ", ") + part;
  }
  // The cast matters because toupper() is undefined for negative char values. A result might read
  // "No signal at 2 turns, bump ×3".
  if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  return words;
}
