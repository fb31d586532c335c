/*
 * Keeps the present state of keys, gamepad buttons, axes and pointers in one shared State, which
 * the set and pointer calls write and the readers query. Keys and buttons are looked up by name;
 * the enum forms turn into names through two tables. Presses and releases are marks that last one
 * frame: endFrame() clears them, so it has to run once a frame, after everything that reads input.
 * The latest deliberate input also picks lastDevice, on which the touch control and mouse checks
 * depend.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace platform {
namespace {
// A stick moved less than this is a resting stick, not the player.
constexpr float kDeliberateAxis = 0.3f;

struct Switch {
  bool held = false;
  bool pressed = false;
  bool released = false;
  // Let go in the frame it went down: it stays down until the frame ends, so
  // every reader sees the tap as one whole press.
  bool releaseDue = false;
};

struct State {
  std::map<std::string, Switch, std::less<>> keys;
  std::map<std::string, Switch, std::less<>> buttons;
  std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};
  std::vector<Pointer> pointers;
  glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
  bool accelerometer = false;
  glm::vec2 windowSize{1280.0f, 720.0f};
  InputDevice lastDevice = InputDevice::Touch;
  bool touchControlsHidden = false;
  bool touchScreen = false;
  int lastPressed = -1;  // the pointer that went down last
  std::vector<std::string> droppedFiles;
};
State state;

// In the order of the Key enum, as the buttons below follow theirs. A missing name still compiles
// and leaves a null pointer at the end, so a new key needs its name added in the same place.
constexpr std::array<const char*, static_cast<int>(Key::Count)> kKeyNames{"W",      "A",      "S",     "D",     "Up",
                                                                          "Down",   "Left",   "Right", "Space", "H",
                                                                          "Escape", "Return", "F11",   "Q",     "E",
                                                                          "R",      "M",      "C"};
constexpr std::array<const char*, static_cast<int>(GamepadButton::Count)> kButtonNames{
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};

// Looks without adding: a name never set gives null, which readers take as not held.
const Switch* find(const std::map<std::string, Switch, std::less<>>& switches, const std::string& name) {
  const auto it = switches.find(name);
  return it == switches.end() ? nullptr : &it->second;
}

// Down while already held is no new press. An up in the frame of the press only marks releaseDue,
// and a further down in that frame cancels it, so down, up, down reads as one press that goes on.
// An up in a later frame releases at once.
void set(Switch& s, bool down) {
  if (down) {
    if (!s.held) s.pressed = true;
    s.held = true;
    s.releaseDue = false;
  } else if (s.pressed) {
    s.releaseDue = true;
  } else {
    if (s.held) s.released = true;
    s.held = false;
  }
}

void set(std::map<std::string, Switch, std::less<>>& switches, const std::string& name, bool down) {
  set(switches[name], down);
}

// Only a pointer still down matches. One lifted this frame stays in the list, so a new touch
// reusing its id gets an entry of its own.
Pointer* findPointer(int id) {
  for (auto& p : state.pointers) {
    if (p.id == id && p.down) return &p;
  }
  return nullptr;
}
}  // namespace

const char* Input::nameOf(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }
const char* Input::nameOf(GamepadButton button) { return kButtonNames[static_cast<std::size_t>(button)]; }

bool Input::keyHeld(const std::string& name) {
  const Switch* s = find(state.keys, name);
  return s && s->held;
}
bool Input::keyPressed(const std::string& name) {
  const Switch* s = find(state.keys, name);
  return s && s->pressed;
}
bool Input::keyReleased(const std::string& name) {
  const Switch* s = find(state.keys, name);
  return s && s->released;
}
bool Input::keyHeld(Key key) { return keyHeld(nameOf(key)); }
bool Input::keyPressed(Key key) { return keyPressed(nameOf(key)); }
float Input::axis(GamepadAxis axis) { return state.axes[static_cast<int>(axis)]; }
bool Input::buttonHeld(const std::string& name) {
  const Switch* s = find(state.buttons, name);
  return s && s->held;
}
bool Input::buttonPressed(const std::string& name) {
  const Switch* s = find(state.buttons, name);
  return s && s->pressed;
}
bool Input::buttonReleased(const std::string& name) {
  const Switch* s = find(state.buttons, name);
  return s && s->released;
}
bool Input::buttonHeld(GamepadButton button) { return buttonHeld(nameOf(button)); }
bool Input::anyPressed() {
  for (const auto* switches : {&state.keys, &state.buttons}) {
    for (const auto& [name, s] : *switches) {
      if (s.pressed) return true;
    }
  }
  return false;
}
bool Input::anyKeyOrButtonActive() {
  for (const auto* switches : {&state.keys, &state.buttons}) {
    for (const auto& [name, s] : *switches) {
      if (s.held || s.pressed || s.released) return true;
    }
  }
  return false;
}
namespace {
// Names come in the map's sorted order, not the order of pressing.
std::vector<std::string> pressedIn(const std::map<std::string, Switch, std::less<>>& switches) {
  std::vector<std::string> names;
  for (const auto& [name, s] : switches) {
    if (s.pressed) names.push_back(name);
  }
  return names;
}
}  // namespace
std::vector<std::string> Input::keysPressed() { return pressedIn(state.keys); }
std::vector<std::string> Input::buttonsPressed() { return pressedIn(state.buttons); }
const std::vector<Pointer>& Input::pointers() { return state.pointers; }
glm::vec3 Input::acceleration() { return state.acceleration; }
bool Input::hasAccelerometer() { return state.accelerometer; }
glm::vec2 Input::windowSize() { return state.windowSize; }
InputDevice Input::lastDevice() { return state.lastDevice; }
bool Input::touchControlsShown() { return state.lastDevice == InputDevice::Touch && !state.touchControlsHidden; }
void Input::hideTouchControls() { state.touchControlsHidden = true; }
bool Input::touchScreen() { return state.touchScreen; }
void Input::setTouchScreen(bool present) { state.touchScreen = present; }
// The mouse comes in as a pointer with the id kMouse and so sets Touch; the last pointer to go
// down tells it from a finger.
bool Input::mouseInUse() { return state.lastDevice == InputDevice::Touch && state.lastPressed == kMouse; }

void Input::setKey(const std::string& name, bool down) {
  set(state.keys, name, down);
  if (down) state.lastDevice = InputDevice::Keyboard;
}

void Input::setKey(Key key, bool down) { setKey(nameOf(key), down); }

void Input::setAxis(GamepadAxis axis, float value) {
  const float v = std::clamp(value, -1.0f, 1.0f);
  state.axes[static_cast<int>(axis)] = v;
  // Every value is stored, but 0.1 leaves lastDevice as it was, while -0.3 or 0.5 switches it.
  if (std::abs(v) >= kDeliberateAxis) state.lastDevice = InputDevice::Gamepad;
}

void Input::setButton(const std::string& name, bool down) {
  set(state.buttons, name, down);
  if (down) state.lastDevice = InputDevice::Gamepad;
}

void Input::setButton(GamepadButton button, bool down) { setButton(nameOf(button), down); }

void Input::releaseGamepad() {
  state.axes.fill(0.0f);
  // Goes through set(), so a held button still gives its released mark; one pressed this frame
  // gives it in the next.
  for (auto& [name, s] : state.buttons) set(s, false);
}

void Input::pointerDown(int id, glm::vec2 position) {
  state.lastDevice = InputDevice::Touch;
  state.touchControlsHidden = false;
  state.lastPressed = id;
  // A second down for a pointer already down only moves it, with no new press.
  if (Pointer* p = findPointer(id)) {
    p->position = position;
    return;
  }
  state.pointers.push_back(Pointer{id, position, position, true, true, false});
}

void Input::pointerMove(int id, glm::vec2 position) {
  if (Pointer* p = findPointer(id)) p->position = position;
}

void Input::pointerUp(int id, glm::vec2 position) {
  if (Pointer* p = findPointer(id)) {
    p->position = position;
    p->down = false;
    p->releasedThisFrame = true;
  }
}

void Input::setAcceleration(glm::vec3 value) { state.acceleration = value; }
void Input::setAccelerometer(bool present) { state.accelerometer = present; }
void Input::setWindowSize(glm::vec2 size) { state.windowSize = size; }

void Input::endFrame() {
  for (auto* switches : {&state.keys, &state.buttons}) {
    for (auto& [name, s] : *switches) {
      s.pressed = false;
      // A tap ends here: its press and releaseDue fell in one frame, so the next frame reads
      // released true and held false, and the endFrame() after that clears released.
      s.released = std::exchange(s.releaseDue, false);
      if (s.released) s.held = false;
    }
  }
  std::erase_if(state.pointers, [](const Pointer& p) { return !p.down; });
  for (auto& p : state.pointers) p.pressedThisFrame = false;
}

// Also forgets the window size, the accelerometer and touch screen facts and any dropped files, so
// these must be set anew.
void Input::reset() { state = State{}; }

void Input::fileDropped(const std::string& path) { state.droppedFiles.push_back(path); }

// endFrame() leaves these alone, so paths wait until taken, and each is handed over once.
std::vector<std::string> Input::takeDroppedFiles() { return std::exchange(state.droppedFiles, {}); }

}  // namespace platform
