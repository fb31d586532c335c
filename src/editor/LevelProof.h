#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>

// Proves a level playable: the autopilot plays it headless, in a run of the
// game of its own (its own store, nothing shown or heard), watched from a
// worker of the pool so the editor goes on meanwhile. The run's recording
// is the proof.
class LevelProof {
 public:
  struct Result {
    bool completed = false;
    float seconds = 0.0f;    // the play time, when completed
    float stoppedAt = 0.0f;  // metres along the route where the bus stood, when not
    std::string reason;      // why it stopped, when it did
    // "Prove: completed in T s" or "Prove: stopped at N m: REASON".
    std::string line() const;
    // Twice the autopilot's time, rounded up to 5 s: a clock a player can beat.
    float proposedClock() const;
  };

  // Starts proving `text` (a level of `mode` with `clock` game seconds); one
  // proof at a time.
  static bool start(const std::string& text, int mode, float clock);
  static bool running();
  // 0..1 of the clock played so far.
  static float progress();
  // The result once the proof is done, once.
  static std::optional<Result> take();
  // Proves and waits for the result (scripts).
  static Result prove(const std::string& text, int mode, float clock);
};
