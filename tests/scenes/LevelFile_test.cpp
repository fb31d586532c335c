/*
 * Checks how level files are read: the error given for each kind of bad input, the values taken
 * from a good one, the file names and the levels that ship with the game. The error cases share
 * one valid JSON text and each changes a piece of it, so an expected message can be traced to a
 * single edit. Mode and level number are passed along with the text because the required number of
 * bays depends on them.
 */
#include "scenes/LevelFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {
// A valid single-stop city level; each case below breaks one thing.
std::string cityLevel(const std::string& replace = "", const std::string& with = "") {
  // Valid for mode 0, level 0: two bays with one arrow group each, and three passengers with one
  // path each. The cases below search for pieces of this text, spaces included, so a change here
  // must be carried over to them.
  std::string text = R"({
    "bus": {"position": [0, 0], "heading": 0},
    "driver": {"position": [13, -4], "heading": -90},
    "passengers": [{"position": [10, -20]}, {"position": [10, -23]}, {"position": [10, -26]}],
    "passengerPaths": [[[5, -20]], [[5, -23]], [[5, -26]]],
    "bays": [{"position": [0, -60], "heading": 0}, {"position": [0, -120], "heading": 0}],
    "arrows": [[{"position": [0, -30]}], []],
    "route": [[0, 10], [0, -130]],
    "roadActors": [{"colour": "#A03020", "speed": 6, "waypoints": [[-40, 0], [-40, -50]],
                    "stoppingPoints": [{"position": [0, -40], "size": [12, 4, 8]}]}],
    "water": [{"position": [-30, -30], "size": [20, 20]}]
  })";
  if (!replace.empty()) {
    // Only the first match is replaced, so the search text must be specific enough. "heading": -90
    // reaches the driver, because the bus before it has heading 0.
    const auto at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    text.replace(at, replace.size(), with);
  }
  return text;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. Mode 0 is the city and 1 is off-road. The error leaves out the file name,
// which the test puts in front.
struct Broken {
  const char* name;
  std::string text;
  int mode;
  int level;
  std::string error;
};

// Test output names the case and the error it expects, not the bytes of the struct.
void PrintTo(const Broken& c, std::ostream* out) { *out << c.name << " (expects \"" << c.error << "\")"; }

class LevelFileErrors : public testing::TestWithParam<Broken> {};

TEST_P(LevelFileErrors, NameFileFieldAndReasonAndLeaveTheLevelEmpty) {
  const Broken& c = GetParam();
  const LevelFile level = LevelFile::parse(c.text, "data/levels/test.json", c.mode, c.level);
  EXPECT_FALSE(level.ok());
  // The whole message is compared, so its wording, the path to the field and the value found are
  // all fixed by the table.
  EXPECT_EQ(level.error(), "data/levels/test.json: " + c.error);
  // In most rows the bays and the route are themselves valid, as when the driver's heading is 720.
  // Finding them empty shows that a failed parse keeps none of what it had read.
  EXPECT_TRUE(level.bays.empty());
  EXPECT_TRUE(level.route.empty());
}

// Serves as search text, so it must match the second bay in cityLevel character for character.
const std::string kBay2 = R"({"position": [0, -120], "heading": 0})";

// One error is reported per text, so the order of the checks shows: SingleStopBays leaves one bay
// but two arrow groups, and the bay count is what gets named. TwoStopBays and OffroadBays use the
// unchanged text and fail through the level or mode alone: two bays are too few for level 1, which
// needs three, and too many for mode 1, which needs one.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileErrors,
    testing::Values(
        Broken{"NotJson", "{ bays: ", 0, 0, "not valid JSON"},
        Broken{"NotAnObject", "[1, 2]", 0, 0, "the level must be a JSON object"},
        Broken{"UnknownField", cityLevel("\"water\"", "\"waters\""), 0, 0, "waters: unknown field"},
        Broken{"MissingBus", cityLevel("\"bus\"", "\"trees\""), 0, 0, "bus: is missing"},
        Broken{"MissingDriver", cityLevel(R"("driver": {"position": [13, -4], "heading": -90},)"), 0, 0,
               "driver: is missing"},
        Broken{"PositionShape", cityLevel("[13, -4]", "[13]"), 0, 0, "driver.position: must be [x, z] or [x, y, z]"},
        Broken{"PositionType", cityLevel("[13, -4]", "[13, \"far\"]"), 0, 0, "driver.position[1]: must be a number"},
        Broken{"PositionRange", cityLevel("[13, -4]", "[13, -40000]"), 0, 0,
               "driver.position[1]: must be within -5000..5000, found -40000"},
        Broken{"HeadingRange", cityLevel("\"heading\": -90", "\"heading\": 720"), 0, 0,
               "driver.heading: must be within -360..360, found 720"},
        Broken{"ColourShape", cityLevel("#A03020", "red"), 0, 0, "roadActors[0].colour: must be a colour \"#RRGGBB\""},
        Broken{"SpeedRange", cityLevel("\"speed\": 6", "\"speed\": -1"), 0, 0,
               "roadActors[0].speed: must be within 0..40, found -1"},
        Broken{"SizeRange", cityLevel("[20, 20]", "[20, 0]"), 0, 0, "water[0].size[1]: must be within 0.1..2000, found 0"},
        Broken{"RouteTooShort", cityLevel("[[0, 10], [0, -130]]", "[[0, 10]]"), 0, 0,
               "route: needs at least 2 points, found 1"},
        Broken{"ActorWithoutStop", cityLevel(R"([{"position": [0, -40], "size": [12, 4, 8]}])", "[]"), 0, 0,
               "roadActors[0].stoppingPoints: every road actor needs at least one stopping point"},
        Broken{"SingleStopBays", cityLevel(", " + kBay2, ""), 0, 0, "bays: single-stop city levels need 2 bays, found 1"},
        Broken{"TwoStopBays", cityLevel(), 0, 1, "bays: two-stop city levels need 3 bays, found 2"},
        Broken{"OffroadBays", cityLevel(), 1, 0, "bays: off-road levels need 1 bay, found 2"},
        Broken{"ArrowGroups", cityLevel(", []]", "]"), 0, 0, "arrows: needs one group per bay (2), found 1"},
        Broken{"TooFewPassengers", cityLevel(R"(, {"position": [10, -26]}])", "]"), 0, 0,
               "passengers: city levels need at least 3 passengers, found 2"},
        Broken{"TooFewPaths", cityLevel(R"(, [[5, -26]]])", "]"), 0, 0,
               "passengerPaths: needs a path for each of the 3 passengers (at least 3 in city levels), found 2"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST(LevelFile, ReadsPlacesInMetresAndHeadings) {
  const LevelFile level = LevelFile::parse(cityLevel(), "test.json", 0, 0);
  ASSERT_TRUE(level.ok()) << level.error();
  // Two numbers are x and z, and the height becomes 0: [13, -4] is read as (13, 0, -4).
  EXPECT_EQ(level.driverStart.position, glm::vec3(13.0f, 0.0f, -4.0f));
  EXPECT_FLOAT_EQ(level.driverStart.heading, -90.0f);
  ASSERT_EQ(level.bays.size(), 2u);
  EXPECT_EQ(level.arrows.size(), 2u);
  EXPECT_EQ(level.passengerPaths.size(), 3u);
  ASSERT_EQ(level.water.size(), 1u);
  EXPECT_EQ(level.water[0].size, glm::vec3(20.0f, 2.0f, 20.0f));  // height defaults for water
  ASSERT_EQ(level.roadActors.size(), 1u);
  // The hex pairs are scaled to 0..1: A0 is 160, so red is 160/255, about 0.627.
  EXPECT_NEAR(level.roadActors[0].colour.r, 160.0f / 255.0f, 1e-6f);
  // The text gives no road width, so this is the default.
  EXPECT_FLOAT_EQ(level.roadWidth, 10.0f);
}

TEST(LevelFile, MissingFileIsReportedNotFatal) {
  // Failure to read comes back in the same form as a parse error, with the path in front, so a
  // caller has one check to make.
  const LevelFile level = LevelFile::load("/nonexistent/levels/city/07.json", 0, 7);
  EXPECT_FALSE(level.ok());
  EXPECT_EQ(level.error(), "/nonexistent/levels/city/07.json: cannot be read (missing or not a file)");
}

TEST(LevelFile, PathsNameModeAndTwoDigitLevel) {
  // The index is used as it is, padded to two digits: 1 gives 01, not 02.
  EXPECT_EQ(LevelFile::relativePath(0, 1), "levels/city/01.json");
  EXPECT_EQ(LevelFile::relativePath(1, 14), "levels/offroad/14.json");
}

// Every shipped level loads clean, with a checkpost, coin boxes,
// checkpoints, water, a failure zone and a road actor with a stopping point.
TEST(LevelFile, ShippedLevelsLoadClean) {
  for (int mode = 0; mode < 2; ++mode) {
    // Indices start at 0, so each mode has the files 00 to 14, 30 in all.
    for (int index = 0; index < 15; ++index) {
      const std::string path = std::string(SD_SOURCE_DIR) + "/data/" + LevelFile::relativePath(mode, index);
      const LevelFile level = LevelFile::load(path, mode, index);
      ASSERT_TRUE(level.ok()) << level.error();
      EXPECT_FALSE(level.checkposts.empty()) << path;
      EXPECT_FALSE(level.coinBoxes.empty()) << path;
      EXPECT_FALSE(level.checkpoints.empty()) << path;
      EXPECT_FALSE(level.water.empty()) << path;
      EXPECT_FALSE(level.failureZones.empty()) << path;
      // Must stop the test when it fails, because the next line reads the first actor.
      ASSERT_FALSE(level.roadActors.empty()) << path;
      EXPECT_FALSE(level.roadActors[0].stoppingPoints.empty()) << path;
    }
  }
}
}  // namespace
