#include "platform/app/App.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ads/AdService.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/app/AudioRecording.h"
#include "platform/app/EventLog.h"
#include "platform/app/FrameStats.h"
#include "platform/app/OptionsApplier.h"
#include "platform/app/Replay.h"
#include "platform/app/ReplayCamera.h"
#include "platform/app/ReplayControls.h"
#include "platform/app/ReplayOverlay.h"
#include "platform/app/ReplaySession.h"
#include "platform/app/ScriptRunner.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"

namespace platform {
namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;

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

// The replay --replay names, checked against this game; nothing and one
// message on standard error when it cannot be played.
std::optional<Replay> replayToPlay(const std::string& file, const ReplaySession::Game& game) {
  Replay replay;
  std::string error;
  const bool decoded = Replay::load(file, replay, error);
  if (!ReplaySession::playable(replay, decoded, game, error)) {
    std::fprintf(stderr, "Cannot play the replay %s: %s.\n", file.c_str(), error.c_str());
    return std::nullopt;
  }
  return replay;
}

// A replay's own store: what the recorded level began with, in memory.
void openReplayStore(const Replay& replay) {
  PreferenceStore::openInMemory();
  for (const PreferenceStore::Entry& e : replay.store) {
    if (e.isInt) {
      PreferenceStore::setInt(e.key, e.intValue);
    } else {
      PreferenceStore::setString(e.key, e.stringValue);
    }
  }
}

// The watcher's camera and the overlay telling the keys, over a replay's level.
ReplayCamera& watchReplay(Scene& scene, const ReplayControls& controls, const ReplaySession::Game& game) {
  auto& camera = scene.create("ReplayCamera").add<ReplayCamera>();
  camera.controls = &controls;
  camera.watched = game.watched;
  ReplayOverlay::build(scene, controls);
  return camera;
}

bool boundReached(const Options& o, long frame) {
  if (o.frames && frame >= *o.frames) return true;
  return o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds;
}
}  // namespace

int App::run(const Options& options, const Hooks& hooks) {
  std::optional<Replay> replay;
  if (!options.replay.empty()) {
    replay = replayToPlay(options.replay, hooks.replay);
    if (!replay) return 1;
  }
  const bool headless = options.headless || options.monkey.has_value();
  Application::setHeadless(headless);
  SoundBank::setSilent(headless && options.recordAudio.empty());
  EventLog events(headless || !options.script.empty());
  Random::seed(options.seed.value_or(
      static_cast<unsigned>(headless ? 1u : std::chrono::steady_clock::now().time_since_epoch().count())));

  // The monkey never plays on the player's own progress.
  const TemporaryDirectory monkeyStore(options.monkey && options.dataDir.empty());
  if (replay) {
    openReplayStore(*replay);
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
    script = std::make_unique<ScriptRunner>(std::move(parsed), events, hooks.autopilot);
  }

  auto ads = makeAdService(options.ads);
  if (!ads) return 2;
  AdService::install(std::move(ads));

  std::unique_ptr<Window> window;
  std::jthread soundWarmUp;  // joins on every way out
  if (!headless) {
    // The menu's music first, then every other sound, while the window opens
    // and the player looks at the menu: no clip is made on the main thread.
    soundWarmUp = std::jthread([] {
      SoundBank::prefetch({"menu-music", "radio0", "click"});
      SoundBank::prefetch(SoundBank::names());
    });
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
  AudioRecording recording;
  if (!options.recordAudio.empty()) {
    std::string error;
    if (!recording.start(options.recordAudio, window != nullptr, error)) {
      Log::line("Could not record audio: " + error);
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
  ReplayControls watching(!options.replay.empty());
  Ref<ReplayCamera> watchingCamera;
  engine.onSceneLoaded([&](const std::string& name) {
    events.scene(name);
    if (!options.replay.empty() && name == ReplaySession::kLevelScene) {
      watchingCamera = &watchReplay(engine.activeScene(), watching, hooks.replay);
    }
  });
  engine.onSceneSwitching([&replays](const std::string& next) { replays.sceneSwitching(next); });
  if (!engine.hasScene(options.scene)) {
    Log::line("Unknown scene: " + options.scene);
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
  auto last = std::chrono::steady_clock::now();
  for (long frame = 0;; ++frame) {
    if (Application::quitRequested()) {
      if (!monkey) break;
      monkey->restart(options.scene);  // quitting is one more way through the game
    }
    if (boundReached(options, frame)) break;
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
    watching.read();
    if (watching.leaving()) break;
    const int frames = watching.framesPerShow();
    if (frames == 0) {
      // Paused: the same moment, seen from where the watcher looks now.
      if (watchingCamera) watchingCamera->aim(dt);
      if (auto* renderer = engine.findService<Renderer>()) renderer->render();
    }
    playerOptions.apply();
    for (int i = 0; i < frames && !replays.finished(); ++i) {
      engine.frame(InputTape::frameStep(dt));
      replays.afterFrame();
    }
    recording.afterFrame(dt);
    Input::endFrame();
    if (stats) {
      if (window) window->finishDrawing();
      stats->endFrame();
    }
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
      window->present();
    }
    if (replays.finished()) break;
  }
  replays.end();
  if (stats) {
    std::printf("%s\n", stats->summary().c_str());
    std::fflush(stdout);
  }
  int code = screenshotFailed ? 1 : script ? script->exitCode() : 0;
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
