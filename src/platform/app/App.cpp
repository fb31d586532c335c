#include "platform/app/App.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/app/AudioRecording.h"
#include "platform/app/EventLog.h"
#include "platform/app/FrameStats.h"
#include "platform/app/GameFacts.h"
#include "platform/app/LogFile.h"
#include "platform/app/OptionsApplier.h"
#include "platform/app/Replay.h"
#include "platform/app/ReplayCamera.h"
#include "platform/app/ReplayControls.h"
#include "platform/app/ReplayOverlay.h"
#include "platform/app/ReplaySession.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/FluidRenderer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/PedalLatch.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/UserDirectories.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/FocusNavigator.h"

namespace platform {
namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Catching up with a run, frames run unseen: ten seconds of it a picture.
constexpr int kCatchUpFramesPerShow = 600;
constexpr const char* kReplayCamera = "ReplayCamera";

// A fresh directory under the system's temporary one, removed with its
// contents when the run ends; none when not wanted.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(bool wanted) {
    if (!wanted) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "shuttle-duty-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The watcher's camera and the overlay telling the keys, over a replay's level.
ReplayCamera& watchReplay(Scene& scene, const ReplayControls& controls, const ReplaySession::Game& game,
                          ReplaySession& replays) {
  auto& camera = scene.create(kReplayCamera).add<ReplayCamera>();
  camera.controls = &controls;
  camera.watched = game.watched;
  ReplayOverlay::build(scene, controls, [&replays] { replays.leave(); });
  return camera;
}

// A replay that ends in the level it came back to: the level's own cameras
// and HUD are the player's again.
void stopWatching(Scene& scene) {
  for (SceneObject* root : scene.roots()) {
    if (root->name() == kReplayCamera || root->name() == ReplayOverlay::kName) root->setActive(false);
  }
}

bool boundReached(const Options& o, long frame) {
  if (o.frames && frame >= *o.frames) return true;
  return o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds;
}
// Tests and scripts expect the English texts, so only a player's window run
// follows the options file and the locale unless --language says.
void chooseLanguage(const Options& options, bool headless) {
  const bool player = !headless && options.script.empty();
  std::string code = options.language;
  if (code.empty() && player) code = PlayerOptions::get()->language;
  if (code.empty() && player) code = Catalogue::fromEnvironment();
  if (code.empty()) code = "en";
  std::string error;
  if (!Catalogue::use(code, error)) Log::error("Language: " + error + "; English instead");
}
}  // namespace

int App::run(const Options& options, const Hooks& hooks) {
  std::optional<Replay> replay;
  if (!options.replay.empty()) {
    std::string error;
    replay = ReplaySession::open(options.replay, hooks.replay, error);
    if (!replay) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  const bool headless = options.headless || options.monkey.has_value();
  Application::setHeadless(headless);
  chooseLanguage(options, headless);
  SoundBank::setSilent(headless && options.recordAudio.empty());
  // Runs for tests and tools print their event log; a player's window run
  // keeps it in a file and leaves the terminal to errors.
  LogFile logFile;
  std::FILE* logTo = stdout;
  if (!headless && options.script.empty() && options.replay.empty() && !options.logStdout) {
    std::string error;
    logTo = logFile.open(UserDirectories::state(), error) ? logFile.stream() : nullptr;
    if (!logTo) std::fprintf(stderr, "No log file: %s\n", error.c_str());
  }
  EventLog events(logTo);
  Random::seed(options.seed.value_or(
      static_cast<unsigned>(headless ? 1u : std::chrono::steady_clock::now().time_since_epoch().count())));

  // The monkey never plays on the player's own progress.
  const TemporaryDirectory monkeyStore(options.monkey && options.dataDir.empty());
  if (replay) {
    PreferenceStore::openInMemory();  // the replay's own is seeded as its level starts
  } else {
    PreferenceStore::open(!monkeyStore.path().empty() ? monkeyStore.path()
                          : options.dataDir.empty()   ? PreferenceStore::defaultDirectory()
                                                      : std::filesystem::path(options.dataDir));
  }
  // Headless runs race no ghost unless asked, so they repeat on any machine.
  const ReplaySession::Ghosts ghosts = options.ghost ? ReplaySession::Ghosts::Always
                                       : headless    ? ReplaySession::Ghosts::Never
                                                     : ReplaySession::Ghosts::AsOptionsSay;
  ReplaySession replays(hooks.replay, events, options.record, ghosts);
  if (replay) replays.play(std::move(*replay));
  std::unique_ptr<Monkey> monkey;
  if (options.monkey)
    monkey = std::make_unique<Monkey>(*options.monkey, options.seed.value_or(1u), hooks.monkey, events);

  std::unique_ptr<ScriptRunner> script;
  if (!options.script.empty()) {
    Script parsed;
    std::string error;
    if (!Script::load(options.script, parsed, error)) {
      events.failure(error);
      return 2;
    }
    script = std::make_unique<ScriptRunner>(std::move(parsed), events, hooks.autopilot, hooks.levelEditing);
  }

  auto ads = makeAdService(options.ads);
  if (!ads) return 2;
  AdService::install(std::move(ads));

  std::unique_ptr<Window> window;
  std::jthread soundWarmUp;  // joins on every way out
  if (!headless) {
    // The menu's music first, then the other tunes and the effects made
    // ahead, while the window opens and the player looks at the menu: no
    // clip is made on the main thread.
    // Tunes rendered by an earlier run are read back, not played again.
    if (const auto cache = UserDirectories::cache(); cache.is_absolute()) FluidRenderer::keepRendersIn(cache);
    soundWarmUp = std::jthread([] { SoundBank::prefetch(SoundBank::warmUp()); });
    window = std::make_unique<Window>();
    const auto player = PlayerOptions::get();
    // Before the window opens (multisampling) and the first scene paints its textures.
    GraphicsQuality::setQuality(OptionsApplier::renderQuality(player->quality));
    const WindowSize size = options.size.value_or(player->resolution);
    if (!window->open({size.width, size.height, options.fullscreen.value_or(player->fullscreen),
                       options.vsync.value_or(player->vsync)})) {
      return 1;
    }
    Engine::get().service<Renderer>();
  }
  Engine::get().service<Canvas>();
  Engine::get().service<FocusNavigator>();
  Engine::get().service<PedalLatch>();
  AudioRecording recording;
  if (!options.recordAudio.empty()) {
    std::string error;
    if (!recording.start(options.recordAudio, window != nullptr, error)) {
      Log::error("Could not record audio: " + error);
      return 2;
    }
  }
  Engine::get().service<AudioSystem>();
  AudioSystem::setEffectsVolume(PlayerOptions::get()->effectsVolume);
  AudioSystem::setMusicVolume(PlayerOptions::get()->musicVolume);

  OptionsApplier playerOptions(window.get());
  Engine& engine = Engine::get();
  // A replay loads as a headless run does: the frames it was recorded in
  // begin with the level already built.
  engine.setLoadsFinishInFrame(headless || !options.replay.empty());
  ReplayControls watching;
  Ref<ReplayCamera> watchingCamera;
  engine.onSceneLoaded([&](const std::string& name) {
    events.scene(name);
    replays.sceneLoaded(name);
    if (replays.phase() == ReplaySession::Phase::Watching && name == GameFacts::get().levelScene) {
      watchingCamera = &watchReplay(engine.activeScene(), watching, hooks.replay, replays);
    }
  });
  engine.onSceneSwitching([&replays](const std::string& next) { replays.sceneSwitching(next); });
  if (!engine.hasScene(options.scene)) {
    Log::error("Unknown scene: " + options.scene);
    return 2;
  }
  if (hooks.beforeFirstScene) hooks.beforeFirstScene();
  engine.loadScene(options.scene);
  engine.applySceneSwitch();
  if (options.autopilot && hooks.autopilot) hooks.autopilot(true);

  bool screenshotTaken = options.screenshot.empty();
  bool screenshotFailed = false;
  bool scriptRunning = script != nullptr;
  std::optional<FrameStats> stats;
  if (options.frameStats) stats.emplace();
  // A frame is shown as the next one starts drawing, so the software
  // rasteriser draws it while the next one updates.
  bool pictureWaiting = false;
  Renderer* renderer = window ? engine.findService<Renderer>() : nullptr;
  if (renderer) {
    renderer->beforeDrawing([&] {
      if (pictureWaiting) {
        window->swap();
        if (stats) stats->presented();
      }
      pictureWaiting = false;
      if (stats) stats->drawing();
    });
  }
  auto last = std::chrono::steady_clock::now();
  for (long frame = 0;; ++frame) {
    if (Application::quitRequested()) {
      if (!monkey) break;
      monkey->restart(options.scene);  // quitting is one more way through the game
    }
    if (boundReached(options, frame)) break;
    if (window) window->holdFrameRate();
    if (stats) stats->beginFrame();
    if (scriptRunning) {
      scriptRunning = script->beforeFrame();
      if (!scriptRunning) break;
    }
    if (monkey && !monkey->beforeFrame()) break;
    float dt = kHeadlessFrame;
    if (window) {
      if (!window->pollEvents()) break;
      const auto now = std::chrono::steady_clock::now();
      dt = InputTape::quantizedStep(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    if (replays.phase() == ReplaySession::Phase::Watching) {
      watching.read();
      if (watching.leaving()) replays.leave();
    } else {
      watching = ReplayControls();  // each replay starts at ×1, playing, on the game's camera
    }
    for (const std::string& file : Input::takeDroppedFiles()) replays.watch(file);
    const ReplaySession::Phase phase = replays.phase();
    const bool catchingUp = phase == ReplaySession::Phase::CatchingUp;
    const int frames = catchingUp                                ? kCatchUpFramesPerShow
                       : phase == ReplaySession::Phase::Watching ? watching.framesPerShow()
                                                                 : 1;
    playerOptions.apply();
    // A change of phase ends the batch: the frames after it are the player's.
    for (int i = 0; i < frames && replays.phase() == phase && !replays.finished(); ++i) {
      engine.frame(InputTape::frameStep(dt), !catchingUp);
      replays.afterFrame();
    }
    if (phase == ReplaySession::Phase::Watching && replays.phase() != phase) stopWatching(engine.activeScene());
    if (frames == 0 || catchingUp) {
      // Paused: the same moment, seen from where the watcher looks now;
      // catching up: where the run has got to.
      if (frames == 0 && watchingCamera) watchingCamera->aim(dt);
      if (renderer) renderer->render();
    }
    recording.afterFrame(dt);
    Input::endFrame();
    if (stats) stats->endFrame();
    if (monkey) monkey->afterFrame();
    if (window) {
      if (!screenshotTaken && Time::unscaledTime() >= options.screenshotAt) {
        // The window has said why; a run asked for a picture it cannot give has failed.
        if (!window->screenshot(options.screenshot)) {
          screenshotFailed = true;
          break;
        }
        screenshotTaken = true;
      }
      pictureWaiting = true;
    }
    if (replays.finished()) break;
  }
  if (renderer) renderer->beforeDrawing({});
  replays.end();
  if (stats) {
    stats->finish();
    std::printf("%s\n", stats->summary().c_str());
    std::fflush(stdout);
  }
  int code = screenshotFailed ? 1 : script ? script->exitCode() : 0;
  if (!replays.recordError().empty()) {
    std::fprintf(stderr, "%s\n", replays.recordError().c_str());
    if (code == 0) code = 1;
  }
  if (monkey) {
    std::printf("%s\n", monkey->summary().c_str());
    if (monkey->failures() > 0) code = 1;
  }
  // Sounds the warm-up has not made yet are not wanted any more: the rest
  // of it makes them silent, so leaving waits only for what is under way.
  SoundBank::setSilent(true);
  Engine::reset();
  PreferenceStore::close();
  return code;
}

}  // namespace platform
