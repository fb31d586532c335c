#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/InputTape.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform {

// One recorded run of a level: what it started from and the inputs it was
// given. A short text header a person can read (the game version, the
// level and the hash of its file, the stored values), then the inputs,
// run-length and delta coded and compressed: a five-minute level is a few
// kilobytes. The bus's poses ride along with the inputs, so a ghost can
// drive the run beside a new one without running it again.
struct Replay {
  // Where the bus stood `time` scaled seconds after the level scene began.
  struct Pose {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static constexpr float kPoseInterval = 0.1f;  // s between poses kept; the ghost eases between them
  // Bounds on what a file may claim: a day's run at 60 frames a second.
  static constexpr float kLargestSeconds = 86400.0f;
  static constexpr std::uint64_t kLargestFrames = 5'184'000;

  std::string version;
  int mode = 0;
  int level = 0;
  int bus = 0;
  std::string levelHash;  // of the level's file as it was played
  int steeringMode = 0;
  Random::Position random;
  double fixedPhase = 0.0;
  float timeScale = 1.0f;
  bool completed = false;
  float playTime = 0.0f;                      // the level's own clock when it was completed
  int ride = -1;                              // the ride score of a completed run, -1 where none was scored
  std::vector<PreferenceStore::Entry> store;  // the progress the level began with
  InputTape inputs;
  std::vector<Pose> poses;  // none in recordings made before poses were kept

  std::string encode() const;
  // False with `error` saying what is wrong with the bytes.
  static bool decode(const std::string& bytes, Replay& out, std::string& error);
  // False with `error` saying why ("Permission denied"); the caller names the file.
  bool save(const std::filesystem::path& file, std::string& error) const;
  static bool load(const std::filesystem::path& file, Replay& out, std::string& error);

  // A 64-bit FNV-1a of the file's bytes in hex; empty when it cannot be read.
  static std::string fileHash(const std::filesystem::path& file);
  // The same hash of bytes already read.
  static std::string hash(std::string_view bytes);
};

}  // namespace platform
