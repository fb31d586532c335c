/*
 * Turns the ride's running score and fault count into the meter's face, bar and number at every
 * update. The score sets the lasting look, while a rise in the fault count overrides the face for
 * kFrownFor seconds.
 */
#include "scenes/RideMeter.h"

#include <string>

#include "gameplay/LevelControlling.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/HudLook.h"
#include "vehicle/RideMonitor.h"

namespace {
constexpr int kHappyFrom = 85, kPlainFrom = 60;  // the stop's score the face reads
}

void RideMeter::update() {
  const RideMonitor* ride = RideMonitor::current();
  const LevelControlling* level = LevelControlling::instance();
  const bool riding = ride && level && level->passengerNo > 0 && !level->levelEnded();
  if (meter && meter->activeSelf() != riding) meter->setActive(riding);
  if (!riding) {
    // Keeps the count in step while the meter is off, so earlier faults cause no frown when it
    // comes on.
    if (ride) faultsSeen_ = ride->faults();
    return;
  }
  const int score = ride->score().runningScore();
  if (ride->faults() > faultsSeen_) {
    faultsSeen_ = ride->faults();
    frownLeft_ = kFrownFor;
    const auto* body = ride->object().get<platform::RigidBody>();
    if (grumble && !(body && body->isKinematic())) grumble->play();
  }
  frownLeft_ -= platform::Time::deltaTime();
  // A score of 59 is unhappy, 60 to 84 plain, 85 happy; during a frown only the face changes, not
  // the bar.
  if (face) face->sprite = frownLeft_ > 0.0f || score < kPlainFrom ? unhappy : score < kHappyFrom ? plain : happy;
  if (bar) {
    bar->setFillAmount(static_cast<float>(score) / 100.0f);
    bar->color = score < kPlainFrom ? HudLook::kRed : score < kHappyFrom ? HudLook::kAmber : HudLook::kGreen;
  }
  if (scoreText) scoreText->text = std::to_string(score);
}
