#pragma once
#include <cstdint>
#include <map>

#include <glm/glm.hpp>

struct _SDL_Sensor;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

// The accelerometer tilt steering reads: the device's own, else that of the
// first game controller that has one. It feeds Input::setAcceleration and
// tells Input whether there is one at all, so the settings can offer tilt
// only where it steers.
class TiltSensor {
 public:
  TiltSensor() = default;
  TiltSensor(const TiltSensor&) = delete;
  TiltSensor& operator=(const TiltSensor&) = delete;
  ~TiltSensor();

  // Once SDL's sensors have started: the device's accelerometer, if any.
  void open();
  // After a pad comes or goes: keeps the pad in use while it is there, else
  // takes the first with an accelerometer (none while the device has one).
  void choosePad(const std::map<std::int32_t, _SDL_GameController*>& pads);
  // Before SDL stops (the pads are the window's to close).
  void close();
  // A reading of the sensor in use; false for any other event.
  bool handle(const SDL_Event& event);

  // An SDL accelerometer reading (m/s², the device at rest reads g away from
  // the earth) as Input keeps it: gravity, in g, in the device's axes.
  static glm::vec3 gravity(const float data[3]);

 private:
  void report() const;

  _SDL_Sensor* device_ = nullptr;
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace platform
