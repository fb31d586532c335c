/*
 * Follows a scene load through its stages: preparation on another thread, a hold at 0.9 while
 * activation is not allowed, then activation inside an engine frame. The preparation passes its
 * data to the activation function as a shared_ptr<void>, and the tests run frames to move the load
 * forward. The engine is shared, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "WaitFor.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override {
    Engine::reset();
    // A sink set by a test refers to that test's local vector, so it is taken off before another
    // test can log.
    Log::setSink(nullptr);
  }
};

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  std::atomic<bool> release{false};
  std::thread::id prepareThread;
  Engine::get().registerScene("Big", {[&](const SceneDefinition::Progress& progress) {
                                        prepareThread = std::this_thread::get_id();
                                        progress(0.5f);
                                        waitFor([&] { return release.load(); });
                                        // The pointer loses its type here, so the activation
                                        // function must cast it back to the same int; the 7 ends
                                        // up in the name value7.
                                        return std::shared_ptr<void>(std::make_shared<int>(7));
                                      },
                                      [](Scene& scene, std::shared_ptr<void> data) {
                                        scene.create("value" + std::to_string(*static_cast<int*>(data.get())));
                                      }});
  auto load = Engine::get().loadSceneAsync("Big");
  load->allowSceneActivation = false;
  release = true;
  // The preparation ends at a moment the test cannot know, so frames run until the load shows 0.9.
  // One more frame then shows that it stays there.
  ASSERT_TRUE(waitFor([&] {
    Engine::get().frame(1.0f / 60);
    return load->progress() >= 0.9f;
  })) << "the preparation never finished";
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  Engine::get().frame(1.0f / 60);
  EXPECT_FALSE(load->isDone());
  EXPECT_NE(prepareThread, std::this_thread::get_id());

  load->allowSceneActivation = true;
  Engine::get().frame(1.0f / 60);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(Engine::get().activeScene().name(), "Big");
  EXPECT_NE(SceneObject::find("value7"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsReportedNotLoaded) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  Engine::get().loadScene("Nowhere");
  Engine::get().frame(1.0f / 60);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Unknown scene: Nowhere");
}

TEST_F(SceneLoadTest, LoadsFinishingInFrameGiveTheSameFramesEveryRun) {
  // With this setting a frame waits for the preparation, so its 50 ms no longer decide how many
  // frames the load takes.
  Engine::get().setLoadsFinishInFrame(true);
  Engine::get().registerScene("Slow", {[](const SceneDefinition::Progress&) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         return std::shared_ptr<void>();
                                       },
                                       [](Scene&, std::shared_ptr<void>) {}});
  auto load = Engine::get().loadSceneAsync("Slow");
  load->allowSceneActivation = false;
  Engine::get().frame(1.0f / 60);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "ready at the end of the frame that started it";
  load->allowSceneActivation = true;
  Engine::get().frame(1.0f / 60);
  EXPECT_TRUE(load->isDone());
}

}  // namespace
