/*
 * Runs an emitter standing at (5, 1, -3) and checks where its particles start, how many there are
 * and when they go. Fields are set first, then play emits the burst at once and later frames add
 * particles at the rate. From then on particles move and age apart from the emitter until their
 * lifetime is over. Random is shared and seeded in SetUp, so each test draws the same numbers on
 * every run.
 */
#include "platform/motion/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Random::seed(7);
    emitter = &SceneObject::create("emitter");
    emitter->transform().setPosition({5, 1, -3});
    particles = &emitter->add<ParticleSystem>();
  }
  void TearDown() override { Engine::reset(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) Engine::get().frame(kDt);
  }

  SceneObject* emitter = nullptr;
  ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, BurstStartsAtTheObjectAndParticlesLiveTheirLifetime) {
  particles->rate = 0.0f;
  particles->burst = 10;
  particles->lifetime = 1.0f;
  particles->play();
  // No frame has run yet, so the burst must come out of play itself.
  ASSERT_EQ(particles->particles().size(), 10u);
  for (const auto& p : particles->particles()) {
    EXPECT_EQ(p.position, glm::vec3(5, 1, -3));
    EXPECT_LE(p.lifetime, 1.0f);
    // Lifetimes vary downwards by up to a quarter: a setting of 1 s gives 0.75 to 1 s.
    EXPECT_GE(p.lifetime, 0.75f);
  }
  run(30);
  ASSERT_EQ(particles->particles().size(), 10u) << "none dies before 0.75 s";
  for (const auto& p : particles->particles()) {
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    EXPECT_NE(p.position, glm::vec3(5, 1, -3));
  }
  // That makes 61 frames, about 1.017 s. The one frame beyond 60 keeps rounding in the summed age
  // from leaving a full-length particle alive.
  run(31);
  EXPECT_TRUE(particles->particles().empty());
}

TEST_F(ParticleSystemTest, AnEmitBoxSpreadsTheStartsInsideIt) {
  particles->rate = 0.0f;
  particles->burst = 200;
  particles->emitBox = {20.0f, 0.0f, 10.0f};
  particles->play();
  glm::vec3 low(1e9f), high(-1e9f);
  for (const auto& p : particles->particles()) {
    low = glm::min(low, p.position);
    high = glm::max(high, p.position);
  }
  // The box holds half extents: 20 about x 5 allows -15 to 25, a width of 40.
  EXPECT_GE(low.x, 5.0f - 20.0f);
  EXPECT_LE(high.x, 5.0f + 20.0f);
  EXPECT_GT(high.x - low.x, 30.0f);  // spread over most of the box
  // The box has no height, so each start keeps the emitter's y exactly.
  EXPECT_EQ(low.y, 1.0f);
  EXPECT_EQ(high.y, 1.0f);
  EXPECT_GE(low.z, -3.0f - 10.0f);
  EXPECT_GT(high.z - low.z, 15.0f);
}

TEST_F(ParticleSystemTest, LoopingEmitsAtItsRateUntilStopped) {
  particles->rate = 30.0f;
  // The lifetime is far longer than the 2 s run here, so no death disturbs the count of what was
  // emitted.
  particles->lifetime = 10.0f;
  particles->play();
  run(60);
  EXPECT_NEAR(static_cast<float>(particles->particles().size()), 30.0f, 1.0f);
  particles->stop();
  EXPECT_FALSE(particles->isPlaying());
  const auto count = particles->particles().size();
  run(60);
  EXPECT_EQ(particles->particles().size(), count) << "stopped emitting, still alive";
}

TEST_F(ParticleSystemTest, PlayOnceEmitsForItsDurationThenStops) {
  particles->looping = false;
  particles->duration = 0.5f;
  particles->rate = 40.0f;
  particles->lifetime = 10.0f;
  particles->play();
  // 29 frames are 0.483 s, just short of the duration; the next one reaches 0.5 s. By then 0.5 s
  // at 40 a second has given 20 particles.
  run(29);
  EXPECT_TRUE(particles->isPlaying());
  run(1);
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_NEAR(static_cast<float>(particles->particles().size()), 20.0f, 1.0f);
  const auto count = particles->particles().size();
  run(60);
  EXPECT_EQ(particles->particles().size(), count);
}

TEST_F(ParticleSystemTest, ParticlesStayInWorldWhenTheEmitterMoves) {
  particles->rate = 0.0f;
  particles->burst = 1;
  particles->speed = 0.0f;
  particles->gravity = glm::vec3(0.0f);
  particles->play();
  // With speed and gravity at zero, the only thing that could move the particle is following the
  // emitter.
  emitter->transform().setPosition({100, 0, 0});
  run(10);
  EXPECT_EQ(particles->particles().front().position, glm::vec3(5, 1, -3));
}

TEST_F(ParticleSystemTest, StraightUpWithoutSpread) {
  particles->spread = 0.0f;
  particles->burst = 5;
  particles->play();
  // The velocities are read before a frame runs, so gravity has not changed them and they can be
  // compared exactly.
  for (const auto& p : particles->particles()) EXPECT_EQ(p.velocity, glm::vec3(0, particles->speed, 0));
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  particles->burst = 20;
  auto shoot = [this] {
    // Each shot has to seed again, since the first one has used up numbers from the shared
    // sequence.
    Random::seed(42);
    particles->play();
    run(30);
    particles->stop();
    std::vector<glm::vec3> positions;
    for (const auto& p : particles->particles()) positions.push_back(p.position);
    run(200);  // all gone before the next shot
    return positions;
  };
  const auto first = shoot();
  // More than the burst of 20 means that the rate has emitted too, so its draws are covered by the
  // comparison.
  EXPECT_GT(first.size(), 20u);
  EXPECT_EQ(first, shoot());
}

}  // namespace
