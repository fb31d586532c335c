/*
 * Checks how level JSON becomes a Level, or an error naming the file, the field and the reason.
 * Most cases start from one valid city text, change a single piece of it and pass it to
 * LevelLibrary::parse; the file cases go through load and problem, which must agree on the
 * message. Valid levels are then measured for what is derived from the route: poses, bays, yard,
 * bridges, scenery and terrain. LevelCheck::problems runs on parsed levels and finds faults that
 * parse lets through, such as a bridge on a bend.
 */
#include "levels/LevelSource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "levels/LevelCheck.h"
#include "levels/LevelLibrary.h"

namespace {
// A valid single-stop city level; each case below breaks one thing.
std::string cityLevel(const std::string& replace = "", const std::string& with = "") {
  // The route is 347 m long: legs of 210 m and 150 m, less the 60 m the rounded corner cuts from
  // them, plus its 47 m arc of radius 30. The distances expected below rest on this.
  std::string text = R"({
    "name": "Test Street", "district": "suburb", "theme": {"time": "noon", "weather": "clear"},
    "roadWidth": 10,
    "route": [[0, 10], [0, -200, 30], [-150, -200]],
    "driver": [12, 0],
    "bays": [120, 300],
    "passengers": [[6, -3], [6, 0], [6, 3]],
    "checkpoints": [60],
    "coinBoxes": [[90, -2]],
    "checkposts": [170],
    "water": [{"at": 40, "side": -30, "size": [20, 20]}],
    "roadActors": [{"colour": "#A03020", "speed": 6, "loop": [[-40, -100], [40, -100], [40, -140], [-40, -140]],
                    "stops": [[0, -100]]}]
  })";
  // Only the first match is replaced, so the text to replace has to be specific enough to hit the
  // intended field. With no arguments the valid level comes back unchanged.
  if (!replace.empty()) {
    const auto at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    text.replace(at, replace.size(), with);
  }
  return text;
}

// One row of the error table. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. Mode 0 reads the text as a city level, 1 as off-road. The error
// leaves out the file prefix, which the test adds.
struct Broken {
  const char* name;
  std::string text;
  int mode;
  std::string error;
};
// Test output names the case and the error it expects, not the bytes of the struct.
void PrintTo(const Broken& c, std::ostream* out) { *out << c.name << " (expects \"" << c.error << "\")"; }

class LevelSourceErrors : public testing::TestWithParam<Broken> {};

// Compares the whole message, so a changed wording or number fails here. The last two checks make
// sure that a refused text leaves no bays or route points behind for a caller to use by mistake.
TEST_P(LevelSourceErrors, NameFileFieldAndReasonAndLeaveTheLevelEmpty) {
  const Broken& c = GetParam();
  const Level level = LevelLibrary::parse(c.text, "data/levels/test.json", c.mode);
  EXPECT_FALSE(level.ok());
  EXPECT_EQ(level.error, "data/levels/test.json: " + c.error);
  EXPECT_TRUE(level.bays.empty());
  EXPECT_TRUE(level.route.points().empty());
}

// Builds a JSON list of the same entry repeated, to go just past a limit: 65 entries against a
// limit of 64, or 9 against 8.
std::string many(const std::string& entry, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + entry;
  return out + "]";
}

// Each row must trip the intended check before any other. MissingRoute renames the key to "fords"
// and expects the missing route to be reported, whereas "waters" is refused as unknown.
// TooManyActors puts eight empty objects before the real one, so the count of 9 has to be reported
// ahead of their missing fields. In BackInAtTheEnd the bay at 340 m leaves 7 of the route's 347 m,
// short of the 26 m needed.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelSourceErrors,
    testing::Values(
        Broken{"NotJson", "{ bays: ", 0, "not valid JSON"},
        Broken{"NotAnObject", "[1, 2]", 0, "level: must be an object"},
        Broken{"UnknownField", cityLevel("\"water\"", "\"waters\""), 0, "waters: unknown field"},
        Broken{"MissingRoute", cityLevel("\"route\"", "\"fords\""), 0, "route: is missing"},
        Broken{"MissingBays", cityLevel("\"bays\": [120, 300],"), 0, "bays: is missing"},
        Broken{"UnknownDistrict", cityLevel("suburb", "moon"), 0,
               "district: must be one of downtown, suburb, army-base, dock, found \"moon\""},
        Broken{"OffroadDistrictInTheCity", cityLevel("suburb", "dunes"), 0,
               "district: must be one of downtown, suburb, army-base, dock, found \"dunes\""},
        Broken{"UnknownWeather", cityLevel("clear", "snow"), 0,
               "theme.weather: must be one of clear, overcast, fog, rain, sandstorm, found \"snow\""},
        Broken{"CornerShape", cityLevel("[-150, -200]", "[-150]"), 0,
               "route[2]: must be [x, z] or [x, z, corner radius]"},
        Broken{"CornerType", cityLevel("[-150, -200]", "[-150, \"far\"]"), 0, "route[2][1]: must be a number"},
        Broken{"WorldRange", cityLevel("[-150, -200]", "[-150, -40000]"), 0,
               "route[2][1]: must be within -5000..5000, found -40000"},
        // JSON has no infinity; a number too big for a double is no JSON either.
        Broken{"OverflowingNumber", cityLevel("[-150, -200]", "[-150, 1e400]"), 0, "not valid JSON"},
        Broken{"RadiusRange", cityLevel("[0, -200, 30]", "[0, -200, -3]"), 0,
               "route[1][2]: must be within 0..500, found -3"},
        Broken{"RouteTooShort", cityLevel("[[0, 10], [0, -200, 30], [-150, -200]]", "[[0, 10]]"), 0,
               "route: needs at least 2 points, found 1"},
        Broken{"TooManyCorners", cityLevel("[[0, 10], [0, -200, 30], [-150, -200]]", many("[0, 0]", 65)), 0,
               "route: may hold at most 64 entries, found 65"},
        Broken{"TooManyCoinBoxes", cityLevel("[[90, -2]]", many("[90, -2]", 65)), 0,
               "coinBoxes: may hold at most 64 entries, found 65"},
        Broken{"TooManyActors", cityLevel("\"roadActors\": [", "\"roadActors\": [{}, {}, {}, {}, {}, {}, {}, {}, "), 0,
               "roadActors: may hold at most 8 entries, found 9"},
        Broken{"SideRange", cityLevel("[90, -2]", "[90, -300]"), 0,
               "coinBoxes[0][1]: must be within -200..200 metres of the route"},
        Broken{"ColourShape", cityLevel("#A03020", "red"), 0, "roadActors[0].colour: must be a colour \"#RRGGBB\""},
        Broken{"SpeedRange", cityLevel("\"speed\": 6", "\"speed\": -1"), 0,
               "roadActors[0].speed: must be within 0..40, found -1"},
        Broken{"PatchSize", cityLevel("[20, 20]", "[20, 0]"), 0, "water[0].size[1]: must be within 1..500, found 0"},
        Broken{"TooManyStops", cityLevel("[[0, -100]]", many("[0, -100]", 9)), 0,
               "roadActors[0].stops: may hold at most 8 entries, found 9"},
        Broken{"ModeOfTheOtherFolder", cityLevel("\"roadWidth\"", "\"mode\": \"offroad\", \"roadWidth\""), 0,
               "mode: is \"offroad\" but the level is read as city"},
        Broken{"ModeUnknown", cityLevel("\"roadWidth\"", "\"mode\": \"boat\", \"roadWidth\""), 0,
               "mode: must be one of city, offroad, found \"boat\""},
        Broken{"ClockTooShort", cityLevel("\"roadWidth\"", "\"clock\": 5, \"roadWidth\""), 0,
               "clock: must be within 30..3600, found 5"},
        Broken{"OneBay", cityLevel("[120, 300]", "[120]"), 0,
               "bays: city levels list 2 bays (single-stop) or 3 (two-stop), found 1"},
        Broken{"OffroadBays", cityLevel("suburb", "hills"), 1, "bays: off-road levels list 1 bay, found 2"},
        Broken{"BaysOutOfOrder", cityLevel("[120, 300]", "[300, 120]"), 0,
               "bays[1]: must lie further along the route than the bay before"},
        Broken{"TooFewPassengers", cityLevel("[[6, -3], [6, 0], [6, 3]]", "[[6, -3], [6, 0]]"), 0,
               "passengers: city levels list 3 waiting places, found 2"},
        Broken{"BayPastTheEnd", cityLevel("[120, 300]", "[120, 900]"), 0,
               "bays[1]: 900 m is past the end of the route (347 m)"},
        Broken{"BridgeWithASide",
               cityLevel("\"roadWidth\"",
                         "\"bridges\": [{\"at\": 80, \"side\": 3, \"size\": [60, 20]}], \"roadWidth\""),
               0, "bridges[0].side: a bridge carries the route: give no side"},
        Broken{"BridgeOverADitch",
               cityLevel("\"roadWidth\"", "\"bridges\": [{\"at\": 80, \"size\": [12, 20]}], \"roadWidth\""), 0,
               "bridges[0].size[0]: the river must reach past the bridge each side: at least 18 m"},
        Broken{"BackInWhere", cityLevel("\"roadWidth\"", "\"backIn\": \"up\", \"roadWidth\""), 0,
               "backIn: must be one of left, right, found \"up\""},
        Broken{"BackInWithASide", cityLevel("[120, 300]", "[120, [300, 2]], \"backIn\": \"left\""), 0,
               "bays[1]: a bay backed into leaves the route square: give no side"},
        Broken{"BackInAtTheEnd", cityLevel("[120, 300]", "[120, 340], \"backIn\": \"left\""), 0,
               "bays[1]: a bay backed into needs 26 m of route past it to pull up; the route ends 7 m past"},
        Broken{"RoundaboutAtAnEnd", cityLevel("[-150, -200]]", "{\"roundabout\": [-150, -200], \"radius\": 16}]"), 0,
               "route[2]: a roundabout needs a route point before it and one after it"},
        Broken{"RoundaboutTooSmall", cityLevel("[0, -200, 30]", "{\"roundabout\": [0, -200], \"radius\": 8}"), 0,
               "route[1].radius: must be within 14..40, found 8"},
        Broken{"RoundaboutCrowded",
               cityLevel("[0, -200, 30], [-150, -200]", "{\"roundabout\": [0, -200], \"radius\": 16}, [-40, -200]"), 0,
               "route[1].roundabout: lies 40 m from route[2]; a ring of radius 16 needs 54 m"},
        Broken{"RoundaboutField", cityLevel("[0, -200, 30]", "{\"roundabout\": [0, -200], \"r\": 16}"), 0,
               "route[1].r: unknown field"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// Works through the unchanged city level and compares derived positions with values that can be
// computed by hand from its JSON.
TEST(LevelSource, DerivesPlacesAlongTheRoute) {
  const Level level = LevelLibrary::parse(cityLevel(), "test.json", 0);
  ASSERT_TRUE(level.ok()) << level.error;
  EXPECT_EQ(level.plan, LevelRules::Plan::SingleStop);
  // The bus stands 10 m along, facing down the first leg (-Z).
  EXPECT_NEAR(level.busStart.position.z, 0.0f, 1e-3f);
  // Heading 0 faces -Z and -90 faces -X; the headings expected below use the same convention.
  EXPECT_NEAR(level.busStart.heading, 0.0f, 1e-3f);
  // The driver waits 12 m to the bus's right, facing its entry point
  // beside the door, 1.4 m out from its right side and 4.3 m ahead.
  EXPECT_NEAR(level.driverStart.position.x, 12.0f, 1e-3f);
  // 2.65 is half of a 2.5 m wide bus, 1.25 m, plus the 1.4 m. The bus stands at z = 0 facing -Z,
  // so 4.3 m ahead is z = -4.3.
  EXPECT_NEAR(level.entryPoint.x, 2.65f, 1e-3f);
  EXPECT_NEAR(level.entryPoint.z, -4.3f, 1e-3f);
  // From x = 12 the entry point is 9.35 m to the west and 4.3 m to the north. The driver therefore
  // faces west, -90, turned about 24.7 degrees towards north, which gives roughly -65.3.
  EXPECT_NEAR(level.driverStart.heading, -90.0f + glm::degrees(std::atan2(4.3f, 12.0f - 2.65f)), 1e-2f);
  // The route starts at z = 10 and runs towards -Z, so the first bay, 120 m along, is at z = -110.
  ASSERT_EQ(level.bays.size(), 2u);
  EXPECT_NEAR(level.bays[0].position.z, -110.0f, 1e-3f);
  // Past the rounded corner the road heads west (-X): heading -90.
  EXPECT_NEAR(level.bays[1].heading, -90.0f, 1e-3f);
  // Everyone boards at the first bay in a single-stop level.
  ASSERT_EQ(level.passengers.size(), 3u);
  // The first number of each passenger pair is the offset to the side of the route. On the first
  // leg, where x = 0, a side of 6 puts all three at x = 6.
  for (const Level::Pose& p : level.passengers) EXPECT_NEAR(p.position.x, 6.0f, 1e-3f);
  EXPECT_EQ(level.arrows.size(), 2u);
  EXPECT_FALSE(level.arrows[0].empty());
  ASSERT_EQ(level.roadActors.size(), 1u);
  EXPECT_FALSE(level.roadActors[0].waypoints.empty());
  // A stop where the loop crosses the route, both ways, and the listed one.
  const auto& stops = level.roadActors[0].stoppingPoints;
  // The size is asserted before the stops are indexed, since a shorter list would be read past its
  // end.
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_NEAR(stops[0].pose.position.x, 0.0f, 0.6f);
  EXPECT_NEAR(stops[1].pose.position.x, 0.0f, 0.6f);
  // The loop crosses the first leg on its sides at z = -100 and z = -140, hence 40 m between the
  // first two stops. The absolute value leaves open which of them comes first.
  EXPECT_NEAR(std::fabs(stops[0].pose.position.z - stops[1].pose.position.z), 40.0f, 1.0f);
  EXPECT_FALSE(level.buildings.empty());
  EXPECT_TRUE(LevelCheck::problems(level, {2.5f, 2.6f, 11.0f}).empty());
}

// A last bay backed into: the route pulls up past the yard's mouth, turns
// back on itself and backs round into the bay, which faces out of the yard.
TEST(LevelSource, ABayBackedIntoIsReachedByReversingIntoAYard) {
  // Keeps the bay distances as they are and adds only the side, so the differences from the plain
  // level come from backing in.
  const Level level = LevelLibrary::parse(cityLevel("[120, 300]", "[120, 300], \"backIn\": \"right\""), "t.json", 0);
  ASSERT_TRUE(level.ok()) << level.error;
  ASSERT_TRUE(level.backIn());
  // The road heads west (-X) at the mouth, 300 m along: the yard is to its
  // right (north, -Z) and the bus stands in it facing south, out of it.
  const RouteLine& route = level.route;
  // A metre before reverseFrom the line still heads west; a metre after it, the same line runs
  // back east.
  EXPECT_NEAR(route.headingAt(level.reverseFrom - 1.0f), -90.0f, 0.5f);
  // The remainder folds whole turns away, so -270 counts as 90 as well.
  EXPECT_NEAR(std::fabs(std::remainder(route.headingAt(level.reverseFrom + 1.0f) - 90.0f, 360.0f)), 0.0f, 0.5f);
  const Level::Pose& bay = level.bays.back();
  EXPECT_NEAR(std::remainder(bay.heading - 180.0f, 360.0f), 0.0f, 0.5f);
  // The route ends in the bay itself, so the last bay's distance becomes the full route length
  // instead of the 300 m given in the JSON.
  EXPECT_NEAR(glm::distance(bay.position, route.points().back()), 0.0f, 1e-3f);
  EXPECT_NEAR(level.bayDistances.back(), route.length(), 1e-3f);
  // The bus pulls up 26 m past the mouth before it reverses, so stepping back 26 m from
  // reverseFrom finds the mouth again.
  const glm::vec3 mouth = route.pointAt(level.reverseFrom - 26.0f);
  EXPECT_NEAR(bay.position.x, mouth.x, 0.1f);
  // North is -Z, so a smaller z means deeper into the yard.
  EXPECT_LT(bay.position.z, mouth.z - 20.0f);
  // The bay lies in the yard, the warehouse behind it, and the road runs on
  // past the stop.
  EXPECT_LT(std::fabs(bay.position.z - level.yard.pose.position.z), level.yard.size.x * 0.5f);
  // The bay faces south, so its rear edge is half its length further north; the building's centre
  // must lie beyond that edge.
  EXPECT_LT(level.buildings.back().pose.position.z, bay.position.z - Level::kBaySize.y * 0.5f);
  EXPECT_NEAR(level.roads.front().points().front().x, route.pointAt(level.reverseFrom).x, 1e-3f);
  // Comparing with an empty vector, where empty() would also do, makes a failure print the
  // problems themselves.
  EXPECT_EQ(LevelCheck::problems(level, {2.5f, 2.6f, 12.6f}), std::vector<std::string>{});
}

// A bridge: a deck on the route over a river that fails the level beside
// it but not under it.
TEST(LevelSource, ABridgeCarriesTheRouteOverARiver) {
  // The bridge is given as 60 m of river across the route and 20 m along it, centred 80 m from the
  // start.
  const Level level =
      LevelLibrary::parse(cityLevel("\"roadWidth\"", "\"bridges\": [{\"at\": 80, \"size\": [60, 20]}], \"roadWidth\""),
                          "t.json", 0);
  ASSERT_TRUE(level.ok()) << level.error;
  ASSERT_EQ(level.bridges.size(), 1u);
  const Level::Area& deck = level.bridges[0];
  // 80 m along from z = 10 is z = -70.
  EXPECT_NEAR(deck.pose.position.z, -70.0f, 1e-3f);
  // The deck is as wide as the 10 m road and, at 30 m, longer than the 20 m of river under it.
  EXPECT_EQ(deck.size, glm::vec3(10.0f, 0.5f, 30.0f));
  ASSERT_EQ(level.fords.size(), 1u);
  // The ford covers the part of the river under the bridge: 13 m across, 1.5 m more than the road
  // on each side.
  EXPECT_EQ(level.fords[0].size, glm::vec3(13.0f, 2.0f, 20.0f));
  ASSERT_EQ(level.water.size(), 3u);  // the pond, and the river either side
  for (std::size_t i = 1; i < 3; ++i) {
    // Taking the 13 m ford out of the 60 m river leaves 47 m, or 23.5 m for each side. Each piece
    // starts 6.5 m from the route, so its centre is half of 23.5 further out, at 18.25 m.
    EXPECT_NEAR(std::fabs(level.water[i].pose.position.x), 6.5f + 11.75f, 1e-3f);
    EXPECT_NEAR(level.water[i].size.x, 23.5f, 1e-3f);
  }
  // The loop compares distances without their sign, so it would also accept both pieces on the
  // same bank.
  EXPECT_NE(level.water[1].pose.position.x, level.water[2].pose.position.x);
  EXPECT_EQ(LevelCheck::problems(level, {2.5f, 2.6f, 12.6f}), std::vector<std::string>{});
  // On the corner the deck would have to bend.
  const Level bent =
      LevelLibrary::parse(cityLevel("\"roadWidth\"", "\"bridges\": [{\"at\": 210, \"size\": [60, 20]}], \"roadWidth\""),
                          "t.json", 0);
  // The bend is no parse error: the level loads, and only LevelCheck objects to it.
  ASSERT_TRUE(bent.ok()) << bent.error;
  // The arc runs from 180 m to 227 m along the route, so a 30 m deck centred at 210 m lies wholly
  // on it. 30 m of arc at radius 30 turns about one radian, close to the 56 degrees reported.
  EXPECT_EQ(LevelCheck::problems(bent, {2.5f, 2.6f, 12.6f}).front(),
            "bridges[0]: the road turns 56 degrees on the bridge; its deck is straight");
}

// Scenery may vary with the seed but must not vary between loads of the same text. Positions are
// compared exactly, without a tolerance.
TEST(LevelSource, TheSameSourceGivesTheSameScenery) {
  const Level a = LevelLibrary::parse(cityLevel(), "test.json", 0);
  const Level b = LevelLibrary::parse(cityLevel(), "test.json", 0);
  ASSERT_EQ(a.buildings.size(), b.buildings.size());
  for (std::size_t i = 0; i < a.buildings.size(); ++i)
    EXPECT_EQ(a.buildings[i].pose.position, b.buildings[i].pose.position);
  // Only the seed is added here, so the moved building is due to it alone.
  const Level other = LevelLibrary::parse(cityLevel("\"roadWidth\"", "\"seed\": 9, \"roadWidth\""), "test.json", 0);
  EXPECT_NE(other.buildings.front().pose.position, a.buildings.front().pose.position);
}

TEST(LevelSource, MissingFileIsReportedNotFatal) {
  const Level level = LevelLibrary::load("/nonexistent/levels/city/07.json", 0);
  EXPECT_EQ(level.error, "/nonexistent/levels/city/07.json: cannot be read (missing or not a file)");
}

// A level file that never ends, or is no file, is refused before it is read.
TEST(LevelSource, OnlyARegularFileUpToTheCapIsRead) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sd-level-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.json");
  // Opening a pipe that has no writer would block, so load has to look at the file type before it
  // opens the path.
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  // The expected error speaks of a device, so the type checked is that of the link's target.
  // Reading it would never reach an end.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  // One byte over the cap of 262144. The temporary stream is closed at the end of the statement,
  // so the file is complete before it is loaded.
  std::ofstream(dir / "big.json") << std::string(256 * 1024 + 1, ' ');
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"folder.json", ": cannot be read (it is a folder)"},
      {"fifo.json", ": cannot be read (it is a pipe, not a file)"},
      {"zero.json", ": cannot be read (it is a device, not a file)"},
      {"big.json", ": is more than the 262144 bytes a level may be"},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    EXPECT_EQ(LevelLibrary::load(path, 0).error, path + c.error);
    EXPECT_EQ(LevelLibrary::problem(path, 0), path + c.error);
  }
  // This removes the link to the device, not the device.
  std::filesystem::remove_all(dir);
}

// The levels not being played are only checked, not derived: the check
// names the same problem a full load would.
TEST(LevelSource, CheckingWithoutDerivingReportsWhatLoadingDoes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sd-level-problem-" + std::to_string(::getpid()) + ".json");
  // One text that passes, one that is not JSON and one with a value out of range, so agreement is
  // checked for success and for both sorts of failure.
  const std::string cases[] = {cityLevel(), "{ \"bays\": ", cityLevel("\"roadWidth\": 10", "\"roadWidth\": -3")};
  for (const std::string& text : cases) {
    // Truncating drops the previous case's text, and the temporary stream closes at the semicolon,
    // before the file is read back.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(LevelLibrary::problem(file.string(), 0), LevelLibrary::load(file.string(), 0).error) << text;
  }
  // The file still holds the last case, the negative road width. Without this check the loop would
  // also pass if both calls returned an empty string each time.
  EXPECT_NE(LevelLibrary::problem(file.string(), 0), "");
  std::filesystem::remove(file);
  EXPECT_EQ(LevelLibrary::problem(file.string(), 0), file.string() + ": cannot be read (missing or not a file)");
  // An empty string means no problem, shown here on a level from the data folder.
  EXPECT_EQ(LevelLibrary::problem(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(1, 14), 1), "");
}

TEST(LevelSource, PathsNameModeAndTwoDigitLevel) {
  // The mode picks the folder and the number is padded with a zero, so level 1 becomes 01.json.
  EXPECT_EQ(LevelLibrary::relativePath(0, 1), "levels/city/01.json");
  EXPECT_EQ(LevelLibrary::relativePath(1, 14), "levels/offroad/14.json");
}

// The single-stop city levels are the ones whose files list two bays.
TEST(LevelSource, ShippedCityLevelsKeepTheSingleStopList) {
  std::vector<int> single;
  for (int index = 0; index < LevelRules::kLevelsPerMode; ++index) {
    const Level level =
        LevelLibrary::load(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(0, index), 0);
    // Stops at the first level that fails to load, as its plan would mean nothing.
    ASSERT_TRUE(level.ok()) << level.error;
    if (level.plan == LevelRules::Plan::SingleStop) single.push_back(index);
  }
  // These are indices counted from 0, the same numbers the file names carry. Changing a shipped
  // level from two bays to three, or back, means changing this list.
  EXPECT_EQ(single, (std::vector<int>{0, 3, 4, 6, 8, 9, 12, 14}));
}
}  // namespace

namespace {
// Off-road ground rises into hills away from the track and stays level on
// it and at its places; the scenery stands on it.
TEST(LevelSource, OffroadTerrainIsLevelOnTheTrackAndHillyAway) {
  // The route is about 683 m long once its corner of radius 40 is rounded, so the bay at 650 m
  // still lies on it.
  const Level level = LevelLibrary::parse(R"({
    "name": "Test Track", "district": "hills", "theme": {"time": "dawn", "weather": "fog"},
    "route": [[0, 0], [0, -400, 40], [-300, -400]],
    "bays": [650],
    "water": [{"at": 100, "side": -25, "size": [16, 16]}]
  })",
                                          "offroad/01.json", 1);
  ASSERT_TRUE(level.ok()) << level.error;
  ASSERT_FALSE(level.terrain.empty());
  // Samples the track every 10 m and expects exactly 0, not a value close to it.
  for (float s = 0.0f; s < level.route.length(); s += 10.0f)
    EXPECT_EQ(level.terrain.at(level.route.pointAt(s)), 0.0f) << s;
  // The pond's centre is 25 m to the side of the track, so the ground has to be levelled there
  // separately from the track.
  EXPECT_EQ(level.terrain.at(level.water[0].pose.position), 0.0f);
  EXPECT_EQ(level.terrain.at(level.bays[0].position), 0.0f);
  float highest = 0.0f;
  for (const float h : level.terrain.heights) highest = std::max(highest, h);
  // Without this check, ground that is flat everywhere would pass the tests above.
  EXPECT_GT(highest, 5.0f);
  ASSERT_FALSE(level.rocks.empty());
  // Rocks take their height from the same terrain lookup, so they neither float nor sink on a
  // slope.
  for (const Level::Prop& r : level.rocks) EXPECT_FLOAT_EQ(r.position.y, level.terrain.at(r.position));
  // The city stands on flat ground.
  EXPECT_TRUE(LevelLibrary::parse(cityLevel(), "city/00.json", 0).terrain.empty());
}
}  // namespace
