/*
 * Checks that a faulty level is reported by field and reason, and that the command around the
 * check gives the right text and exit code. The table-driven tests parse a level with no problems,
 * spoil one thing in the parsed result and compare the first problem found. The roundabout and
 * back-in tests do the same on levels with those features. The run tests write level files to a
 * temporary folder, or use the shipped ones, and read the summary lines, the problem lines and the
 * code: 0 for no problems, 1 for problems, 2 for a usage error.
 */
#include "levels/LevelCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "levels/LevelLibrary.h"

namespace {
// x is the bus's width and z its length, as the roundabout's problem text prints them; the figures
// expected below depend on both.
constexpr glm::vec3 kBus{2.5f, 2.6f, 11.0f};

// A clean two-stop level; each case below moves one thing somewhere wrong.
Level cleanLevel() {
  // The route runs along x = 0 towards -Z and turns with a 25 m radius at z = -300, so the corner
  // takes up about 285 m to 324 m. Distances count from z = 10: the bay at 100 lies at z = -90.
  // The bays at 100 and 200 are on the first straight and the one at 400 on the second. A positive
  // side is towards +x there, so the coin box stands at x = 2.
  return LevelLibrary::parse(R"({
    "name": "Check Street", "district": "downtown", "theme": {"time": "dusk", "weather": "rain"},
    "route": [[0, 10], [0, -300, 25], [-200, -300]],
    "bays": [100, 200, 400],
    "passengers": [[6, -3], [6, 3], [6, 0]],
    "checkpoints": [50], "coinBoxes": [[150, 2]], "checkposts": [250],
    "water": [{"at": 60, "side": 30, "size": [16, 16]}],
    "failureZones": [{"at": 120, "side": -20, "size": [8, 8]}],
    "roadActors": [{"loop": [[-30, -150], [30, -150], [30, -180], [-30, -180]], "stops": [[0, -150]]}]
  })",
                             "city/05.json", 0);
}

struct Case {
  const char* name;
  // Changes the level after it is parsed, so the parser has no chance to refuse the value first.
  // It must leave the expected problem at the front of the list.
  std::function<void(Level&)> spoil;
  std::string problem;
};
// Without this, GoogleTest would print a failing case as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LevelCheckProblems : public testing::TestWithParam<Case> {};

TEST_P(LevelCheckProblems, AreNamedByFieldAndReason) {
  Level level = cleanLevel();
  ASSERT_TRUE(level.ok()) << level.error;
  // The unspoilt level must have no problems, or the one found afterwards could not be put down to
  // the case.
  ASSERT_EQ(LevelCheck::problems(level, kBus), std::vector<std::string>{});
  GetParam().spoil(level);
  const std::vector<std::string> found = LevelCheck::problems(level, kBus);
  // Stops the test here on an empty list, since front() below needs an element. A spoilt level may
  // have further problems; only the first is compared.
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), GetParam().problem);
}

// The figures in the texts follow from the clean level: a 4.0 m road leaves a 2.5 m bus 0.75 m
// each side; the coin box at 2 m moved by 9 is 11.0 m off; a stop at z = -165 is midway between
// the loop's sides at -150 and -180, so 15.0 m from both. Indices of buildings, rocks and trees
// come from a fresh clean level because the parser may add its own, and they hold only while it
// adds the same number each time.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheckProblems,
    testing::Values(
        Case{"NarrowRoad", [](Level& l) { l.roadWidth = 4.0f; },
             "roadWidth: 4.0 m leaves the 2.5 m bus less than a metre each side"},
        Case{"BayOffTheRoute", [](Level& l) { l.bays[1].position.x += 8.0f; },
             "bays[1]: is 8.0 m off the route; the bus would leave the road to reach it"},
        Case{"BayOnACorner",
             [](Level& l) {
               // Distance and position move together, so the bay stays on the route and only the
               // bend is wrong. 36 degrees of a 25 m radius is about 16 m of road.
               l.bayDistances[2] = 305.0f;
               l.bays[2].position = l.route.pointAt(305.0f);
             },
             "bays[2]: the road turns 36 degrees along the bay; the bus cannot stand straight in it"},
        Case{"CheckpointOff", [](Level& l) { l.checkpoints[0].position.x += 3.0f; },
             "checkpoints[0]: is 3.0 m off the route"},
        Case{"CheckpostInABay", [](Level& l) { l.checkposts[0].position = l.bays[1].position + glm::vec3(0, 0, 4); },
             "checkposts[0]: stands in bay 1: keep it a bus length away"},
        Case{"CoinBoxOff", [](Level& l) { l.coinBoxes[0].x += 9.0f; },
             "coinBoxes[0]: is 11.0 m off the route, beyond the road's edge"},
        Case{"WaterOnTheRoute", [](Level& l) { l.water[0].pose.position.x = 0.0f; },
             "water[0]: lies on the route: the bus could not pass"},
        Case{"FailureZoneFarAway", [](Level& l) { l.failureZones[0].pose.position.x = -900.0f; },
             "failureZones[0]: is more than 120 m from the route, beside nothing"},
        Case{"BuildingOnTheRoute",
             [](Level& l) {
               l.buildings.push_back({{{0.0f, 0.0f, -50.0f}, 0.0f}, glm::vec3(8.0f), glm::vec3(0.5f)});
             },
             "buildings[" + std::to_string(cleanLevel().buildings.size()) + "]: stands on the route"},
        Case{"RockOnASideRoad",
             [](Level& l) {
               // This spot is on the loop's side at z = -180, 20 m from the route. The level's
               // text lists no roads, so roads[0] comes from the parser.
               l.rocks.push_back({{-20.0f, 0.0f, -180.0f}, 1.0f});
             },
             "rocks[" + std::to_string(cleanLevel().rocks.size()) + "]: stands on the road roads[0]"},
        Case{"LoopNotClosed", [](Level& l) { l.roadActors[0].waypoints.back() += glm::vec3(0.0f, 0.0f, 40.0f); },
             "roadActors[0].loop: is not closed: 28 m from its last waypoint to its first"},
        Case{"LoopAlongTheRoute",
             [](Level& l) {
               l.roadActors[0].waypoints = {{0.0f, 0.0f, -120.0f},  {0.0f, 0.0f, -160.0f},  {0.0f, 0.0f, -200.0f},
                                            {10.0f, 0.0f, -200.0f}, {20.0f, 0.0f, -200.0f}, {20.0f, 0.0f, -160.0f},
                                            {20.0f, 0.0f, -130.0f}, {10.0f, 0.0f, -120.0f}};
               // The stop moves onto the new loop's stretch along x = 0, so that it does not count
               // as a stop off the loop.
               l.roadActors[0].stoppingPoints[0].pose.position = {0.0f, 0.0f, -150.0f};
             },
             "roadActors[0].loop: runs along the route for 87 m; a road actor should cross it"},
        Case{"ActorThatMeetsNothing", [](Level& l) { l.roadActors[0].stoppingPoints.clear(); },
             "roadActors[0]: never crosses the route and lists no stop: it would wait for nothing"},
        Case{"StopOffTheLoop", [](Level& l) { l.roadActors[0].stoppingPoints[0].pose.position.z = -165.0f; },
             "roadActors[0].stops[0]: is 15.0 m off the actor's loop"},
        Case{"BuildingOnTheWalkToTheDoor",
             [](Level& l) {
               l.buildings.push_back(
                   {{glm::mix(l.driverStart.position, l.entryPoint, 0.5f), 30.0f}, glm::vec3(2.0f), glm::vec3(0.5f)});
             },
             "driver: the soldier's straight walk to the bus's door crosses buildings[" +
                 std::to_string(cleanLevel().buildings.size()) + "]"},
        Case{"TreeOnTheWalk",
             [](Level& l) {
               l.trees.push_back({glm::mix(l.driverStart.position, l.entryPoint, 0.2f), 1.0f});
             },
             "driver: the soldier's straight walk to the bus's door crosses trees[" +
                 std::to_string(cleanLevel().trees.size()) + "]"},
        Case{"PondOnTheWalk",
             [](Level& l) {
               // The pond is cut from 16 m to 3 m as it moves, so that it covers the walk without
               // lying on the route, which is a different problem.
               l.water[0].pose.position = glm::mix(l.driverStart.position, l.entryPoint, 0.3f);
               l.water[0].size = {3.0f, 2.0f, 3.0f};
             },
             "driver: the soldier's straight walk to the bus's door crosses water[0]"},
        Case{"StartOnTheBussFarSide",
             [](Level& l) {
               const glm::vec3 bus = l.busStart.position;
               // Takes the door's offset from the bus, turns it round and doubles it, leaving the
               // height alone, so the straight line to the door passes through the bus's own
               // position.
               l.driverStart.position = bus + (bus - l.entryPoint) * glm::vec3(1.0f, 0.0f, 1.0f) * 2.0f;
             },
             "driver: the soldier's straight walk to the bus's door crosses the bus"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A roundabout's ring holds the largest bus, nothing stands on its island,
// and the route round it turns no tighter than a bus can.
TEST(LevelCheckRoundabout, TheRingFitsTheBusAndStaysClear) {
  const Level level = LevelLibrary::parse(R"({
    "name": "Ring Road", "district": "suburb", "theme": {"time": "noon", "weather": "clear"},
    "route": [[0, 10], {"roundabout": [0, -200], "radius": 16}, [-200, -200]],
    "bays": [100, 330], "passengers": [[6, -3], [6, 3], [6, 0]]
  })",
                                          "city/05.json", 0);
  ASSERT_TRUE(level.ok()) << level.error;
  ASSERT_EQ(level.roundabouts.size(), 1u);
  EXPECT_EQ(LevelCheck::problems(level, kBus), std::vector<std::string>{});

  Level narrow = level;
  // The ring is 2 × (16 + 3) = 38.0 m across. A 3.0 x 13.0 m bus centred on the 16 m circle has
  // its outer corners at the root of 17.5² + 6.5², or 18.7 m, only 0.3 m inside the edge. The road
  // still leaves 1.5 m each side, so the road width is not reported as well.
  narrow.roadWidth = 6.0f;
  EXPECT_EQ(LevelCheck::problems(narrow, {3.0f, 2.6f, 13.0f}),
            std::vector<std::string>{"route[1]: the 3.0 x 13.0 m bus sweeps 18.7 m from the centre of a ring 38.0 m "
                                     "across; make the ring wider"});
  Level built = level;
  built.trees.push_back({{3.0f, 0.0f, -200.0f}, 1.0f});
  EXPECT_EQ(LevelCheck::problems(built, kBus).back(),
            "trees[" + std::to_string(level.trees.size()) + "]: stands on the roundabout at route[1]");
  Level tight = level;
  // Only the route is replaced; the bays and the rest keep the places the old one gave them and
  // may raise problems of their own, so the last problem is compared, not the first.
  tight.route = RouteLine({{{0.0f, 10.0f}, 0.0f}, {{0.0f, -200.0f}, 6.0f}, {{-200.0f, -200.0f}, 0.0f}});
  EXPECT_EQ(LevelCheck::problems(tight, kBus).back(),
            "route[1]: the route round it turns on a 6.0 m radius; no bus turns tighter than 13 m");
}

// A bay backed into needs a straight road past the yard's mouth to pull up
// on, and a clear yard to turn in.
TEST(LevelCheckBackIn, TheApproachIsStraightAndTheYardClear) {
  const auto backedInto = [](const std::string& bays) {
    std::string text = R"({
      "name": "Yard Lane", "district": "dock", "theme": {"time": "noon", "weather": "clear"},
      "route": [[0, 10], [0, -300, 25], [-200, -300]], "bays": BAYS, "backIn": "left",
      "passengers": [[6, -3], [6, 3], [6, 0]], "water": [{"at": 60, "side": 30, "size": [16, 16]}]
    })";
    // The search is case-sensitive, so it passes over the "bays" key and finds the placeholder,
    // whose length is the 4.
    text.replace(text.find("BAYS"), 4, bays);
    return LevelLibrary::parse(text, "city/05.json", 0);
  };
  Level level = backedInto("[100, 200, 400]");
  ASSERT_TRUE(level.ok()) << level.error;
  ASSERT_EQ(LevelCheck::problems(level, kBus), std::vector<std::string>{});
  level.roads.push_back(RouteLine::through({level.yard.pose.position, level.yard.pose.position + glm::vec3(80, 0, 0)}));
  EXPECT_EQ(LevelCheck::problems(level, kBus).front(),
            "roads[" + std::to_string(level.roads.size() - 1) + "]: runs through the yard of the bay backed into");
  // The road goes before the next case, or its problem would still be in the list.
  level.roads.pop_back();
  const std::size_t building = level.buildings.size();
  level.buildings.push_back({level.yard.pose, glm::vec3(6.0f), glm::vec3(0.5f)});
  EXPECT_EQ(LevelCheck::problems(level, kBus).front(),
            "buildings[" + std::to_string(building) + "]: stands in the yard of the bay backed into");
  // The building is still in the yard, so this also shows that the water is named ahead of it.
  level.water[0].pose = level.yard.pose;
  EXPECT_EQ(LevelCheck::problems(level, kBus).front(),
            "water[0]: lies in the yard of the bay backed into: the bus needs it to turn");

  // The corner begins at about 285 m, 15 m past this bay. The parser accepts the level; the bend
  // is found by the check alone. 25 degrees of a 25 m radius is about 11 m of the curve.
  const Level bent = backedInto("[100, 200, 270]");
  ASSERT_TRUE(bent.ok()) << bent.error;
  EXPECT_EQ(
      LevelCheck::problems(bent, kBus).front(),
      "bays[2]: the road turns 25 degrees past the yard's mouth; the bus needs it straight to pull up and back in");
}

int run(const std::vector<std::string>& files, std::string* out, std::string* err) {
  std::ostringstream o, e;
  const int code = LevelCheck::run(files, std::string(SD_SOURCE_DIR) + "/data", kBus, o, e);
  *out = o.str();
  *err = e.str();
  return code;
}

// Every shipped level loads and passes every check.
TEST(LevelCheckRun, ShippedLevelsAreClean) {
  std::string out, err;
  // An empty list of files stands for all the shipped levels. The 513 s looked for below is level
  // 0's 8:50 on a clock of 58 s minutes.
  EXPECT_EQ(run({}, &out, &err), 0) << out;
  EXPECT_NE(out.find("city 00  route "), std::string::npos);
  EXPECT_NE(out.find("off-road 14  route "), std::string::npos);
  EXPECT_NE(out.find("clock 513 s  ok"), std::string::npos);
}

TEST(LevelCheckRun, ProblemsExitOneAndUsageErrorsTwo) {
  // The folder must be called city, since the mode and the level number are read from the path.
  // The process id keeps test runs at the same time out of each other's files.
  const std::string dir = testing::TempDir() + "/check-levels-" + std::to_string(::getpid()) + "/city";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/03.json") << "{}";
  std::string out, err;
  // An empty object is a level with a problem, not a usage error. The clock comes from the file's
  // number: level 3 starts at 3:10, which is 3 × 58 + 9 = 183 s.
  EXPECT_EQ(run({dir + "/03.json"}, &out, &err), 1);
  EXPECT_EQ(out, "city 03  route 0 m  clock 183 s  1 problem\n" + dir + "/03.json: name: is missing\n");
  EXPECT_EQ(run({"notes.json"}, &out, &err), 2);
  EXPECT_NE(err.find("notes.json: expected a level file named levels/city/NN.json"), std::string::npos);
}

// A level of the player's own, by any name, gives its mode and clock.
TEST(LevelCheckRun, AFileOfAnyNameThatGivesItsModeIsChecked) {
  const std::string dir = testing::TempDir() + "/check-levels-custom-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string level = R"({"mode": "city", "name": "Mine", "district": "suburb",
    "theme": {"time": "noon", "weather": "clear"}, "clock": 183,
    "route": [[0, 10], [0, -300, 25], [-200, -300]], "bays": [100, 200],
    "passengers": [[6, -3], [6, 3], [6, 0]]})";
  std::ofstream(dir + "/my street.json") << level;
  std::string noClock = level;
  // 13 is the length of the text taken out, its comma included, so the JSON stays valid.
  noClock.replace(noClock.find(R"("clock": 183,)"), 13, "");
  std::ofstream(dir + "/plain.json") << noClock;
  std::string wrongMode = level;
  wrongMode.replace(wrongMode.find("\"city\""), 6, "\"offroad\"");
  std::ofstream(dir + "/wrong.json") << wrongMode;
  std::string out, err;
  EXPECT_EQ(run({dir + "/my street.json", dir + "/plain.json"}, &out, &err), 0) << err;
  // The two straights less the corner, 310 + 200 - 2 × 25, and its arc of about 39 m make 499 m. A
  // file that gives no clock gets 300 s.
  EXPECT_EQ(out, "my street  route 499 m  clock 183 s  ok\nplain  route 499 m  clock 300 s  ok\n");
  EXPECT_EQ(run({dir + "/wrong.json"}, &out, &err), 1);
  EXPECT_NE(out.find("wrong.json: district: must be one of hills"), std::string::npos) << out;
  // The same empty object as in city/03.json above, but here neither path nor content gives a
  // mode, so it is a usage error.
  std::ofstream(dir + "/nomode.json") << "{}";
  EXPECT_EQ(run({dir + "/nomode.json"}, &out, &err), 2);
  EXPECT_NE(err.find("or one that gives its \"mode\""), std::string::npos) << err;
}

// A level refused for a place out of range still reports its route's length:
// the one its problem line gives.
TEST(LevelCheckRun, APlaceOutOfRangeKeepsTheRoutesLengthOnTheSummary) {
  const std::string dir = testing::TempDir() + "/check-levels-range-" + std::to_string(::getpid()) + "/city";
  std::filesystem::create_directories(dir);
  std::ifstream in(std::string(SD_SOURCE_DIR) + "/data/levels/city/00.json");
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::pair<std::string, std::string> edits[] = {{"\"bays\": [525, 1224]", "\"bays\": [525, 5000]"},
                                                       {"\"checkposts\": [574]", "\"checkposts\": [9000]"}};
  for (const auto& [from, to] : edits) {
    std::string edited = source;
    const auto at = edited.find(from);
    // The edits match the shipped file's exact text; if that level's bays or checkposts change,
    // this stops the test until the edits are brought into line.
    ASSERT_NE(at, std::string::npos) << from;
    edited.replace(at, from.size(), to);
    // The unnamed stream closes at the end of the statement, so the text is on disk before run()
    // reads it.
    std::ofstream(dir + "/00.json") << edited;
    std::string out, err;
    EXPECT_EQ(run({dir + "/00.json"}, &out, &err), 1);
    const auto open = out.find("past the end of the route (");
    ASSERT_NE(open, std::string::npos) << out;
    // 27 is the length of the phrase searched for, up to and including its bracket; what follows,
    // as far as " m)", is the route's length.
    const std::string length = out.substr(open + 27, out.find(" m)", open) - open - 27);
    EXPECT_NE(length, "0") << out;
    EXPECT_EQ(out.rfind("city 00  route " + length + " m  clock ", 0), 0u) << out;
    EXPECT_NE(out.find(" s  1 problem\n"), std::string::npos) << out;
  }
}

}  // namespace
