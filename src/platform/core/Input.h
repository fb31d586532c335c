#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

// The keys and buttons the engine names; any other is reached by its name.
enum class Key { W, A, S, D, Up, Down, Left, Right, Space, H, Escape, Enter, F11, Q, E, R, M, C, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
// Where the player's last deliberate input came from.
enum class InputDevice { Touch, Keyboard, Gamepad };

// One finger or the mouse. Positions are window pixels, origin top-left.
struct Pointer {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

// Raw device state for one frame. The window (SDL) and scenario scripts feed
// it between frames; the UI, the on-screen controls and the player's
// bindings (InputBindings) read it.
//
// Keys and gamepad buttons are kept by SDL's names ("Return", "Escape", "H";
// "a", "start", "dpup"), the names the options file binds, so a binding may
// name any key. The enums are shorthands for the names the engine uses.
class Input {
 public:
  static bool keyHeld(const std::string& name);
  static bool keyPressed(const std::string& name);  // went down since the last frame
  // Went up since the last frame. A key pressed and let go within one frame
  // reads as held and pressed for that frame and as released in the next.
  static bool keyReleased(const std::string& name);
  static bool keyHeld(Key key);
  static bool keyPressed(Key key);
  static float axis(GamepadAxis axis);  // -1..1 (triggers 0..1)
  static bool buttonHeld(const std::string& name);
  static bool buttonPressed(const std::string& name);
  static bool buttonReleased(const std::string& name);  // as keyReleased
  static bool buttonHeld(GamepadButton button);
  // Whether any key or gamepad button went down since the last frame.
  static bool anyPressed();
  // Whether any key or gamepad button is held, or went down or up since the last frame.
  static bool anyKeyOrButtonActive();
  // The keys and the gamepad buttons that went down since the last frame, by name.
  static std::vector<std::string> keysPressed();
  static std::vector<std::string> buttonsPressed();
  static const std::vector<Pointer>& pointers();  // down ones, and ones released this frame
  static glm::vec3 acceleration();                // device tilt, (0,0,-1) lying flat
  // Whether an accelerometer (the device's or a pad's) feeds acceleration().
  static bool hasAccelerometer();
  static glm::vec2 windowSize();
  // Touch until a key, a button or a stick pushed past its rest says otherwise.
  static InputDevice lastDevice();
  // Whether the on-screen controls (UiElement::touchOnly) are drawn and take
  // presses: touch is the device in use and they were not put away since the
  // last finger or mouse press.
  static bool touchControlsShown();
  // Puts them away until the next press (a level starting on a machine
  // without a touch screen).
  static void hideTouchControls();
  // Whether the machine has a touch screen; the window says, headless has none.
  static bool touchScreen();
  static void setTouchScreen(bool present);
  // The pointer id the window gives the mouse (fingers have others).
  static constexpr int kMouse = 0;
  // Whether the touch in use is the mouse: the last press was kMouse's.
  static bool mouseInUse();

  static void setKey(const std::string& name, bool down);
  static void setKey(Key key, bool down);
  static void setAxis(GamepadAxis axis, float value);
  static void setButton(const std::string& name, bool down);
  static void setButton(GamepadButton button, bool down);
  // Every button up and every axis at rest (a pad unplugged).
  static void releaseGamepad();
  static void pointerDown(int id, glm::vec2 position);
  static void pointerMove(int id, glm::vec2 position);
  static void pointerUp(int id, glm::vec2 position);
  static void setAcceleration(glm::vec3 value);
  static void setAccelerometer(bool present);
  // A file dropped on the window; taken, once, by whoever plays it.
  static void fileDropped(const std::string& path);
  static std::vector<std::string> takeDroppedFiles();
  static void setWindowSize(glm::vec2 size);
  // Called after each frame: clears this frame's edges and released pointers.
  static void endFrame();
  static void reset();

  static const char* nameOf(Key key);
  static const char* nameOf(GamepadButton button);
};

}  // namespace platform
