#include "audio/RoadActorEngine.h"

#include <algorithm>
#include <cmath>

#include "gameplay/PlayerPrefsHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kTopSpeed = 15.0f;  // m/s where a car's engine is at its busiest
constexpr float kLag = 0.3f;        // s
}  // namespace

void RoadActorEngine::update() {
  if (!engine) return;
  const glm::vec3 at = transform().position();
  const float dt = platform::Time::deltaTime();
  if (speed_ < 0.0f || dt <= 0.0f) {
    speed_ = 0.0f;
  } else {
    const float now = glm::length(at - last_) / dt;
    speed_ += (now - speed_) * (1.0f - std::exp(-dt / kLag));
  }
  last_ = at;
  const float share = std::clamp(speed_ / kTopSpeed, 0.0f, 1.0f);
  // A smaller engine than the bus's: the same layer turned higher.
  engine->pitch = 1.3f + 0.8f * share;
  engine->volume = 0.35f + 0.45f * share;
  if (heard_ && !engine->isPlaying()) engine->play();
}

void RoadActorEngine::onFirstFrame() { heard_ = PlayerPrefsHandler::SoundOnOff() != 1; }
