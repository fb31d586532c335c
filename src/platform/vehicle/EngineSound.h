#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class AudioSource;

// The bus engine as heard: the EngineLayers either side of the engine's
// firing rate cross-faded and pitch-bent to it, the pulling and coasting
// takes blended by load, and the turbo's whine over them at high revs. It
// lives on the object of the vehicle's "Engine" source, which plays the
// coasting idle layer; the other layers play from children of it.
class EngineSound : public Behaviour {
 public:
  // Firing rate for the same revs, relative to a nine-tonne bus: heavier
  // engines turn slower and sound lower.
  float pitchScale = 1.0f;

  void onCreate() override;
  // Once a frame: revs 0 idle .. 1 red line, load 0..1, the engaged gear
  // and the loudest the engine may be.
  void follow(float revs, float load, int gear, float volume);

  // Firing pulses per second at these revs (after smoothing), for tests and the dashboard's ear.
  float firingHz() const;

 private:
  std::vector<AudioSource*> coasting_;
  std::vector<AudioSource*> pulling_;
  AudioSource* whine_ = nullptr;
  float revs_ = -1.0f;  // smoothed; < 0 until the first frame
  float load_ = 0.0f;
  int gear_ = 0;
  float shiftLeft_ = 0.0f;  // seconds of the clutch's lift still to come
};

}  // namespace platform
