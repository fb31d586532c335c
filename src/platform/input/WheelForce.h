#pragma once
#include <cstdint>
#include <memory>

struct _SDL_Joystick;

namespace platform {

// Force feedback on the wheel in use, at the strength of the options'
// `forceFeedback` (0 turns it off): a centring spring, road rumble and
// jolts. The device behind it is SDL's haptic API (open()); a wheel without
// haptics has none, and then nothing is felt. Tests stand in their own.
class WheelForce {
 public:
  // What a force-feedback device is asked, each 0..1.
  class Device {
   public:
    virtual ~Device() = default;
    virtual void spring(float stiffness) = 0;  // held until changed
    virtual void rumble(float strength, std::uint32_t milliseconds) = 0;
    virtual void jolt(float strength) = 0;
  };

  // SDL's haptic device of `wheel`, or none when it has no haptics.
  static std::unique_ptr<Device> open(_SDL_Joystick* wheel);
  static void attach(std::unique_ptr<Device> device);
  static void detach();
  static Device* device();

  // The centring spring for `speedShare` of the bus's speed (0 at a
  // standstill, 1 at speed): it firms up as the bus goes faster.
  static void centring(float speedShare);
  static void rumble(float strength, std::uint32_t milliseconds);
  static void jolt(float strength);
};

}  // namespace platform
