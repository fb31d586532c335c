// The whole game heard: headless runs recorded with --record-audio, and
// what the settings and buttons do measured in the recording itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "gameplay/Autopilot.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/app/App.h"
#include "platform/audio/sound_analysis.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

namespace {

namespace fs = std::filesystem;
using sound_analysis::Signal;

struct Run {
  std::string scene = "GamePlay 2";
  std::string script;
  int sound = 0;  // the store's "Sound": 1 is off
  int music = 0;  // the store's "Music": 1 is off
  // City 14: its first bay lies over 30 s of driving away, so half a minute
  // of it is the engine and the road alone.
  int level = 14;
};

Signal record(const Run& run) {
  const fs::path dir = fs::path(testing::TempDir()) / ("recorded-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "run.scn") << run.script;
  platform::Options options;
  options.headless = true;
  options.seed = 1;
  options.ads = "none";
  options.dataDir = (dir / "store").string();
  options.scene = run.scene;
  options.script = (dir / "run.scn").string();
  options.recordAudio = (dir / "heard.wav").string();
  platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  platform::Engine::get().registerScene("MainMenu", mainMenuScene());
  platform::Engine::get().registerScene("GamePlay 2", gamePlayScene());
  platform::App::Hooks hooks;
  hooks.autopilot = [](bool on) { Autopilot::setEnabled(on); };
  hooks.beforeFirstScene = [&run] {
    PlayerPrefsHandler::SelectedMode(0);
    PlayerPrefsHandler::SelectedLevel(run.level);
    PlayerPrefsHandler::VehicleSelected(0);
    PlayerPrefsHandler::SoundOnOff(run.sound);
    PlayerPrefsHandler::MusicOnOff(run.music);
  };
  EXPECT_EQ(platform::App::run(options, hooks), 0);
  int channels = 0, bits = 0;
  Signal heard = sound_analysis::readWav(options.recordAudio, &channels, &bits);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(heard.rate, 48000);
  fs::remove_all(dir);
  return heard;
}

// Quarter seconds where a low, steady, periodic sound goes on for a second
// or more: an engine running, not a passing knock or toot.
int engineQuarters(const Signal& s) {
  int count = 0, run = 0;
  for (double t = 0.0; t + 0.25 < s.seconds(); t += 0.25) {
    double quietest = 1.0, loudest = 0.0;
    for (int q = 0; q < 4; ++q) {
      const double level = sound_analysis::rms(s, t + q * 0.0625, t + (q + 1) * 0.0625);
      quietest = std::min(quietest, level);
      loudest = std::max(loudest, level);
    }
    const bool steady = loudest > 0.003 && quietest > 0.4 * loudest;
    const auto mags = sound_analysis::spectrum(s, t, 8192);
    const bool low =
        sound_analysis::band(mags, s.rate, 20.0, 400.0) > 0.7 * sound_analysis::band(mags, s.rate, 20.0, 20000.0);
    const bool engine = steady && low && sound_analysis::fundamental(s, t, 0.25, 20.0, 160.0) > 0.0;
    run = engine ? run + 1 : 0;
    if (run == 4) count += 4;
    if (run > 4) ++count;
  }
  return count;
}

// The loudest quarter second of the bright band that chimes and clicks live in.
double brightest(const Signal& s) {
  double most = 0.0;
  for (double t = 0.0; t + 0.2 < s.seconds(); t += 0.1) {
    most = std::max(most, sound_analysis::band(sound_analysis::spectrum(s, t, 8192), s.rate, 900.0, 6000.0));
  }
  return most;
}

const char* kDriveAway =
    "autopilot on\n"
    "wait 30\n";

TEST(RecordedGame, SoundOffSilencesTheBusButNotTheClicksAndCoins) {
  const Signal on = record({.script = kDriveAway, .sound = 0});
  const Signal off = record({.script = kDriveAway, .sound = 1});
  ASSERT_GT(on.seconds(), 29.0);
  ASSERT_GT(off.seconds(), 29.0);
  EXPECT_GT(engineQuarters(on), 40);
  EXPECT_EQ(engineQuarters(off), 0);
  // The coins picked up along the road still ring.
  EXPECT_GT(brightest(off), 0.01);
  EXPECT_GT(brightest(off), 0.3 * brightest(on));
}

TEST(RecordedGame, MusicOffLeavesTheMenuSilent) {
  const char* kListen = "wait 6\n";
  const Signal on = record({.scene = "MainMenu", .script = kListen, .music = 0});
  const Signal off = record({.scene = "MainMenu", .script = kListen, .music = 1});
  int playing = 0, quarters = 0;
  for (double t = 0.5; t + 0.25 < 6.0; t += 0.25, ++quarters) playing += sound_analysis::rms(on, t, t + 0.25) > 0.01;
  EXPECT_GE(playing, quarters * 9 / 10);
  EXPECT_LT(sound_analysis::rms(off, 0.0, 6.0), 1e-4);
}

TEST(RecordedGame, HornSoundsItsTwoTonesWhileHeld) {
  const Signal s = record({.script = "wait-until OKBtnOPPressed active 10\n"
                                     "tap OKBtnOPPressed\n"
                                     "key Up 3\n"  // the horn is the driver's: board first
                                     "wait-until gamePlayControlsPanel active 30\n"
                                     "wait 2\n"
                                     "press HornBtn\n"
                                     "wait 1\n"
                                     "release HornBtn\n"
                                     "wait 1\n"});
  // The press lands a frame or two after the wait; listen inside each second.
  const double pressed = s.seconds() - 2.0;
  const auto before = sound_analysis::spectrum(s, pressed - 0.6, 16384);
  const auto during = sound_analysis::spectrum(s, pressed + 0.3, 16384);
  const auto after = sound_analysis::spectrum(s, pressed + 1.4, 16384);
  for (double hz : {330.0, 415.0}) {
    const double level = sound_analysis::band(during, s.rate, hz - 4.0, hz + 4.0);
    EXPECT_GT(sound_analysis::prominence(during, s.rate, hz, 4.0), 5.0) << hz;
    EXPECT_GT(level, 10.0 * sound_analysis::band(before, s.rate, hz - 4.0, hz + 4.0)) << hz;
    EXPECT_GT(level, 10.0 * sound_analysis::band(after, s.rate, hz - 4.0, hz + 4.0)) << hz;
  }
}

}  // namespace
