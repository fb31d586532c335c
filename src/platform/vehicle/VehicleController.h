#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/DriveInput.h"
#include "platform/vehicle/VehicleGeometry.h"
#include "platform/vehicle/VehicleTuning.h"

namespace platform {

class Collider;
class SceneObject;

// The drivable bus: a raycast vehicle on the object's rigid body, its fuel,
// sounds and dashboard. On create it makes the child "All Audio Sources"
// and keeps its engine, skid, reverse-beep, indicator, air-brake, rolling
// and impact sources under it.
//
// The object carries a RigidBody and a box Collider (the body, as big as
// geometry's box); the wheels hang where geometry puts them. wheelVisuals are
// in geometry's order: front left, front right, rear left, rear right (then
// the second rear axle).
//
// Each fixed step it reads the driving input: the one given by setInput(),
// or else, on the player's bus (the tag the game names with setPlayerTag),
// DriveInput::current().
// Nothing drives it while acceptsInput is false or controls are hidden (the
// input is still read). Brake held at a standstill (0.4 s) engages reverse;
// throttle at a standstill engages drive again.
class VehicleController : public Behaviour {
 public:
  enum class Indicator { Off, Right, Left, All };
  // Touch steering for the whole run: 0 buttons, 1 tilt, 2 wheel, 3 joystick.
  // Kept by SteeringMode, which the on-screen controls obey.
  static int steeringMode();
  static bool setSteeringMode(int mode);
  // The tag of the vehicle the player drives, named by the game at start.
  static void setPlayerTag(std::string tag);
  static const std::string& playerTag();

  VehicleTuning tuning;
  VehicleGeometry geometry;
  float fuelTank = 100.0f;  // litres, 100 = full
  float maxEngineSoundVolume = 0.8f;
  // The tyres' noise on the ground driven on: "rolling" (asphalt) or "rolling-gravel".
  std::string groundSound = "rolling";
  // Wheel objects turned and steered to match the physics (made by the scene).
  std::vector<SceneObject*> wheelVisuals;
  bool acceptsInput = true;
  // When set, the input counts only while this (the HUD's driving controls) is shown.
  const SceneObject* controls = nullptr;

  // The dashboard buttons; the game adds to them. With a hook set, the hook
  // owns the indicator state (it calls setIndicator); without one, a button
  // toggles its own state. Buttons work only while this vehicle is live.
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
  float brakePedal() const { return brake_; }  // 0..1, what the brake lights show
  float steering() const;                      // front wheel angle, radians, positive to the left
  float steeringLock() const;                  // radians full steer reaches now (less at speed)
  float revs() const;                          // 0 idle .. 1 red line
  float skid() const;                          // 0 gripping .. 1 sliding (tyre marks, the skid sound)
  // What each wheel stands on after the last physics step, in geometry's
  // order; null for a wheel in the air.
  std::vector<const Collider*> wheelGround() const;

  // How hard the bus last hit something (0..1), handed out once: the
  // driving camera shakes by it.
  float takeImpact();

  // Drives with this input from now on instead of the devices' (tests, autopilot).
  void setInput(const DriveInput& input) { input_ = input; }

  VehicleController();
  ~VehicleController() override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;
  void onCollisionEnter(Collision& collision) override;

 private:
  struct Physics;
  void build();
  void drive(const DriveInput& input);
  void tuneWheels();
  void antiRoll();
  void updateSounds();
  void updateWheels();

  Indicator indicator_ = Indicator::Off;
  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float impact_ = 0.0f;
  std::optional<DriveInput> input_;
  std::unique_ptr<Physics> physics_;
};

}  // namespace platform
