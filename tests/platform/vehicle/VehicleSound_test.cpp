/*
 * Records the bus through a loopback audio system and analyses the recording for pitch, noise
 * bands and sudden rises in level. Each record call drives step by step, appends the mixed samples
 * to `heard` and returns the time at which its stretch began. Tests combine those start times to
 * pick out the stretches they compare, so the times hold only until `heard` is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/sound_analysis.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "vehicle_fixture.h"

using namespace platform;
using namespace vehicle_test;
using sound_analysis::Signal;

namespace {

constexpr int kSecond = 50;  // fixed steps
constexpr int kRate = AudioSystem::kLoopbackRate;

// The bus heard from a few metres behind it, mixed step by step into a recording.
class VehicleSoundTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    AudioListener::setVolume(1.0f);
    auto made = std::make_unique<AudioSystem>(AudioSystem::Output::Loopback);
    audio = made.get();
    // Ownership moves to the engine, so the raw pointer is taken beforehand. The base SetUp has to
    // come first, since it resets the engine, and after any later reset this whole SetUp must run
    // again.
    Engine::get().addService(typeid(AudioSystem), std::move(made));
    // GTEST_SKIP returns from SetUp, so no bus is made, and gtest then leaves out the test body.
    if (!audio->hasDevice()) GTEST_SKIP() << "no loopback device in this OpenAL";
    makeBus();
  }

  // Drives for `count` steps, recording; returns the recording's time when they began.
  double record(float throttle, float steer, float brake, int count, bool handbrake = false) {
    const double began = static_cast<double>(heard.samples.size()) / kRate;
    for (int i = 0; i < count; ++i) {
      drive(throttle, steer, brake, 1, handbrake);
      const glm::vec3 behind = bus->transform().position() - 8.0f * bus->transform().forward() + glm::vec3(0, 2, 0);
      audio->setListenerPose(behind, bus->transform().forward());
      // The sample count is cut to a whole number. Times are worked out from the samples really
      // appended, so this rounding cannot make them drift from the recording.
      const Signal part = sound_analysis::mono(audio->mix(static_cast<int>(Time::fixedDeltaTime * kRate)), kRate);
      heard.samples.insert(heard.samples.end(), part.samples.begin(), part.samples.end());
      revsAt.emplace_back(static_cast<double>(heard.samples.size()) / kRate, bus->revs());
    }
    return began;
  }

  AudioSystem* audio = nullptr;
  Signal heard;
  std::vector<std::pair<double, float>> revsAt;  // recording time, revs then
};

TEST_F(VehicleSoundTest, EngineFundamentalRisesWithTheRevs) {
  record(0, 0, 0, kSecond);
  const double idle = sound_analysis::fundamental(heard, 0.5, 0.4, 20.0, 160.0);
  // Six cylinders at a 600 rpm idle fire 30 times a second.
  EXPECT_NEAR(idle, 30.0, 3.0);

  // Full throttle from a standstill: first gear's revs climb.
  const double from = record(1, 0, 0, 2 * kSecond);
  std::vector<std::pair<float, double>> heardAt;  // revs, measured firing rate
  for (double t = from + 0.4; t + 0.25 < heard.seconds(); t += 0.3) {
    float revs = 0.0f;
    // Picks the last revs noted up to the middle of the 0.25 s window, to match the pitch measured
    // across it.
    for (const auto& [when, r] : revsAt) {
      if (when <= t + 0.125) revs = r;
    }
    heardAt.emplace_back(revs, sound_analysis::fundamental(heard, t, 0.25, 20.0, 160.0));
  }
  ASSERT_GE(heardAt.size(), 4u);
  for (std::size_t i = 1; i < heardAt.size(); ++i) {
    // Compares only neighbours whose revs clearly rose; gear changes, where the revs drop, and
    // nearly equal readings are passed over.
    if (heardAt[i].first > heardAt[i - 1].first + 0.03f) {
      EXPECT_GT(heardAt[i].second, heardAt[i - 1].second) << "at revs " << heardAt[i].first;
    }
  }
  EXPECT_GT(heardAt.back().first, 0.4f);
  EXPECT_GT(heardAt.back().second, 1.6 * idle);
}

TEST_F(VehicleSoundTest, HeavierBusSoundsLower) {
  record(0, 0, 0, kSecond);
  const double light = sound_analysis::fundamental(heard, 0.5, 0.4, 15.0, 160.0);
  // Changed on the running bus, so the second measurement lies further along the same recording
  // and must be offset by `from`.
  bus->tuning.mass = 12000.0f;
  const double from = record(0, 0, 0, kSecond);
  const double heavy = sound_analysis::fundamental(heard, from + 0.5, 0.4, 15.0, 160.0);
  EXPECT_GT(light, 0.0);
  EXPECT_LT(heavy, 0.92 * light);
}

// Tyre noise: the share of the sound above the engine's overtones and whine.
double squeal(const Signal& s, double from, double to) {
  double most = 0.0;
  for (double t = from; t + 0.2 < to; t += 0.1) {
    const auto mags = sound_analysis::spectrum(s, t, 8192);
    most = std::max(most, sound_analysis::band(mags, s.rate, 3000.0, 6000.0) /
                              sound_analysis::band(mags, s.rate, 20.0, 6000.0));
  }
  return most;
}

TEST_F(VehicleSoundTest, TyresSquealOnlyWhileTheySlip) {
  const double straight = record(1, 0, 0, 12 * kSecond);
  ASSERT_GT(bus->speedKmh(), 30.0f);
  bus->tuning.wheelFriction = 0.3f;  // onto ice
  const double sliding = record(0.5f, 1, 0, 2 * kSecond);
  // Normal grip is restored so that the bus can brake to rest for the silent comparison.
  bus->tuning.wheelFriction = VehicleTuning{}.wheelFriction;
  for (int i = 0; i < 10 * kSecond && bus->speedKmh() > 1.0f; ++i) record(0, 0, 1, 1);
  const double stopped = record(0, 0, 0, 3 * kSecond);
  ASSERT_LT(bus->speedKmh(), 1.0f);
  const double gripping = squeal(heard, straight + 2.0, sliding);
  const double slid = squeal(heard, sliding, sliding + 1.5);
  const double still = squeal(heard, stopped + 1.0, heard.seconds());
  EXPECT_GT(slid, 5.0 * gripping);
  EXPECT_GT(slid, 5.0 * still);
}

// The air's share of a stretch: where the brake valve hisses.
double air(const Signal& s, double from, double to) {
  double most = 0.0;
  for (double t = from; t + 0.1 < to; t += 0.05) {
    const auto mags = sound_analysis::spectrum(s, t, 4096);
    most = std::max(most, sound_analysis::band(mags, s.rate, 4000.0, 10000.0));
  }
  return most;
}

TEST_F(VehicleSoundTest, AirBrakeHissesOnceWhenBrakedToRest) {
  const double cruising = record(1, 0, 0, 4 * kSecond);
  const double braking = record(0, 0, 1, 1);
  for (int i = 0; i < 10 * kSecond && bus->speedKmh() > 1.0f; ++i) record(0, 0, 1, 1);
  // Integer division makes this 12 steps.
  const double stopped = record(0, 0, 1, kSecond / 4);  // held at rest: one hiss, not one a step
  record(0, 0, 0, 2 * kSecond);
  const double hiss = air(heard, stopped - 0.1, stopped + 0.6);
  EXPECT_GT(hiss, 5.0 * air(heard, cruising + 1.0, braking));
  EXPECT_GT(hiss, 5.0 * air(heard, stopped + 1.2, heard.seconds()));
}

// The sharpest rise in level: a short window over the stretch just before it.
double sharpestRise(const Signal& s, double from) {
  double most = 0.0;
  for (double t = from + 0.3; t + 0.05 < s.seconds(); t += 0.01) {
    most =
        std::max(most, sound_analysis::rms(s, t, t + 0.05) / std::max(sound_analysis::rms(s, t - 0.3, t - 0.02), 1e-6));
  }
  return most;
}

TEST_F(VehicleSoundTest, ImpactKnocksHarderTheFasterItHits) {
  bus->maxEngineSoundVolume = 0.05f;
  // `heard` is passed by reference, so it includes the samples that record adds while the
  // arguments are being evaluated.
  const double open = sharpestRise(heard, record(1, 0, 0, 6 * kSecond) + 1.0);

  auto crash = [this](float metres, float throttle) {
    // Emptying the recording makes times start from zero again for each crash.
    heard.samples.clear();
    Engine::reset();
    SetUp();
    bus->maxEngineSoundVolume = 0.05f;
    SceneObject& wall = SceneObject::create("Wall");
    wall.transform().setPosition({0, 1.5f, -metres});
    wall.add<Collider>().size = {30, 3, 1};
    const double from = record(throttle, 0, 0, 8 * kSecond);
    // Forward is -Z, so a larger Z than the wall's means that the bus is still on the near side.
    EXPECT_GT(bus->transform().position().z, -metres) << "the wall stops the bus";
    double loudest = 0.0;
    for (double t = from + 0.5; t + 0.05 < heard.seconds(); t += 0.01)
      loudest = std::max(loudest, sound_analysis::rms(heard, t, t + 0.05));
    return std::pair{sharpestRise(heard, from + 0.5), loudest};
  };
  // The long run at full throttle hits faster than the short one at 0.4. Rises are judged against
  // the open road, and peak levels against each other.
  const auto [fastRise, fast] = crash(40.0f, 1.0f);
  const auto [slowRise, slow] = crash(8.0f, 0.4f);
  EXPECT_GT(fastRise, 5.0 * open);
  EXPECT_GT(slowRise, 2.0 * open);
  EXPECT_GT(fast, 1.5 * slow);
}

}  // namespace
