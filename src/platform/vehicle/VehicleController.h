#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/vehicle/VehicleTuning.h"

namespace platform {

class SceneObject;

// The drivable bus: a raycast vehicle on the object's rigid body, its fuel,
// sounds and dashboard. On create it makes the child "All Audio Sources"
// and keeps its engine, skid, reverse-beep and indicator sources under it.
class VehicleController : public Behaviour {
 public:
  enum class Indicator { Off, Right, Left, All };
  // Touch steering for the whole run: 0 buttons, 1 tilt, 2 wheel, 3 joystick.
  static int steeringMode;

  VehicleTuning tuning;
  int wheelCount = 4;  // 4 or 6
  float fuelTank = 100.0f;  // litres, 100 = full
  float maxEngineSoundVolume = 0.8f;
  // Wheel objects turned and steered to match the physics (made by the scene).
  std::vector<SceneObject*> wheelVisuals;

  // The dashboard buttons; the game adds to them.
  std::function<void()> onLeftIndicator;
  std::function<void()> onRightIndicator;
  std::function<void()> onHazard;
  Indicator indicator() const { return indicator_; }
  void setIndicator(Indicator state);
  void leftIndicatorButton();
  void rightIndicatorButton();
  void hazardButton();

  float speedKmh() const;
  float speed() const;  // m/s, signed: negative in reverse
  int gear() const;     // -1 reverse, 0 neutral, 1.. forward
  float throttle() const { return throttle_; }

  void onCreate() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

 private:
  Indicator indicator_ = Indicator::Off;
  float throttle_ = 0.0f;
  struct Physics;
  Physics* physics_ = nullptr;
};

}  // namespace platform
