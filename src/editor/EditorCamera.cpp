/*
 * Moves the editor's camera over the level. The view's centre, size, yaw and mode live in
 * LevelEditing::view(), not here: update() changes them from keys and gamepad, drag(), zoom() and
 * lookAt() change them for callers, and lateUpdate() turns them into the camera's pose. The centre
 * is a glm::vec2 whose y is world z.
 */
#include "editor/EditorCamera.h"

#include <algorithm>
#include <cmath>

#include "editor/LevelEditing.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

using platform::GamepadAxis;
using platform::Input;

namespace {
constexpr float kNearest = 20.0f, kFarthest = 1200.0f;  // metres from the centre to the top edge
constexpr float kPanShare = 1.2f;                       // of the view's half height a second
constexpr float kStickDead = 0.2f;

float aspect() {
  const glm::vec2 window = Input::windowSize();
  return window.y > 0.0f ? window.x / window.y : 16.0f / 9.0f;
}
}  // namespace

// Scales the point by the flat view's half extents and ignores yaw, so the result matches the
// picture only while orbit is off. With size 90 in a 1600 by 900 window, the right edge lies 160 m
// from the centre.
glm::vec3 EditorCamera::groundAt(glm::vec2 windowPoint) const {
  const LevelEditing::View& v = LevelEditing::view();
  const glm::vec2 window = glm::max(Input::windowSize(), glm::vec2(1.0f));
  const glm::vec2 unit = windowPoint / window * 2.0f - 1.0f;  // -1..1, y down
  return {v.centre.x + unit.x * v.size * aspect(), 0.0f, v.centre.y + unit.y * v.size};
}

void EditorCamera::drag(glm::vec2 windowPixels) {
  LevelEditing::View& v = LevelEditing::view();
  const float metresPerPixel = v.size * 2.0f / std::max(Input::windowSize().y, 1.0f);
  // Subtracted so the ground follows the pointer: at size 100 in a window 1000 pixels high, 50
  // pixels right moves the centre 10 m left.
  v.centre -= windowPixels * metresPerPixel;
}

void EditorCamera::zoom(float factor) {
  LevelEditing::View& v = LevelEditing::view();
  v.size = std::clamp(v.size * factor, kNearest, kFarthest);
}

void EditorCamera::lookAt(glm::vec2 centre) { LevelEditing::view().centre = centre; }

void EditorCamera::update() {
  LevelEditing::View& v = LevelEditing::view();
  const float dt = platform::Time::unscaledDeltaTime();
  if (Input::keyPressed("Tab") || Input::buttonPressed("y")) v.orbit = !v.orbit;
  glm::vec2 push{0.0f};
  if (Input::keyHeld("A")) push.x -= 1.0f;
  if (Input::keyHeld("D")) push.x += 1.0f;
  if (Input::keyHeld("W")) push.y -= 1.0f;
  if (Input::keyHeld("S")) push.y += 1.0f;
  const glm::vec2 stick(Input::axis(GamepadAxis::RightX), Input::axis(GamepadAxis::RightY));
  if (glm::length(stick) > kStickDead) push += stick;
  if (v.orbit) {
    v.yaw += push.x * 90.0f * dt;
    // In orbit a sideways push has been spent on turning, so only the forward part may move the
    // centre.
    push.x = 0.0f;
    // Ahead is where the orbit view looks.
    const float a = glm::radians(v.yaw);
    push = glm::vec2(std::sin(a), -std::cos(a)) * -push.y;
  }
  v.centre += push * v.size * kPanShare * dt;
  float zoomBy = 0.0f;
  if (Input::keyHeld("Q")) zoomBy += 1.0f;
  if (Input::keyHeld("E")) zoomBy -= 1.0f;
  zoomBy += Input::axis(GamepadAxis::TriggerLeft) - Input::axis(GamepadAxis::TriggerRight);
  // The exponential makes zooming independent of frame rate: one second on Q multiplies the size
  // by about 4.5, however many frames it takes.
  if (zoomBy != 0.0f) zoom(std::exp(zoomBy * dt * 1.5f));
}

void EditorCamera::lateUpdate() {
  if (!camera) return;
  const LevelEditing::View& v = LevelEditing::view();
  platform::Transform& eye = camera->object().transform();
  const glm::vec3 centre(v.centre.x, 0.0f, v.centre.y);
  camera->orthographic = !v.orbit;
  camera->farPlane = 3000.0f;
  if (!v.orbit) {
    camera->orthographicSize = v.size;
    eye.setPosition(centre + glm::vec3(0.0f, 600.0f, 0.0f));
    // Looking straight down this way puts -Z at the top of the screen, which groundAt() and drag()
    // rely on.
    eye.setRotation(glm::angleAxis(glm::radians(-90.0f), platform::kRight));
    return;
  }
  // Back from the centre along the view's heading, and up at 35 degrees.
  const float a = glm::radians(v.yaw);
  const glm::vec3 back(-std::sin(a), 0.0f, std::cos(a));
  const float distance = v.size * 1.6f;
  eye.setPosition(centre + back * (distance * 0.82f) + glm::vec3(0.0f, distance * 0.57f, 0.0f));
  eye.lookAt(centre);
}
