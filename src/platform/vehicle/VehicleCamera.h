#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The driving camera, in one of four views the player cycles through (the
// camera button, key C, gamepad Y): chase near, chase far, the driver's seat
// and straight down.
//
// The chase views sit behind and above the target, swing round after it
// with a lag so a turn reads as a turn, and look ahead of the bus so it does
// not hide the road; reversing, they rise behind the tail until the whole
// bus and kRoadBehind metres of the road behind it fit the picture. A
// sphere cast from the bus towards the camera pulls it in front of walls and
// trees at once; it eases back out when the way is clear. It never enters
// the target's body box. A hit on the target shakes the view.
class VehicleCamera : public Behaviour {
 public:
  enum class View { ChaseNear, ChaseFar, Cockpit, TopDown };
  static constexpr int kViews = 4;
  static constexpr float kRoadBehind = 10.0f;  // m behind the tail kept in sight reversing
  // The share of the half-picture, across and up or down from its middle,
  // the reversing framing fills: clear of the clock above and the dashboard
  // below.
  static constexpr float kFitAcross = 0.85f;
  static constexpr float kFitUpDown = 0.55f;

  // The view of every driving camera. The player's choice is kept in the
  // options file: restoreView() takes it from there when a level starts, and
  // nextView() saves it (a headless run keeps it for the run only).
  static View view();
  static void setView(View view);
  static void restoreView();
  static void nextView();

  struct Chase {
    float distance;  // m behind the origin of a target whose body's tail is 5 m behind it
    float height;    // m above it
  };

  Ref<SceneObject> target;
  Chase nearChase{13.4f, 5.2f};
  Chase farChase{19.9f, 8.0f};
  float lookHeight = 1.5f;  // the pivot above the origin the chase looks from and at
  float lookAhead = 12.0f;  // m ahead of the bus the chase looks, more with speed
  // m under the pivot the chase aims ahead: looking down so the bus stands
  // in the view's upper part, clear of the dashboard along the bottom.
  float aimBelow = 3.6f;
  float turnSpeed = 3.0f;     // 1/s: how fast the camera swings round after the bus
  float clearance = 0.6f;     // m kept between the camera and the body box
  float probeRadius = 0.4f;   // m: the sphere cast, about the near plane's size
  float easeOutSpeed = 5.0f;  // m/s the camera backs out after a pull-in
  float topDownHeight = 48.0f;
  glm::vec3 cockpitEye{-0.65f, 2.25f, -4.5f};  // the driver's eyes, in the target's frame
  // Shown only in the cockpit view (the mirrors' cameras).
  SceneObject* cockpitOnly = nullptr;

  // Starts a shake of this strength (0..1); stronger ones override weaker.
  // None while the player's options reduce motion.
  void shake(float strength);

  void onEnable() override;
  void lateUpdate() override;

 private:
  void readViewInput();
  struct Framing {
    glm::vec3 position{0.0f};
    glm::vec3 look{0.0f};
  };
  void chase(SceneObject& target, const Chase& setting);
  // Reversing: from behind the tail and above, as near as lets the bus and
  // the road behind it fit; `farther` stretches that for the far chase.
  Framing reverseFraming(const SceneObject& target, float farther) const;
  void keepOutOfBody(SceneObject& target, glm::vec3& position) const;
  float pullIn(const SceneObject& target, glm::vec3 pivot, glm::vec3 desired);

  float heading_ = 0.0f;
  float pulled_ = 0.0f;     // m short of the place the view asks for, after a pull-in
  float reversing_ = 0.0f;  // 0 forward .. 1 reversing framing
  float shake_ = 0.0f;
  bool placed_ = false;
  bool gamepadY_ = false;
};

}  // namespace platform
