/*
 * Runs a bus on flat ground in fixed steps and checks its speed, pose, gear, fuel, sounds and
 * indicators after a set stretch of driving. Driving mostly goes through the fixture's drive,
 * which hands the controller one input and then steps the engine; the two tests about the player's
 * tag hold down a key instead. Motion is mostly checked against loose limits, while repeatability,
 * a frozen body and an idle tank are compared exactly.
 */
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "vehicle_fixture.h"

using namespace platform;
using namespace vehicle_test;

namespace {

// Equals one second as long as Time::fixedDeltaTime, the length of each step, is 0.02 s.
constexpr int kSecond = 50;  // fixed steps

float upright(const VehicleController& v) { return glm::dot(v.transform().up(), glm::vec3(0, 1, 0)); }

TEST_F(VehicleTest, StandsStillOnItsWheelsWhenIdle) {
  makeBus();
  drive(0, 0, 0, 3 * kSecond);
  EXPECT_LT(bus->speedKmh(), 0.1f);
  EXPECT_GT(upright(*bus), 0.999f);
  // Resting on the suspension, the body clear of the road.
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.1f);
  EXPECT_EQ(bus->fuelTank, 100.0f);
}

TEST_F(VehicleTest, AcceleratesForwardThroughTheGears) {
  makeBus();
  steps(kSecond);
  drive(1, 0, 0, 15 * kSecond);
  EXPECT_GT(bus->speedKmh(), 40.0f);
  EXPECT_GT(bus->speed(), 0.0f);
  EXPECT_GE(bus->gear(), 3);
  EXPECT_LT(bus->transform().position().z, -100.0f);  // forward is -Z
  EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(bus->throttle(), 1.0f);
}

TEST_F(VehicleTest, BrakesToAStop) {
  makeBus();
  drive(1, 0, 0, 10 * kSecond);
  ASSERT_GT(bus->speedKmh(), 25.0f);
  const float braking = bus->transform().position().z;
  int stepsToStop = 0;
  // Ends just above zero because a brake held at a standstill engages reverse. The step cap keeps
  // a bus that never slows from looping for ever.
  while (bus->speed() > 0.3f && stepsToStop < 20 * kSecond) {
    drive(0, 0, 1, 1);
    ++stepsToStop;
  }
  EXPECT_LT(stepsToStop, 4 * kSecond);
  // Forward is -Z, so the start minus the end is the braking distance as a positive number.
  EXPECT_LT(braking - bus->transform().position().z, 40.0f);
  drive(0, 0, 0, 2 * kSecond);  // let go at the standstill
  EXPECT_LT(bus->speedKmh(), 0.5f);
  EXPECT_GE(bus->gear(), 0);
}

// Full steer one way while driving.
struct Turn {
  const char* name;
  float steer;
  float headingSign;  // headings grow clockwise seen from above
};

class VehicleTurn : public VehicleTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(VehicleTurn, TurnsTheWayItIsSteered) {
  makeBus();
  drive(0.6f, 0, 0, 4 * kSecond);
  const float before = heading();
  drive(0.6f, GetParam().steer, 0, 2 * kSecond);
  const float turned = heading() - before;
  // The sign lets one check serve both ways: a left turn of -40 degrees times -1 is 40.
  EXPECT_GT(turned * GetParam().headingSign, 20.0f);
  // The difference of headings is not wrapped, so the test counts on less than half a circle.
  EXPECT_LT(std::abs(turned), 180.0f);
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ways, VehicleTurn, ::testing::Values(Turn{"Left", -1.0f, -1.0f}, Turn{"Right", 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, HoldingBrakeAtAStandstillReversesAndThrottleGoesForwardAgain) {
  makeBus();
  steps(kSecond);
  drive(0, 0, 1, 5 * kSecond);
  EXPECT_EQ(bus->gear(), -1);
  EXPECT_LT(bus->speed(), -1.0f);
  EXPECT_GT(bus->transform().position().z, 2.0f);  // backwards is +Z
  // Reverse tops out well below top speed.
  drive(0, 0, 1, 15 * kSecond);
  // The top speed is in m/s, so 3.6 turns it into km/h: 20 m/s would be 72 km/h, with a limit of
  // 21.6 for reverse.
  EXPECT_LT(bus->speedKmh(), bus->tuning.topSpeed * 3.6f * 0.3f);
  // Throttle brakes the backward roll first, then drives forward.
  drive(1, 0, 0, 8 * kSecond);
  EXPECT_GE(bus->gear(), 1);
  EXPECT_GT(bus->speed(), 1.0f);
}

TEST_F(VehicleTest, TankFallsOnlyWhileTheEnginePulls) {
  makeBus();
  drive(0, 0, 0, 5 * kSecond);
  EXPECT_EQ(bus->fuelTank, 100.0f);  // idling costs nothing
  drive(1, 0, 0, 10 * kSecond);
  const float afterDrive = bus->fuelTank;
  EXPECT_LT(afterDrive, 99.9f);
  drive(0, 0, 0, 3 * kSecond);  // coasting
  EXPECT_EQ(bus->fuelTank, afterDrive);
  // So little is left that five seconds of full throttle would take the tank below zero if it were
  // not held there.
  bus->fuelTank = 0.05f;
  drive(1, 0, 0, 5 * kSecond);
  EXPECT_EQ(bus->fuelTank, 0.0f);  // never below empty
}

TEST_F(VehicleTest, EmptyTankPullsNothing) {
  makeBus().fuelTank = 0.0f;
  drive(1, 0, 0, 5 * kSecond);
  EXPECT_LT(bus->speedKmh(), 0.5f);
}

TEST_F(VehicleTest, DoesNotTipOnFullLockAtSpeed) {
  makeBus();
  drive(1, 0, 0, 20 * kSecond);
  ASSERT_GT(bus->speedKmh(), 50.0f);
  float lowest = 1.0f;
  // Stepped one at a time so that the worst lean on the way counts, not just the pose at the end.
  for (int i = 0; i < 10 * kSecond; ++i) {
    drive(1, 1, 0, 1);
    lowest = std::min(lowest, upright(*bus));
  }
  EXPECT_GT(lowest, 0.95f);
  // Yanked the other way too.
  for (int i = 0; i < 3 * kSecond; ++i) {
    drive(1, -1, 0, 1);
    // The minimum carries on from the first turn, so the last check covers both.
    lowest = std::min(lowest, upright(*bus));
  }
  EXPECT_GT(lowest, 0.95f);
}

TEST_F(VehicleTest, SameInputsGiveTheSamePoses) {
  auto run = [this] {
    // Each run builds its world afresh, ground included, so nothing is carried over from the one
    // before.
    Engine::reset();
    makeGround();
    makeBus();
    drive(1, 0, 0, 3 * kSecond);
    drive(1, 0.7f, 0, 2 * kSecond);
    drive(0, -1, 1, 2 * kSecond);
    drive(0, 0, 1, 3 * kSecond);
    return std::make_pair(bus->transform().position(), bus->transform().rotation());
  };
  const auto first = run();
  const auto second = run();
  // Compared exactly, with no tolerance: even a rounding difference between the runs fails.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

TEST_F(VehicleTest, SixWheelsDriveAndStandLevel) {
  makeBus(6);
  drive(0, 0, 0, 2 * kSecond);
  EXPECT_GT(upright(*bus), 0.999f);
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.1f);
  drive(1, 0, 0, 8 * kSecond);
  EXPECT_GT(bus->speedKmh(), 25.0f);
}

TEST_F(VehicleTest, FrozenOrNotAcceptingInputItStays) {
  makeBus();
  steps(kSecond);
  bus->acceptsInput = false;
  drive(1, 0, 0, 3 * kSecond);
  EXPECT_LT(bus->speedKmh(), 0.5f);
  bus->acceptsInput = true;
  bus->object().get<RigidBody>()->setConstraints(RigidBody::FreezeAll);
  // Read once the body is frozen, so any slow roll from before does not count against the exact
  // comparison below.
  const glm::vec3 parked = bus->transform().position();
  drive(1, 0, 0, 3 * kSecond);
  EXPECT_EQ(bus->transform().position(), parked);
  bus->object().get<RigidBody>()->setConstraints(RigidBody::None);
  drive(1, 0, 0, 3 * kSecond);
  EXPECT_GT(bus->speedKmh(), 5.0f);
}

TEST_F(VehicleTest, OnlyThePlayersBusReadsTheKeyboard) {
  makeBus();
  // Taken before the second makeBus, which points bus at the newer vehicle.
  VehicleController& parked = *bus;
  VehicleController& player = makeBus(4, {20, 0.2f, 0});
  player.object().setTag("Player");
  steps(kSecond);
  Input::setKey(Key::W, true);
  steps(4 * kSecond);
  EXPECT_GT(player.speedKmh(), 10.0f);
  EXPECT_LT(parked.speedKmh(), 0.5f);
}

TEST_F(VehicleTest, ThePlayersTagIsTheGamesToName) {
  // The tag is shared by all vehicles and outlives this test; the fixture's SetUp puts "Player"
  // back for the next one.
  VehicleController::setPlayerTag("Driven");
  VehicleController& tagged = makeBus();
  tagged.object().setTag("Player");
  VehicleController& driven = makeBus(4, {20, 0.2f, 0});
  driven.object().setTag("Driven");
  steps(kSecond);
  Input::setKey(Key::W, true);
  steps(4 * kSecond);
  EXPECT_GT(driven.speedKmh(), 10.0f);
  EXPECT_LT(tagged.speedKmh(), 0.5f) << "the engine knows no tag of its own";
}

TEST_F(VehicleTest, FasterBarsMakeAFasterBus) {
  auto topSpeedAfter = [this](float bar) {
    Engine::reset();
    makeGround();
    // Only the first two bars vary; the other three stay at 0.5 so they cannot account for the
    // difference.
    makeBus().tuning = VehicleTuning::fromBars(bar, bar, 0.5f, 0.5f, 0.5f);
    drive(1, 0, 0, 12 * kSecond);
    return bus->speedKmh();
  };
  EXPECT_GT(topSpeedAfter(1.0f), topSpeedAfter(0.0f) + 10.0f);
}

TEST_F(VehicleTest, MakesItsSoundContainerAndPlaysByState) {
  makeBus();
  // Looked up before any step has run, so the container must exist as soon as the controller is
  // added.
  SceneObject* sounds = bus->object().child("All Audio Sources");
  ASSERT_NE(sounds, nullptr);
  std::vector<AudioSource*> sources;
  // The order matters: the engine, beep and tick are picked out by index below.
  for (const char* name : {"Engine", "Skid", "Reverse Beep", "Indicator"}) {
    SceneObject* holder = sounds->child(name);
    ASSERT_NE(holder, nullptr) << name;
    ASSERT_NE(holder->get<AudioSource>(), nullptr) << name;
    sources.push_back(holder->get<AudioSource>());
  }
  AudioSource& engine = *sources[0];
  AudioSource& beep = *sources[2];
  AudioSource& tick = *sources[3];
  steps(kSecond);
  EXPECT_TRUE(engine.isPlaying());
  EXPECT_TRUE(engine.loop);
  const float idlePitch = engine.pitch;
  EXPECT_LE(engine.volume, bus->maxEngineSoundVolume);
  drive(1, 0, 0, 5 * kSecond);
  EXPECT_GT(engine.pitch, idlePitch);
  EXPECT_LE(engine.volume, bus->maxEngineSoundVolume);
  EXPECT_FALSE(beep.isPlaying());
  // Long enough to brake from forward speed to a stop and then engage reverse, which sounds the
  // beep.
  drive(0, 0, 1, 8 * kSecond);
  EXPECT_TRUE(beep.isPlaying());
  // A changed limit must reach a source that is already playing within one step.
  bus->maxEngineSoundVolume = 0.0f;
  steps(1);
  EXPECT_EQ(engine.volume, 0.0f);
  EXPECT_FALSE(tick.isPlaying());
  bus->rightIndicatorButton();
  steps(1);
  EXPECT_TRUE(tick.isPlaying());
}

// The three dashboard buttons without game hooks, from Off and from their own state.
struct Press {
  // A plain function pointer is enough, as the lambdas below capture nothing.
  void (*button)(VehicleController&);
  // The state the button sets from Off, and clears when pressed again.
  VehicleController::Indicator own;
};

TEST_F(VehicleTest, IndicatorButtonsToggleTheirOwnStateOrCallTheGame) {
  makeBus();
  using I = VehicleController::Indicator;
  const Press presses[] = {{[](VehicleController& v) { v.leftIndicatorButton(); }, I::Left},
                           {[](VehicleController& v) { v.rightIndicatorButton(); }, I::Right},
                           {[](VehicleController& v) { v.hazardButton(); }, I::All}};
  for (const Press& p : presses) {
    bus->setIndicator(I::Off);
    p.button(*bus);
    EXPECT_EQ(bus->indicator(), p.own);
    p.button(*bus);
    EXPECT_EQ(bus->indicator(), I::Off);
  }
  int calls = 0;
  bus->onHazard = [&] { ++calls; };
  bus->hazardButton();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bus->indicator(), I::Off);  // the game's hook owns the state
  bus->setEnabled(false);
  bus->hazardButton();
  EXPECT_EQ(calls, 1);  // a vehicle that is not live ignores its buttons
}

TEST_F(VehicleTest, SteeringModeIsHeldForTheRun) {
  EXPECT_TRUE(VehicleController::setSteeringMode(2));
  EXPECT_FALSE(VehicleController::setSteeringMode(4));
  EXPECT_EQ(VehicleController::steeringMode(), 2);
  Engine::reset();
  EXPECT_EQ(VehicleController::steeringMode(), 2);
  // The mode survives Engine::reset, as just checked, so the fixture would not clear it for later
  // tests.
  VehicleController::setSteeringMode(0);
}

TEST_F(VehicleTest, WheelVisualsSpinWithTheRoadAndSteer) {
  makeBus();
  // As children of the bus, the wheels have local rotations that leave out the turning of the bus
  // itself.
  for (int i = 0; i < 4; ++i) bus->wheelVisuals.push_back(&SceneObject::create("Wheel", &bus->object()));
  drive(0.5f, 1.0f, 0, kSecond);
  const glm::quat front = bus->wheelVisuals[0]->transform().localRotation();
  const glm::quat rear = bus->wheelVisuals[2]->transform().localRotation();
  // The front wheel points right of the rear one; both have turned.
  const glm::vec3 frontAim = front * glm::vec3(0, 0, -1);
  const glm::vec3 rearAim = rear * glm::vec3(0, 0, -1);
  EXPECT_GT(frontAim.x, rearAim.x + 0.1f);
  // The dot product with the identity is the cosine of half the angle turned, so below 0.999 means
  // more than about 5 degrees. The absolute value is needed because q and -q are the same
  // rotation.
  EXPECT_LT(std::abs(glm::dot(rear, glm::quat(1, 0, 0, 0))), 0.999f);
}

}  // namespace
