/*
 * Checks that a Replay comes back the same from encode and decode and from save and load, and that
 * a file which is cut, altered, implausible or too large is refused with an exact message.
 * sample() builds the recording most tests start from, and expectSame() compares two recordings
 * field by field. For the input block, withInputs() wraps hand-built bytes in a file with correct
 * sizes and checksum, so decode gets as far as reading the runs themselves. Three parameterised
 * tables hold the refused cases: bad input bytes, bad header values and damaged files.
 */
#include "platform/app/Replay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;

namespace {

// The three input tapes differ in length on purpose of coverage: 150 frame steps, 300 drives and
// 40 sticks, so a decoder that took one count for another would fail here.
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
  // The second key holds a space, a line break, a digit and a colon, and its value spans two
  // lines, so the store cannot be read back by splitting on blanks or line ends.
  r.store = {{"Coins", true, 580, ""}, {"odd key\nwith 2:colons", false, 0, "a value\nover lines"}};
  // Headless steps, then a window's, then a press and its release.
  r.inputs.frameSteps.assign(100, 1.0f / 60.0f);
  // expectSame() compares steps with exact equality, so they go through quantizedStep() first; a
  // raw 0.0151f might come back rounded. The remainder of 7 cycles the steps from 0.015 to 0.0156,
  // which keeps neighbours different and rules out one long run.
  for (int i = 0; i < 50; ++i) r.inputs.frameSteps.push_back(InputTape::quantizedStep(0.015f + 0.0001f * (i % 7)));
  for (int i = 0; i < 300; ++i) {
    // Quantized for the same reason as the steps: drives are compared exactly after the round
    // trip.
    const float steer = InputTape::quantized(std::sin(i * 0.05f));
    r.inputs.drives.push_back({i < 200 ? 1.0f : 0.0f, steer, i < 200 ? 0.0f : 1.0f, i > 290});
  }
  // Forty equal entries make one long run, the opposite of the steadily changing drives above.
  r.inputs.sticks.assign(40, glm::vec2(InputTape::quantized(0.3f), InputTape::quantized(-0.35f)));
  r.inputs.buttons = {{3, true, false, "HUD/pauseBtn"}, {9, false, true, "HUD/pauseBtn"}};
  // A bus parked, then driving a curve uphill and rolling over a bump.
  for (int i = 0; i < 200; ++i) {
    // Times are uneven: 0, 16.7 or 33.4 ms is added in turn to a multiple of the pose interval, so
    // the decoder cannot rebuild them from the index alone.
    const float t = static_cast<float>(i) * Replay::kPoseInterval + 0.0167f * static_cast<float>(i % 3);
    // The first 20 poses share one position. After that the angle grows by 0.02 a pose up to 179 *
    // 0.02 = 3.58 radians, past half a turn, where the w of the heading's quaternion goes
    // negative.
    const float a = i < 20 ? 0.0f : static_cast<float>(i - 20) * 0.02f;
    // Heading about the vertical axis times a small roll of at most 0.05 radians. The roll depends
    // on i alone, so the rotation changes even while the position stands still.
    const glm::quat turn = glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(0.05f * std::sin(static_cast<float>(i)), glm::vec3(0.0f, 0.0f, 1.0f));
    r.poses.push_back({t, {-812.25f + 40.0f * std::sin(a), 3.0f + a, 455.5f - 40.0f * std::cos(a)}, turn});
  }
  return r;
}

// Poses come back to the millimetre and to a hair of a degree.
void expectSamePoses(const std::vector<Replay::Pose>& a, const std::vector<Replay::Pose>& b) {
  // The loop indexes b by the size of a, so a mismatch has to stop here. ASSERT leaves only this
  // helper; the calling test carries on, marked as failed.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // 0.6 ms leaves room for a time rounded to the nearest millisecond, which is off by up to 0.5
    // ms, plus float error.
    EXPECT_NEAR(a[i].time, b[i].time, 0.0006f) << i;
    EXPECT_LE(glm::length(a[i].position - b[i].position), 0.001f) << i;
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The dot is the cosine of half the angle between the two, so 0.99999 allows about
    // half a degree.
    EXPECT_GT(std::abs(glm::dot(a[i].rotation, b[i].rotation)), 0.99999f) << i;
  }
}

// Floating-point fields are compared with plain equality, so the format has to keep their every
// bit; only the poses get a tolerance. A new field in Replay needs a line here, or losing it would
// go unnoticed by the round-trip tests.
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
  // Guards the indexing of b.store below, as a shorter store would be read past its end.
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

// Poses are the exception to the name: expectSame() accepts them within its tolerances.
TEST(Replay, EncodesAndDecodesEveryValueExactly) {
  const Replay original = sample();
  Replay decoded;
  std::string error;
  ASSERT_TRUE(Replay::decode(original.encode(), decoded, error)) << error;
  expectSame(original, decoded);
}

// A ride of -1 stands for no score and leaves the last number off the outcome line. A score of 0
// is written out, so that an earned zero and a missing score stay apart.
TEST(Replay, ARunWithNoRideScoreKeepsNone) {
  struct Case {
    int ride;
    const char* outcomeLine;
  };
  // 0x1.1dp+6 is the sample's played time in hexadecimal: (1 + 29/256) * 64 = 71.25. The line
  // break ending each expected text matters, since without it the -1 case would also match a line
  // that goes on with a score.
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

// Covers an empty pose list, which has to decode as a success with no poses rather than as damage.
TEST(Replay, ARecordingWithoutPosesStillPlays) {
  Replay original = sample();
  original.poses.clear();
  Replay decoded;
  std::string error;
  ASSERT_TRUE(Replay::decode(original.encode(), decoded, error)) << error;
  expectSame(original, decoded);
}

// The folder, named after the process id so that parallel runs do not meet, does not exist yet;
// save() has to create it.
TEST(Replay, SavesAndLoadsThroughAFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_test-" + std::to_string(::getpid())) / "run.sdreplay";
  std::string error;
  ASSERT_TRUE(sample().save(file, error)) << error;
  Replay loaded;
  ASSERT_TRUE(Replay::load(file, loaded, error)) << error;
  expectSame(sample(), loaded);
  // Counts the folder's entries. One means that only the replay is there and no temporary file was
  // left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "a part file left";
  std::filesystem::remove_all(file.parent_path());
  // The same path again, now gone. The error text is compared whole, so it has to replace what the
  // string held before.
  EXPECT_FALSE(Replay::load(file, loaded, error));
  EXPECT_EQ(error, "it cannot be read (no such file or directory)");
}

TEST(Replay, WhatCannotBeReadIsSaidNotThrown) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("replay_test_unreadable-" + std::to_string(::getpid()));
  // A folder that carries a replay's name, so the extension alone cannot make load() take it for a
  // file.
  std::filesystem::create_directories(dir / "city-00-best.sdreplay");
  // Opening a pipe for reading normally blocks until a writer turns up, and none does here, so a
  // load() that simply opened it would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((dir / "pipe.sdreplay").c_str(), 0644), 0);
  // The last two paths are Linux's own. /proc/self/mem opens, but reading at address 0 fails,
  // which exercises an error in the middle of reading; /dev/zero has no end, so it must be turned
  // away by its type and not by reading it.
  const struct {
    std::filesystem::path file;
    const char* error;
  } cases[] = {
      {dir / "city-00-best.sdreplay", "it cannot be read (it is a folder)"},
      {dir / "pipe.sdreplay", "it cannot be read (it is a pipe, not a file)"},
      {"/proc/self/mem", "it cannot be read (input/output error)"},
      {"/dev/zero", "it cannot be read (it is a device, not a file)"},
  };
  for (const auto& c : cases) {
    Replay loaded;
    std::string error;
    EXPECT_FALSE(Replay::load(c.file, loaded, error)) << c.file;
    EXPECT_EQ(error, c.error) << c.file;
  }
  EXPECT_EQ(Replay::fileHash(dir / "city-00-best.sdreplay"), "");
  std::filesystem::remove_all(dir);
}

TEST(Replay, SavingNeverWritesThroughAPlantedLink) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("replay_test_link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "victim") << "the player's own";
  // Links wait under the final name and under that name with .part added. A plain open for writing
  // would follow either one and overwrite victim.
  std::filesystem::create_symlink(dir / "victim", dir / "city-00-last.sdreplay.part");
  std::filesystem::create_symlink(dir / "victim", dir / "city-00-last.sdreplay");
  std::string error;
  ASSERT_TRUE(sample().save(dir / "city-00-last.sdreplay", error)) << error;
  std::ifstream victim(dir / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "the player's own");
  // The link itself has to be replaced by a real file. Were it still a link, the load below could
  // succeed by reading through it.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "city-00-last.sdreplay"));
  Replay loaded;
  EXPECT_TRUE(Replay::load(dir / "city-00-last.sdreplay", loaded, error)) << error;
  std::filesystem::remove_all(dir);
}

TEST(Replay, AFileFarTooLargeIsNotReadWhole) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("replay_test_film-" + std::to_string(::getpid()) + ".mkv");
  // resize_file() needs an existing file, so an empty one is made first and then stretched to 65
  // MiB.
  std::ofstream(file).close();
  std::filesystem::resize_file(file, std::uintmax_t{65} << 20);  // sparse: costs no disk
  Replay loaded;
  std::string error;
  EXPECT_FALSE(Replay::load(file, loaded, error));
  EXPECT_EQ(error, "it is too large to be a Shuttle Duty replay");
  std::filesystem::remove(file);
}

// A file around `raw` inputs as the game writes them: right sizes,
// compression and checksum, so only the inputs themselves are at fault.
std::string withInputs(const std::string& raw, Replay header = sample()) {
  // The input block encoded here is thrown away below, so it is emptied first; only the lines
  // ahead of it are used.
  header.inputs = {};
  header.poses.clear();
  const std::string file = header.encode();
  // Searching with the line break in front finds the line that starts with inputs, not the word
  // inside another line. The + 1 keeps that break as the end of top.
  const std::string top = file.substr(0, file.find("\ninputs ") + 1);
  // compressBound() gives the largest size the packed data can have. compress2() then puts the
  // real size in packedSize, and the string is cut to it.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), Z_BEST_SPEED);
  packed.resize(packedSize);
  // The checksum runs over the header text and then the unpacked inputs: the first crc32 result
  // seeds the second. The inputs line itself is not part of it, as it carries the sum.
  const auto sum = crc32(crc32(0L, reinterpret_cast<const Bytef*>(top.data()), static_cast<uInt>(top.size())),
                         reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()));
  return top + fmt::format("inputs {} {} {:08x}\n", packed.size(), raw.size(), sum) + packed;
}

// Writes seven bits a byte, lowest first, with the top bit set on every byte but the last. 300
// becomes 0xAC 0x02, and 0 is one zero byte.
std::string varint(std::uint64_t v) {
  std::string out;
  for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>((v & 0x7f) | 0x80));
  out.push_back(static_cast<char>(v));
  return out;
}
// Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0, 1,
// 2, 3. The shift is done unsigned because INT64_MIN and INT64_MAX are passed in.
std::string zigzag(std::int64_t v) { return varint((static_cast<std::uint64_t>(v) << 1) ^ (v < 0 ? ~0ull : 0ull)); }
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One run of 1/60 s frames, `frames` long, as the headless game writes it.
std::string frameRun(std::uint64_t frames) {
  const float step = 1.0f / 60.0f;
  // One run, then its length doubled with the low bit set, then the repeated step as raw float
  // bytes: 10 frames give 21. An even number, as in the frame-step delta case below, is followed
  // by a zigzag delta instead.
  return varint(1) + varint(frames * 2 + 1) + std::string(reinterpret_cast<const char*>(&step), sizeof step);
}
// A list with no runs. The raw block holds frame steps, drives, sticks and one more list in that
// order, and poses may follow, so a case fills the lists it does not test with this.
const std::string kNoRuns = varint(0);

// raw is the input block before compression; withInputs() adds the rest of the file.
struct Hostile {
  const char* what;
  std::string raw;
};

class HostileInputs : public ::testing::TestWithParam<Hostile> {};

// Each is a few hundred bytes; decoded unchecked, each took gigabytes or minutes.
TEST_P(HostileInputs, AreRefusedAsDamaged) {
  Replay out;
  std::string error;
  EXPECT_FALSE(Replay::decode(withInputs(GetParam().raw), out, error)) << GetParam().what;
  EXPECT_EQ(error, "it is damaged (the inputs)") << GetParam().what;
  // Looks at capacity, not size: a decoder that reserved memory for a claimed length and then
  // refused and cleared the vectors would still be caught.
  EXPECT_LT(out.inputs.frameSteps.capacity() + out.inputs.drives.capacity() + out.inputs.sticks.capacity(),
            Replay::kLargestFrames)
      << GetParam().what;
}

// The cases with 64 runs of 2^26 total 2^32, a sum that would wrap to 0 in 32 bits, so the running
// total has to be checked and not just a single run. Two deltas of INT64_MAX overflow when added,
// and INT64_MIN has no positive counterpart. In the last case two pose times of 80,000,000 each
// fit in the 86,400,000 milliseconds of a day, but their sum does not.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileInputs,
    ::testing::Values(
        Hostile{"frames past a day", frameRun(Replay::kLargestFrames + 1) + kNoRuns + kNoRuns + kNoRuns},
        Hostile{"many runs adding past a day", varint(64) +
                                                   repeat(varint((1ull << 26) * 2 + 1) + std::string(4, '\0'), 64) +
                                                   kNoRuns + kNoRuns + kNoRuns},
        Hostile{"drive runs adding past a day",
                frameRun(10) + varint(64) + repeat(varint(1ull << 26) + std::string(1, '\0'), 64) + kNoRuns + kNoRuns},
        Hostile{"stick runs adding past a day",
                frameRun(10) + kNoRuns + varint(64) + repeat(varint(1ull << 26) + std::string(1, '\0'), 64) + kNoRuns},
        Hostile{"a frame-step delta past the largest number", varint(2) + varint(2) + zigzag(INT64_MAX) + varint(2) +
                                                                  zigzag(INT64_MAX) + kNoRuns + kNoRuns + kNoRuns},
        Hostile{"a drive delta past the largest number", frameRun(10) + varint(2) + varint(1) + std::string(1, '\1') +
                                                             zigzag(INT64_MAX) + varint(1) + std::string(1, '\1') +
                                                             zigzag(INT64_MAX) + kNoRuns + kNoRuns},
        Hostile{"a drive value at the smallest number",
                frameRun(10) + varint(1) + varint(1) + std::string(1, '\1') + zigzag(INT64_MIN) + kNoRuns + kNoRuns},
        Hostile{"a turn delta past the largest number",
                frameRun(10) + kNoRuns + kNoRuns + kNoRuns + varint(1) + varint(0) + zigzag(0) + zigzag(0) + zigzag(0) +
                    zigzag(INT64_MAX) + zigzag(INT64_MAX) + zigzag(0) + zigzag(0)},
        Hostile{"poses past a day", frameRun(10) + kNoRuns + kNoRuns + kNoRuns + varint(2) + varint(80'000'000) +
                                        repeat(zigzag(0), 3) + zigzag(32767) + repeat(zigzag(0), 3) +
                                        varint(80'000'000) + repeat(zigzag(0), 7)}));

struct BadHeader {
  const char* what;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  void (*apply)(Replay&);
};

class ImplausibleHeader : public ::testing::TestWithParam<BadHeader> {};

// Numbers the game never records, checksummed as if it had.
TEST_P(ImplausibleHeader, IsRefusedAsDamaged) {
  // The value is changed before encoding, so the checksum matches it and only a check of the
  // value's range can refuse the file.
  Replay r = sample();
  GetParam().apply(r);
  Replay out;
  std::string error;
  EXPECT_FALSE(Replay::decode(r.encode(), out, error)) << GetParam().what;
  EXPECT_EQ(error, "it is damaged (the header)") << GetParam().what;
}

// Several cases sit just past a value that sample() uses and decode accepts: mode 1 against 2,
// steering mode 3 against 4.
INSTANTIATE_TEST_SUITE_P(
    Table, ImplausibleHeader,
    ::testing::Values(BadHeader{"a huge time scale", [](Replay& r) { r.timeScale = 1e30f; }},
                      BadHeader{"a half time scale", [](Replay& r) { r.timeScale = 0.5f; }},
                      BadHeader{"a negative time scale", [](Replay& r) { r.timeScale = -1.0f; }},
                      BadHeader{"a played time past a day", [](Replay& r) { r.playTime = 1e30f; }},
                      BadHeader{"an endless played time", [](Replay& r) { r.playTime = INFINITY; }},
                      BadHeader{"a negative played time", [](Replay& r) { r.playTime = -5.0f; }},
                      BadHeader{"mode 2", [](Replay& r) { r.mode = 2; }},
                      BadHeader{"a negative level", [](Replay& r) { r.level = -1; }},
                      BadHeader{"a negative bus", [](Replay& r) { r.bus = -1; }},
                      BadHeader{"steering mode 4", [](Replay& r) { r.steeringMode = 4; }},
                      BadHeader{"a phase past a fixed step", [](Replay& r) { r.fixedPhase = 1.0; }}));

// These edits are made in the finished text, so the checksum no longer fits either. The expected
// message is still the header's, which means the numbers are judged before the checksum.
TEST(Replay, AHeaderOfHugeNumbersIsRefused) {
  const std::string good = sample().encode();
  // 2147483648 is one more than a 32-bit int holds, the bus number is too long for 64 bits, and
  // 0x1p+1000 fits a double but not a float.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"level 1 4 ", "level 1 2147483648 "},
           {"bus 2\n", "bus 99999999999999999999\n"},
           {"outcome completed ", "outcome completed 0x1p+1000 "},
       }) {
    std::string edited = good;
    const auto at = edited.find(from);
    // Replacing at npos would throw, so a change in the header's wording stops the test here with
    // the text it looked for.
    ASSERT_NE(at, std::string::npos) << from;
    edited.replace(at, from.size(), to);
    Replay out;
    std::string error;
    EXPECT_FALSE(Replay::decode(edited, out, error)) << to;
    EXPECT_EQ(error, "it is damaged (the header)") << to;
  }
}

TEST(Replay, AFileEndingOnItsInputsLineIsDamaged) {
  const std::string good = sample().encode();
  // Keeps the whole inputs line but drops its line break and the data after it. That counts as a
  // damaged header, unlike a file cut inside its data.
  const std::string cut = good.substr(0, good.find('\n', good.find("\ninputs ") + 1));
  Replay out;
  std::string error;
  EXPECT_FALSE(Replay::decode(cut, out, error));
  EXPECT_EQ(error, "it is damaged (the header)");
}

// The longest accepted run; the table above refuses one frame more, so the limit itself is
// included.
TEST(Replay, ADayLongRunStillDecodes) {
  Replay out;
  std::string error;
  ASSERT_TRUE(Replay::decode(withInputs(frameRun(Replay::kLargestFrames) + kNoRuns + kNoRuns + kNoRuns), out, error))
      << error;
  EXPECT_EQ(out.inputs.frameSteps.size(), Replay::kLargestFrames);
  // A vector filled by repeated push_back usually ends with spare capacity, so an exact match
  // shows the length was reserved up front.
  EXPECT_EQ(out.inputs.frameSteps.capacity(), Replay::kLargestFrames) << "grown, not reserved";
}

// apply gets its own copy of the encoded sample and returns the damaged one; error is the whole
// message expected.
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

// The message shows which check stops a file. Lost or extra bytes at the end disagree with the
// packed size and blame the inputs, while Coins 990 is as long and as readable as Coins 580, so
// only the checksum can tell.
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
                 // Ten bytes from the end is ahead of the four-byte checksum that closes a zlib
                 // stream, so the flip lands in the compressed data and unpacking is what fails.
                 s[s.size() - 10] ^= 0x10;
                 return s;
               },
               "it is damaged (the inputs)"},
        Damage{"a stored value changed", [](std::string s) { return s.replace(s.find("Coins 580"), 9, "Coins 990"); },
               "it is damaged (it does not match its checksum)"},
        Damage{"a huge size claimed",
               [](std::string s) {
                 // Skips the seven characters of the word and its blank, then the packed size, and
                 // replaces the second number, the unpacked size. It has to be refused on the
                 // claim alone, before a buffer of that size is made.
                 const auto at = s.find("inputs ");
                 const auto space = s.find(' ', at + 7);
                 return s.replace(space + 1, s.find(' ', space + 1) - space - 1, "99999999999");
               },
               "it is damaged (the header)"}));

}  // namespace
