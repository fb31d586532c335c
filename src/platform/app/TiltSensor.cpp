/*
 * Keeps one accelerometer source at a time and turns its SDL events into a gravity vector for
 * Input. A device sensor found by open shuts the pads out, since choosePad then returns at once.
 * Pads are borrowed pointers, dropped here but not closed.
 */
#include "platform/app/TiltSensor.h"

#include <SDL.h>

#include "platform/core/Input.h"

namespace platform {
namespace {
constexpr glm::vec3 kLyingFlat{0.0f, 0.0f, -1.0f};
}  // namespace

TiltSensor::~TiltSensor() { close(); }

void TiltSensor::close() {
  if (device_) SDL_SensorClose(device_);
  device_ = nullptr;
  pad_ = nullptr;
  Input::setAccelerometer(false);
}

void TiltSensor::open() {
  for (int i = 0; i < SDL_NumSensors() && !device_; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) device_ = SDL_SensorOpen(i);
  }
  report();
}

void TiltSensor::choosePad(const std::map<std::int32_t, _SDL_GameController*>& pads) {
  if (device_) return;
  for (const auto& [id, pad] : pads) {
    // Only the address is compared, so a pad that has already been closed is not touched.
    if (pad == pad_) return;
  }
  // The pad in use has gone: the bus stops steering by it.
  if (pad_) Input::setAcceleration(kLyingFlat);
  pad_ = nullptr;
  for (const auto& [id, pad] : pads) {
    // SDL sends no readings until the sensor is enabled, so a pad that refuses is passed over.
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
      pad_ = pad;
      break;
    }
  }
  report();
}

bool TiltSensor::handle(const SDL_Event& event) {
  if (event.type == SDL_SENSORUPDATE && device_ && event.sensor.which == SDL_SensorGetInstanceID(device_)) {
    Input::setAcceleration(gravity(event.sensor.data));
    return true;
  }
  if (event.type == SDL_CONTROLLERSENSORUPDATE && pad_ && event.csensor.sensor == SDL_SENSOR_ACCEL &&
      event.csensor.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
    Input::setAcceleration(gravity(event.csensor.data));
    return true;
  }
  return false;
}

glm::vec3 TiltSensor::gravity(const float data[3]) {
  // A device flat on its back reads about (0, 0, 9.81), which becomes (0, 0, -1), as in
  // kLyingFlat.
  return -glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
}

void TiltSensor::report() const { Input::setAccelerometer(device_ || pad_); }

}  // namespace platform
