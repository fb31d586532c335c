#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace platform {

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, H, Escape, Enter, F11, Q, E, R, M, C, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Count };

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
// it between frames; the UI and the on-screen controls read it.
class Input {
 public:
  static bool keyHeld(Key key);
  static bool keyPressed(Key key);  // went down since the last frame
  static float axis(GamepadAxis axis);  // -1..1 (triggers 0..1)
  static bool buttonHeld(GamepadButton button);
  static const std::vector<Pointer>& pointers();  // down ones, and ones released this frame
  static glm::vec3 acceleration();  // device tilt, (0,0,-1) lying flat
  static glm::vec2 windowSize();

  static void setKey(Key key, bool down);
  static void setAxis(GamepadAxis axis, float value);
  static void setButton(GamepadButton button, bool down);
  static void pointerDown(int id, glm::vec2 position);
  static void pointerMove(int id, glm::vec2 position);
  static void pointerUp(int id, glm::vec2 position);
  static void setAcceleration(glm::vec3 value);
  static void setWindowSize(glm::vec2 size);
  // Called after each frame: clears this frame's edges and released pointers.
  static void endFrame();
  static void reset();
};

}  // namespace platform
