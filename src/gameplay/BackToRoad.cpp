/*
 * The press, the fade and the move are separate steps. BackToRoadBtn only starts the fade clock;
 * update advances it each frame, calls putBack once when the view is fully covered, and sets the
 * clock back to -1 at the end, which lets the next press in. In update, refusal only chooses the
 * text of the notice; the button makes its own shorter check.
 */
#include "gameplay/BackToRoad.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LevelControlling.h"
#include "gameplay/RouteGuide.h"
#include "gameplay/TimeUPHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/InputBindings.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notice.h"
#include "vehicle/PlayerHandler.h"

using platform::tr;

namespace {
constexpr float kGroundProbe = 30.0f;  // m above the route the ground is looked for from
}  // namespace

// The first reason that applies wins, so the order decides what the player reads. The level and
// the UI controller must both exist when this is called.
std::string BackToRoad::refusal() const {
  if (platform::InputTape::mode() == platform::InputTape::Mode::Playing) {
    return tr("Back to the road: not while a replay plays");
  }
  const LevelControlling* level = LevelControlling::Instance();
  const UiObjectController* ui = UiObjectController::Instance();
  if (level->levelEnded()) return tr("Back to the road: the level is over");
  // Hidden driving controls mean either boarding or a held bay; a parkingNumber above 0 tells them
  // apart.
  if (!ui->gamePlayControlsPanel || !ui->gamePlayControlsPanel->activeInHierarchy()) {
    const PlayerHandler* bus = PlayerHandler::Instance();
    return bus && bus->parkingNumber > 0 ? tr("Back to the road: not while a bay is being held")
                                         : tr("Back to the road: not during boarding");
  }
  // Any time scale below 1 counts, not just a full stop.
  if (platform::FocusPanel::shown() > 0 || platform::Time::scale() < 1.0f) {
    return tr("Back to the road: not while a dialog is open");
  }
  if (!guide || !guide->offRoad()) return tr("Back to the road: the bus is on the road");
  return "";
}

void BackToRoad::BackToRoadBtn() {
  // A press during a fade is dropped, so one fade can't move the bus or charge the cost twice.
  if (fading() || !guide || LevelControlling::Instance()->levelEnded()) return;
  fadeAt_ = 0.0f;
  moved_ = false;
  if (fade) fade->object().setActive(true);
}

void BackToRoad::update() {
  // The key presses the button while it shows; otherwise it is told why not.
  if (platform::InputBindings::pressed("back-to-road") && !fading()) {
    if (const std::string why = refusal(); !why.empty()) platform::Notice::show(why);
  }
  if (!fading()) return;
  fadeAt_ += platform::Time::deltaTime();
  if (fadeAt_ >= kFade && !moved_) {
    moved_ = true;
    putBack();
  }
  // With kFade at 0.3, alpha is 0.5 at 0.15 s, 1 at 0.3 s and 0.5 again at 0.45 s. A long frame
  // can overshoot the end, and the clamp below keeps that from going negative.
  const float alpha = fadeAt_ < kFade ? fadeAt_ / kFade : 1.0f - (fadeAt_ - kFade) / kFade;
  if (fade) fade->color.a = std::clamp(alpha, 0.0f, 1.0f);
  if (fadeAt_ >= 2.0f * kFade) {
    fadeAt_ = -1.0f;
    if (fade) fade->object().setActive(false);
  }
}

void BackToRoad::putBack() {
  LevelControlling* level = LevelControlling::Instance();
  platform::SceneObject* bus = level->selectedBus();
  // The level can end between the press and the dark; the fade then runs out with nothing moved
  // and nothing charged.
  if (!bus || level->levelEnded()) return;
  const float metre = guide->returnMetre();
  glm::vec3 at = guide->route.pointAt(metre);
  auto* body = bus->get<platform::RigidBody>();
  // On the ground as it is there: a bridge's deck, a bank.
  if (auto* world = platform::Engine::get().findService<platform::PhysicsWorld>()) {
    // The ray is 60 m long from 30 m up, so it reaches 30 m below the route too. Without a hit the
    // route's own height stands.
    if (auto hit = world->raycast(at + platform::kUp * kGroundProbe, -platform::kUp, 2.0f * kGroundProbe, body)) {
      at.y = hit->point.y;
    }
  }
  bus->transform().setPosition(at);
  bus->transform().setRotation(platform::fromHeading(guide->route.headingAt(metre)));
  if (body) {
    // Without this the bus would carry its old speed and spin into the new place.
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    body->syncFromTransform();
  }
  guide->returnedTo(metre);
  // The cost runs through the clock's own steps, so a minute rolls over and
  // the time-up comes exactly as they would.
  for (int step = 0; step < static_cast<int>(kCost / kCostStep); ++step) {
    // That is 10 / 0.5 = 20 steps, exact in float, so the cast drops none.
    if (clock) clock->countDown(kCostStep);
  }
  level->total_time_play += kCost;
  platform::Log::line("Back to the road at {} m", std::lround(metre));
}
