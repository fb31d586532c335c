#include "platform/app/ReplaySession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/app/EventLog.h"
#include "platform/app/GameFacts.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A progress folder, a level file, and a game whose bus rolls along -Z at 10 m/s.
class ReplaySessionTest : public testing::Test {
 protected:
  // The folder is named by process only, so tests in one process use it in turn and each starts by
  // emptying it. The store can be opened only once the folder is there.
  void SetUp() override {
    Engine::reset();
    Application::setHeadless(true);
    PlayerOptions::reset();
    folder = fs::temp_directory_path() / ("replay_session_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    PreferenceStore::open(folder);
    std::ofstream(folder / "level.json") << "{\"level\": 3}\n";
    // Mode 0, level 3, bus 1. The first two give the "city-03" in the names of the kept files.
    game.selectedLevel = [] { return ReplaySession::Game::Level{0, 3, 1}; };
    game.levelFile = [this](int, int) { return folder / "level.json"; };
    game.outcome = [] { return std::string("{}"); };
    // The place depends on nothing but the engine's time, so a test can work out where the bus was
    // at any moment: 1.5 s in, z is -15.
    game.busPose = [] {
      return Replay::Pose{0.0f,
                          {0.0f, 0.0f, -10.0f * static_cast<float>(Time::time())},
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    };
    // Called with null when there is no ghost to race. The lambda notes the number of poses during
    // the call and does not hold on to the pointer.
    game.race = [this](const Replay* best) {
      raced = best != nullptr;
      if (best) racedPoses = best->poses.size();
    };
  }
  void TearDown() override {
    PreferenceStore::close();
    PlayerOptions::reset();
    Engine::reset();
    fs::remove_all(folder);
  }
  fs::path bestFile() const { return folder / "replays" / "city-03-best.sdreplay"; }
  // Saves a best run of level city 3 as `edit` leaves it.
  void keepBest(void (*edit)(Replay&)) const {
    Replay best;
    best.version = "1.0";
    best.level = 3;
    // The hash of the level file as it is now, so the run counts as made on this very level unless
    // edit changes it.
    best.levelHash = Replay::fileHash(folder / "level.json");
    best.completed = true;
    best.playTime = 40.0f;
    best.poses = {{0.0f, {1.0f, 0.0f, 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)},
                  {0.1f, {1.0f, 0.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}};
    // Comes last, so a case can spoil one field of a run that could otherwise be raced. Null
    // leaves the run as it is.
    if (edit) edit(best);
    std::string error;
    ASSERT_TRUE(best.save(bestFile(), error)) << error;
  }
  // Starts the level scene in a session with `ghosts`: was a ghost offered?
  bool offered(ReplaySession::Ghosts ghosts) {
    // Empty means the game was not told at all, which is different from false, told that there is
    // no ghost.
    raced.reset();
    EventLog events;
    ReplaySession session(game, events, {}, ghosts);
    testing::internal::CaptureStdout();
    session.sceneSwitching(GameFacts::get().levelScene);
    session.end();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(raced.has_value()) << "the game is told either way";
    return raced.value_or(false);
  }

  fs::path folder;
  ReplaySession::Game game;
  std::optional<bool> raced;
  std::size_t racedPoses = 0;
};

TEST_F(ReplaySessionTest, OffersTheBestRunAsAGhostOnlyWhenItCanBeRaced) {
  struct Case {
    const char* what;
    void (*edit)(Replay&);  // null: none kept
    ReplaySession::Ghosts ghosts;
    bool ghostBusOption;
    bool expected;
  };
  using G = ReplaySession::Ghosts;
  const auto asIs = [](Replay&) {};
  // The first three rows show who decides: Always wins over an option that says no, and
  // AsOptionsSay follows the option. Never wins over an option that says yes. The last four ask
  // for a ghost with Always, so only the state of the kept run can turn it down.
  const Case cases[] = {
      {"a best run, asked for", asIs, G::Always, false, true},
      {"the options say yes", asIs, G::AsOptionsSay, true, true},
      {"the options say no", asIs, G::AsOptionsSay, false, false},
      {"headless", asIs, G::Never, true, false},
      {"no best run", nullptr, G::Always, true, false},
      {"unfinished", [](Replay& r) { r.completed = false; }, G::Always, true, false},
      {"recorded before poses were kept", [](Replay& r) { r.poses.clear(); }, G::Always, true, false},
      {"its level has changed", [](Replay& r) { r.levelHash = "0000000000000000"; }, G::Always, true, false},
  };
  for (const Case& c : cases) {
    // Removes the runs kept in the case before, so that "no best run" really finds none.
    fs::remove_all(folder / "replays");
    // Here a null edit means that no run is saved, so keepBest() is not called with it.
    if (c.edit) keepBest(c.edit);
    PlayerOptions options;
    options.ghostBus = c.ghostBusOption;
    PlayerOptions::save(options);
    EXPECT_EQ(offered(c.ghosts), c.expected) << c.what;
    if (c.expected) {
      // The two poses that keepBest() puts in, which shows that the saved run itself was loaded
      // and passed on.
      EXPECT_EQ(racedPoses, 2u) << c.what;
    }
  }
}

TEST_F(ReplaySessionTest, ARecordedRunKeepsTheBusPoseEveryTenthOfASecond) {
  EventLog events;
  ReplaySession session(game, events, {}, ReplaySession::Ghosts::Never);
  testing::internal::CaptureStdout();
  session.sceneSwitching(GameFacts::get().levelScene);
  // Pose times count from the start of the level, so this is added back below to get the engine's
  // time.
  const double start = Time::time();
  for (int frame = 0; frame < 120; ++frame) {  // two seconds
    Engine::get().frame(1.0f / 60.0f);
    // Called after the engine's frame, when time, and with it the bus, has moved on.
    session.afterFrame();
  }
  session.end();
  testing::internal::GetCapturedStdout();
  Replay last;
  std::string error;
  ASSERT_TRUE(Replay::load(folder / "replays" / "city-03-last.sdreplay", last, error)) << error;
  // Two seconds hold at most 20 tenths. A tenth is six frames, but a sample that falls just short
  // of it has to wait for a seventh, so a few may be missing.
  ASSERT_GE(last.poses.size(), 18u);
  ASSERT_LE(last.poses.size(), 20u);
  for (std::size_t i = 0; i < last.poses.size(); ++i) {
    const Replay::Pose& p = last.poses[i];
    if (i > 0) {
      // Times are rounded to the millisecond, so two of them can seem up to that much closer than
      // they were.
      EXPECT_GE(p.time - last.poses[i - 1].time, Replay::kPoseInterval - 0.001f) << i;
    }
    // Where the bus was at that moment of the level: times are kept to the
    // millisecond, 5 mm at this speed, places to the millimetre.
    EXPECT_NEAR(p.position.z, -10.0f * static_cast<float>(start + p.time), 0.0061f) << i;
  }
}

TEST_F(ReplaySessionTest, AnExtraFileThatCannotBeWrittenIsReportedOnceAndTheRunIsKeptAnyway) {
  std::ofstream(folder / "plain") << "not a folder\n";
  // Its parent is a plain file, so the folder for it cannot be made.
  const fs::path extra = folder / "plain" / "run.sdreplay";
  EventLog events;
  ReplaySession session(game, events, extra, ReplaySession::Ghosts::Never);
  testing::internal::CaptureStdout();
  for (int run = 0; run < 2; ++run) {
    session.sceneSwitching(GameFacts::get().levelScene);
    Engine::get().frame(1.0f / 60.0f);
    session.afterFrame();
    // Leaving the level scene finishes the run, so the extra file fails once in each of the two
    // passes. The error must still hold the message a single time.
    session.sceneSwitching("MainMenu");
  }
  session.end();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(session.recordError(),
            "--record: cannot write " + extra.string() + ": its folder cannot be made: Not a directory");
  EXPECT_TRUE(fs::exists(folder / "replays" / "city-03-last.sdreplay"));
}

TEST_F(ReplaySessionTest, AnExtraFileWrittenLeavesNothingToReport) {
  // The folder "made" does not exist yet; saving the run has to create it.
  const fs::path extra = folder / "made" / "run.sdreplay";
  EventLog events;
  ReplaySession session(game, events, extra, ReplaySession::Ghosts::Never);
  testing::internal::CaptureStdout();
  session.sceneSwitching(GameFacts::get().levelScene);
  Engine::get().frame(1.0f / 60.0f);
  // Ends the session while the level is still on, so end() itself has to finish the run and write
  // it.
  session.end();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(session.recordError(), "");
  Replay written;
  std::string error;
  EXPECT_TRUE(Replay::load(extra, written, error)) << error;
}

TEST_F(ReplaySessionTest, PlaysOnlyALevelAndBusTheGameHasAndItsProgressSelects) {
  // Valid levels are 0 to 14 and valid buses 0 to 2, so bus 3 in the cases below is the first one
  // past the end.
  game.levelsPerMode = 15;
  game.buses = 3;
  // Works out what a recorded store would select: level 3 and bus 1, unless an entry named "level"
  // says otherwise.
  game.storedLevel = [](const std::vector<PreferenceStore::Entry>& store) {
    ReplaySession::Game::Level level{0, 3, 1};
    for (const PreferenceStore::Entry& e : store) {
      if (e.key == "level") level.level = e.intValue;
    }
    return level;
  };
  struct Case {
    const char* what;
    void (*edit)(Replay&);
    const char* error;  // empty: playable
  } cases[] = {
      {"as recorded", [](Replay&) {}, ""},
      {"a level past the last", [](Replay& r) { r.level = 2147483647; }, "it is damaged (the header)"},
      {"a bus past the catalogue", [](Replay& r) { r.bus = 3; }, "it is damaged (the header)"},
      {"a store selecting city 0",
       [](Replay& r) {
         // The header still says level 3, but this entry makes storedLevel return 0, and the two
         // must agree.
         r.store = {{"level", true, 0, ""}};
       },
       "it is damaged (its progress selects another level)"},
      {"another bus than the store's", [](Replay& r) { r.bus = 2; },
       "it is damaged (its progress selects another level)"},
  };
  for (const Case& c : cases) {
    Replay r;
    r.level = 3;
    r.bus = 1;
    // Matches the level file, so a case can fail only through what its own edit changes.
    r.levelHash = Replay::fileHash(folder / "level.json");
    c.edit(r);
    std::string error;
    EXPECT_EQ(ReplaySession::playable(r, true, game, error), std::string(c.error).empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST_F(ReplaySessionTest, AKeptNameTheGameCannotReadIsLeftAndTheRunKeptBeside) {
  // A folder with something in it takes the place of the best run's file, so it can be neither
  // read as a replay nor simply replaced.
  fs::create_directories(folder / "replays" / "city-03-best.sdreplay" / "inside");
  Replay run;
  run.level = 3;
  run.completed = true;
  run.playTime = 30.0f;
  run.levelHash = Replay::fileHash(folder / "level.json");
  std::vector<std::string> logged;
  Log::setSink([&logged](const std::string& line) { logged.push_back(line); });
  const fs::path best = ReplaySession::keptFile(0, 3, true);
  // Asking again must give the same name and, as the count of logged lines below shows, no second
  // message.
  EXPECT_EQ(ReplaySession::keptFile(0, 3, true), best);
  // The sink refers to the local vector, so it is taken out before the checks, where a failed
  // ASSERT could leave the test early.
  Log::setSink(nullptr);
  EXPECT_EQ(best, folder / "replays" / "city-03-best-2.sdreplay");
  EXPECT_EQ(ReplaySession::keptFile(0, 3, false), folder / "replays" / "city-03-last.sdreplay");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("city-03-best.sdreplay skipped"), std::string::npos) << logged[0];
  std::string error;
  ASSERT_TRUE(run.save(best, error)) << error;
  EXPECT_TRUE(fs::exists(folder / "replays" / "city-03-best.sdreplay" / "inside")) << "the player's folder is left";
}

}  // namespace
