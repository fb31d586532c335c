#include "platform/core/Input.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {
struct State {
  std::array<bool, static_cast<int>(Key::Count)> held{};
  std::array<bool, static_cast<int>(Key::Count)> pressed{};
  std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};
  std::array<bool, static_cast<int>(GamepadButton::Count)> buttons{};
  std::vector<Pointer> pointers;
  glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
  glm::vec2 windowSize{1280.0f, 720.0f};
};
State state;

Pointer* findPointer(int id) {
  for (auto& p : state.pointers) {
    if (p.id == id && p.down) return &p;
  }
  return nullptr;
}
}  // namespace

bool Input::keyHeld(Key key) { return state.held[static_cast<int>(key)]; }
bool Input::keyPressed(Key key) { return state.pressed[static_cast<int>(key)]; }
float Input::axis(GamepadAxis axis) { return state.axes[static_cast<int>(axis)]; }
bool Input::buttonHeld(GamepadButton button) { return state.buttons[static_cast<int>(button)]; }
const std::vector<Pointer>& Input::pointers() { return state.pointers; }
glm::vec3 Input::acceleration() { return state.acceleration; }
glm::vec2 Input::windowSize() { return state.windowSize; }

void Input::setKey(Key key, bool down) {
  const int k = static_cast<int>(key);
  if (down && !state.held[k]) state.pressed[k] = true;
  state.held[k] = down;
}

void Input::setAxis(GamepadAxis axis, float value) { state.axes[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f); }

void Input::setButton(GamepadButton button, bool down) { state.buttons[static_cast<int>(button)] = down; }

void Input::pointerDown(int id, glm::vec2 position) {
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
void Input::setWindowSize(glm::vec2 size) { state.windowSize = size; }

void Input::endFrame() {
  state.pressed.fill(false);
  std::erase_if(state.pointers, [](const Pointer& p) { return !p.down; });
  for (auto& p : state.pointers) p.pressedThisFrame = false;
}

void Input::reset() { state = State{}; }

}  // namespace platform
