/*
 * Blends looped engine recordings into one sound that follows revs and load. onCreate() sets up a
 * coasting and a pulling source per layer plus a whine; follow(), meant to be called each frame
 * since it advances by the frame time, smooths its inputs, turns the revs into a firing rate and
 * sets pitch and volume on all sources.
 */
#include "platform/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineLayers.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
constexpr float kIdleRevs = 0.15f;
constexpr float kIdleHz = 30.0f;  // 600 rpm, six cylinders
constexpr float kRedLineHz = 120.0f;
constexpr float kRevsLag = 0.08f;  // s: the flywheel's inertia, and no click when the revs jump
constexpr float kLoadLag = 0.15f;
constexpr float kShiftLift = 0.3f;   // s off the throttle while a gear goes in
constexpr float kWhineFrom = 0.45f;  // revs where the turbo starts to be heard
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

AudioSource& layerSource(SceneObject& parent, const std::string& clip) {
  auto& s = SceneObject::create("Engine " + clip, &parent).add<AudioSource>();
  s.clip = SoundBank::get(clip);
  s.loop = true;
  s.spatial = true;
  return s;
}

void keepPlaying(AudioSource* s) {
  if (s && !s->isPlaying()) s->play();
}

// The exponential makes the glide independent of frame rate: after one lag's worth of time about
// 63% of the gap is closed, however many frames that took.
float approach(float value, float target, float lag) {
  return value + (target - value) * (1.0f - std::exp(-Time::deltaTime() / lag));
}
}  // namespace

void EngineSound::onCreate() {
  for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
    // The lowest coasting layer reuses an AudioSource already on the object, if there is one, and
    // leaves its clip and settings as they are.
    AudioSource* own = layer == 0 ? object().get<AudioSource>() : nullptr;
    coasting_.push_back(own ? own : &layerSource(object(), EngineLayers::clipName(layer, false)));
    pulling_.push_back(&layerSource(object(), EngineLayers::clipName(layer, true)));
  }
  whine_ = &layerSource(object(), "engine-whine");
}

float EngineSound::firingHz() const {
  const float revs = std::max(revs_, kIdleRevs);
  // Linear from idle to the red line: revs of 0.575 lie halfway and give 75 Hz at a pitchScale of
  // 1.
  return pitchScale * (kIdleHz + (kRedLineHz - kIdleHz) * (revs - kIdleRevs) / (1.0f - kIdleRevs));
}

void EngineSound::follow(float revs, float load, int gear, float volume) {
  if (coasting_.empty()) return;  // not created yet
  // Only a change between two forward gears lifts the throttle; moving through neutral or reverse
  // does not.
  if (gear > 0 && gear_ > 0 && gear != gear_) shiftLeft_ = kShiftLift;
  gear_ = gear;
  shiftLeft_ = std::max(0.0f, shiftLeft_ - Time::deltaTime());
  const float loadTarget = shiftLeft_ > 0.0f ? 0.0f : std::clamp(load, 0.0f, 1.0f);
  // Negative revs mean nothing has been heard yet, so the first value is taken as it is instead of
  // gliding up to it.
  revs_ = revs_ < 0.0f ? revs : approach(revs_, revs, kRevsLag);
  load_ = approach(load_, loadTarget, kLoadLag);

  // Where the firing rate falls between the layers, in steps of their spacing.
  const float hz = firingHz();
  const float spacing = std::log(EngineLayers::firingHz(1) / EngineLayers::firingHz(0));
  const float at = std::clamp(std::log(hz / EngineLayers::firingHz(0)) / spacing, 0.0f,
                              static_cast<float>(EngineLayers::kCount - 1));
  // Stops one short of the last layer so that below + 1 always exists; at the very top, between
  // becomes 1 and the last layer takes the full share.
  const int below = std::min(static_cast<int>(at), EngineLayers::kCount - 2);
  const float between = at - static_cast<float>(below);
  const float loudness = volume * (0.6f + 0.4f * load_) * (0.75f + 0.25f * revs_);
  for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
    float share = 0.0f;  // equal-power cross-fades, so the blend never dips
    if (layer == below) share = std::cos(between * kHalfPi);
    if (layer == below + 1) share = std::sin(between * kHalfPi);
    // Both blended layers are resampled to the same firing rate, so they don't beat against each
    // other. A layer recorded at 60 Hz would play at 0.75 for 45 Hz.
    const float pitch = hz / EngineLayers::firingHz(layer);
    AudioSource* coast = coasting_[static_cast<std::size_t>(layer)];
    AudioSource* pull = pulling_[static_cast<std::size_t>(layer)];
    coast->pitch = pull->pitch = pitch;
    coast->volume = loudness * share * std::cos(load_ * kHalfPi);
    pull->volume = loudness * share * std::sin(load_ * kHalfPi);
    // Layers with no share keep looping at zero volume, ready to fade in.
    keepPlaying(coast);
    keepPlaying(pull);
  }
  // Squaring the boost brings the whine in gently: revs of 0.725 give 0.5, which counts as 0.25.
  const float boost = std::clamp((revs_ - kWhineFrom) / (1.0f - kWhineFrom), 0.0f, 1.0f);
  whine_->pitch = 12.0f * hz / EngineLayers::kWhineHz;
  whine_->volume = volume * 0.3f * boost * boost * (0.4f + 0.6f * load_);
  keepPlaying(whine_);
}

}  // namespace platform
