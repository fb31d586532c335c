#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WindowSize.h"

namespace platform {

// The player's options for this machine: sound levels, the window, picture
// quality, UI size, camera and controls. Kept in
// UserDirectories::config()/options.json beside settings.json; the game's own
// keys (Sound, Music, progress) stay in the progress store.
//
// Read with PlayerOptions::get()->quality and the like: the file is read once
// per run, on first use; what get() returns is a snapshot that a later save()
// leaves as it was, safe to keep and to read from any thread. A file that
// fails a check is reported (file, field, reason) and the defaults are used
// as a whole, so a typo never leaves half a set of options. Headless runs use
// the defaults and never read the file, so they repeat exactly on any machine.
struct PlayerOptions {
  enum class Quality { Low, Medium, High };
  enum class CameraView { ChaseNear, ChaseFar, Cockpit, TopDown };
  enum class ColourBlind { Off, Deuteranopia, Protanopia, Tritanopia };
  enum class PedalMode { Hold, Toggle };
  // Action ("throttle", "pause" ...) -> device names; an empty list unbinds it.
  using Bindings = std::map<std::string, std::vector<std::string>>;
  // One of a wheel's axes as a control: which axis (-1 none), turned round
  // or not, how much of its travel near rest counts as rest, and the share
  // of its travel that gives the full value (a wheel that turns far gives
  // full lock sooner).
  struct WheelAxis {
    int axis = -1;
    bool invert = false;
    float deadZone = 0.05f;
    float range = 1.0f;
  };
  // A wheel and pedals that SDL sees as a joystick; the clutch is not read.
  struct WheelMapping {
    WheelAxis steer, throttle, brake;
  };
  static constexpr int kWheelAxes = 16;  // axes a mapping may name, 0..15

  float effectsVolume = 1.0f;  // gain of every sound effect, 0..1
  float musicVolume = 1.0f;    // gain of the music, 0..1
  bool fullscreen = false;
  WindowSize resolution;  // the window's size when not fullscreen
  bool vsync = true;
  Quality quality = Quality::Medium;
  float uiScale = 1.0f;  // times the canvas's fit to the window, kMinUiScale..kMaxUiScale (the canvas uses 1 at most)
  CameraView cameraView = CameraView::ChaseNear;
  bool ghostBus = true;                        // a level's best run drives beside the player, once there is one
  bool hints = true;                           // the controls told in play until each has been seen
  bool assistMoreTime = false;                 // every level's clock half as long again; its records kept apart
  ColourBlind colourBlind = ColourBlind::Off;  // the colours that carry meaning, kept apart for this eye
  bool reduceMotion = false;                   // no camera shake, no flash when a bay is held, slower typing
  PedalMode pedalMode = PedalMode::Hold;       // throttle and brake keys held, or pressed once to latch
  bool highContrastHud = false;                // the HUD's panels opaque black, its text white and yellow
  std::optional<WheelMapping> wheel;           // none until set up: a wheel then offers its set-up
  float forceFeedback = 1.0f;                  // the wheel's force feedback, 0 (off) to 1
  float rumble = 1.0f;                         // the pad's rumble, 0 (off) to 1
  std::string language;                        // a language code ("de", "pt_BR"); empty: as the system says
  Bindings keys = defaultKeys();               // SDL key names: "W", "Up", "Return", "Escape"
  Bindings gamepad = defaultGamepad();         // SDL game-controller button names: "a", "start", "dpup"

  static constexpr float kMinUiScale = 0.5f, kMaxUiScale = 3.0f;

  enum class Device { Keyboard, Gamepad };
  // Makes `name` (a key or a button) the first of the action's. An action
  // read at the same time (both while driving, both in the menus, or either
  // everywhere) that had it gets this one's old first in exchange, so a
  // rebinding leaves no action without. Returns the action that had it (the
  // first, where several did), or "".
  std::string rebind(Device device, const std::string& action, const std::string& name);

  // The options in force.
  static std::shared_ptr<const PlayerOptions> get();
  // Writes `options` to file() (making its folder) and puts them in force. A
  // file that was not used because it was broken is kept as options.json.broken.
  // False, with a log line, when the file cannot be written. Headless: in
  // force for the run, nothing written.
  static bool save(const PlayerOptions& options);

  // `path` read over the defaults. A missing file is no error (empty message);
  // a broken one gives the defaults and "path: field: reason".
  static PlayerOptions read(const std::string& path, std::string& error);
  bool write(const std::string& path, std::string& error) const;

  static std::string file();
  static std::string qualityName(Quality quality);          // "low", "medium", "high"
  static std::string cameraViewName(CameraView view);       // "chase-near", "chase-far", "cockpit", "top-down"
  static std::string colourBlindName(ColourBlind setting);  // "off", "deuteranopia", "protanopia", "tritanopia"
  static std::string pedalModeName(PedalMode mode);         // "hold", "toggle"
  static const std::vector<std::string>& actions();         // every bindable action, in order
  static Bindings defaultKeys();
  static Bindings defaultGamepad();
  // The pad's trigger or stick that drives `action` besides its buttons, by
  // SDL's axis name ("righttrigger", "leftx"); empty for none.
  static std::string padAxisOf(const std::string& action);
  // Forgets what get() read, so the next call reads again (tests).
  static void reset();
};

}  // namespace platform
