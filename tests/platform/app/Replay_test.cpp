#include "platform/app/Replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

Replay sample() {
  Replay r;
  r.version = "1.2.3";
  r.mode = 1;
  r.level = 4;
  r.bus = 2;
  r.levelHash = "0123456789abcdef";
  r.steeringMode = 3;
  r.random = {77u, 12345u};
  r.fixedPhase = 0.0133333333;
  r.timeScale = 1.0f;
  r.completed = true;
  r.playTime = 71.25f;
  r.ride = 87;
  r.store = {{"Coins", true, 580, ""}, {"odd key\nwith 2:colons", false, 0, "a value\nover lines"}};
  // Headless steps, then a window's, then a press and its release.
  r.inputs.frameSteps.assign(100, 1.0f / 60.0f);
  for (int i = 0; i < 50; ++i) r.inputs.frameSteps.push_back(InputTape::quantizedStep(0.015f + 0.0001f * (i % 7)));
  for (int i = 0; i < 300; ++i) {
    const float steer = InputTape::quantized(std::sin(i * 0.05f));
    r.inputs.drives.push_back({i < 200 ? 1.0f : 0.0f, steer, i < 200 ? 0.0f : 1.0f, i > 290});
  }
  r.inputs.sticks.assign(40, glm::vec2(InputTape::quantized(0.3f), InputTape::quantized(-0.35f)));
  r.inputs.buttons = {{3, true, false, "HUD/pauseBtn"}, {9, false, true, "HUD/pauseBtn"}};
  // A bus parked, then driving a curve uphill and rolling over a bump.
  for (int i = 0; i < 200; ++i) {
    const float t = static_cast<float>(i) * Replay::kPoseInterval + 0.0167f * static_cast<float>(i % 3);
    const float a = i < 20 ? 0.0f : static_cast<float>(i - 20) * 0.02f;
    const glm::quat turn = glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(0.05f * std::sin(static_cast<float>(i)), glm::vec3(0.0f, 0.0f, 1.0f));
    r.poses.push_back({t, {-812.25f + 40.0f * std::sin(a), 3.0f + a, 455.5f - 40.0f * std::cos(a)}, turn});
  }
  return r;
}

// Poses come back to the millimetre and to a hair of a degree.
void expectSamePoses(const std::vector<Replay::Pose>& a, const std::vector<Replay::Pose>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].time, b[i].time, 0.0006f) << i;
    EXPECT_LE(glm::length(a[i].position - b[i].position), 0.001f) << i;
    EXPECT_GT(std::abs(glm::dot(a[i].rotation, b[i].rotation)), 0.99999f) << i;
  }
}

void expectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.bus, b.bus);
  EXPECT_EQ(a.levelHash, b.levelHash);
  EXPECT_EQ(a.steeringMode, b.steeringMode);
  EXPECT_EQ(a.random.seed, b.random.seed);
  EXPECT_EQ(a.random.draws, b.random.draws);
  EXPECT_EQ(a.fixedPhase, b.fixedPhase) << "kept exactly";
  EXPECT_EQ(a.timeScale, b.timeScale);
  EXPECT_EQ(a.completed, b.completed);
  EXPECT_EQ(a.playTime, b.playTime);
  EXPECT_EQ(a.ride, b.ride);
  ASSERT_EQ(a.store.size(), b.store.size());
  for (std::size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(a.store[i].key, b.store[i].key);
    EXPECT_EQ(a.store[i].isInt, b.store[i].isInt);
    EXPECT_EQ(a.store[i].intValue, b.store[i].intValue);
    EXPECT_EQ(a.store[i].stringValue, b.store[i].stringValue);
  }
  EXPECT_EQ(a.inputs.frameSteps, b.inputs.frameSteps);
  EXPECT_EQ(a.inputs.drives, b.inputs.drives);
  EXPECT_EQ(a.inputs.sticks, b.inputs.sticks);
  EXPECT_EQ(a.inputs.buttons, b.inputs.buttons);
  expectSamePoses(a.poses, b.poses);
}

TEST(Replay, EncodesAndDecodesEveryValueExactly) {
  const Replay original = sample();
  Replay decoded;
  std::string error;
  ASSERT_TRUE(Replay::decode(original.encode(), decoded, error)) << error;
  expectSame(original, decoded);
}

TEST(Replay, ARunWithNoRideScoreKeepsNone) {
  struct Case {
    int ride;
    const char* outcomeLine;
  };
  for (const Case c : {Case{-1, "outcome completed 0x1.1dp+6\n"}, Case{0, "outcome completed 0x1.1dp+6 0\n"},
                       Case{100, "outcome completed 0x1.1dp+6 100\n"}}) {
    Replay original = sample();
    original.ride = c.ride;
    const std::string bytes = original.encode();
    EXPECT_NE(bytes.find(c.outcomeLine), std::string::npos) << c.ride;
    Replay decoded;
    std::string error;
    ASSERT_TRUE(Replay::decode(bytes, decoded, error)) << error;
    EXPECT_EQ(decoded.ride, c.ride);
  }
}

TEST(Replay, ARecordingWithoutPosesStillPlays) {
  Replay original = sample();
  original.poses.clear();
  Replay decoded;
  std::string error;
  ASSERT_TRUE(Replay::decode(original.encode(), decoded, error)) << error;
  expectSame(original, decoded);
}

TEST(Replay, SavesAndLoadsThroughAFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_test-" + std::to_string(::getpid())) / "run.sdreplay";
  std::string error;
  ASSERT_TRUE(sample().save(file, error)) << error;
  Replay loaded;
  ASSERT_TRUE(Replay::load(file, loaded, error)) << error;
  expectSame(sample(), loaded);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  std::filesystem::remove_all(file.parent_path());
  EXPECT_FALSE(Replay::load(file, loaded, error));
  EXPECT_EQ(error, "it cannot be read");
}

TEST(Replay, AFileFarTooLargeIsNotReadWhole) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_test_film-" + std::to_string(::getpid()) + ".mkv");
  std::ofstream(file).close();
  std::filesystem::resize_file(file, std::uintmax_t{65} << 20);  // sparse: costs no disk
  Replay loaded;
  std::string error;
  EXPECT_FALSE(Replay::load(file, loaded, error));
  EXPECT_EQ(error, "it is too large to be a Shuttle Duty replay");
  std::filesystem::remove(file);
}

struct Damage {
  const char* what;
  std::string (*apply)(std::string);
  const char* error;
};

class DamagedReplay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedWithWhatIsWrong) {
  Replay out;
  std::string error;
  EXPECT_FALSE(Replay::decode(GetParam().apply(sample().encode()), out, error)) << GetParam().what;
  EXPECT_EQ(error, GetParam().error) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplay,
    ::testing::Values(
        Damage{"empty", [](std::string) { return std::string(); }, "it is not a Shuttle Duty replay"},
        Damage{"another file", [](std::string) { return std::string("PK\3\4zip"); }, "it is not a Shuttle Duty replay"},
        Damage{"header cut", [](std::string s) { return s.substr(0, 60); }, "it is damaged (the header)"},
        Damage{"a header line lost",
               [](std::string s) { return s.erase(s.find("bus "), s.find('\n', s.find("bus ")) + 1 - s.find("bus ")); },
               "it is damaged (the header)"},
        Damage{"store count too high", [](std::string s) { return s.replace(s.find("store 2"), 7, "store 3"); },
               "it is damaged (the header)"},
        Damage{"inputs cut", [](std::string s) { return s.substr(0, s.size() - 5); }, "it is damaged (the inputs)"},
        Damage{"a byte more", [](std::string s) { return s + "x"; }, "it is damaged (the inputs)"},
        Damage{"a bit flipped",
               [](std::string s) {
                 s[s.size() - 10] ^= 0x10;
                 return s;
               },
               "it is damaged (the inputs)"},
        Damage{"a stored value changed", [](std::string s) { return s.replace(s.find("Coins 580"), 9, "Coins 990"); },
               "it is damaged (it does not match its checksum)"},
        Damage{"a huge size claimed",
               [](std::string s) {
                 const auto at = s.find("inputs ");
                 const auto space = s.find(' ', at + 7);
                 return s.replace(space + 1, s.find(' ', space + 1) - space - 1, "99999999999");
               },
               "it is damaged (the header)"}));

}  // namespace
