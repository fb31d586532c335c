#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override {
    Engine::reset();
    Log::setSink(nullptr);
  }
};

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  std::atomic<bool> release{false};
  std::thread::id prepareThread;
  Engine::get().registerScene("Big", {[&](const SceneDefinition::Progress& progress) {
                                        prepareThread = std::this_thread::get_id();
                                        progress(0.5f);
                                        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                        return std::shared_ptr<void>(std::make_shared<int>(7));
                                      },
                                      [](Scene& scene, std::shared_ptr<void> data) {
                                        scene.create("value" + std::to_string(*static_cast<int*>(data.get())));
                                      }});
  auto load = Engine::get().loadSceneAsync("Big");
  load->allowSceneActivation = false;
  release = true;
  for (int i = 0; i < 2000 && load->progress() < 0.9f; ++i) {
    Engine::get().frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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

TEST(UrlTest, OnlyHttpAndHttpsPagesOpen) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/games", true}, {"HTTP://example.org", true},   {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},      {"https://", false},            {"https:///path", false},
      {"https://a.org/$(reboot)", true},   {"https://a.org/x y", false},   {"https://a.org/\n", false},
      {"market://details?id=x", false},    {"", false},
  };
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  std::vector<std::string> opened;
  Application::setUrlOpener([&](const std::string& a) { opened.push_back(a); });
  Application::setHeadless(false);
  for (const Case& c : cases) {
    EXPECT_EQ(Application::openUrl(c.address), c.opens) << c.address;
  }
  EXPECT_EQ(opened.size(), 3u);
  Application::setHeadless(true);
  Application::openUrl("https://example.org/");
  EXPECT_EQ(opened.size(), 3u) << "headless logs instead of opening";
  EXPECT_EQ(lines.back(), "Open address: https://example.org/");
  Application::setUrlOpener(nullptr);
  Application::setHeadless(false);
  Log::setSink(nullptr);
}

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
  auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 200; ++i) values.push_back(Random::range(0, 5));
    return values;
  };
  Random::seed(42);
  const auto first = draw();
  Random::seed(42);
  EXPECT_EQ(draw(), first);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 5);
  }
  EXPECT_EQ(Random::range(3, 3), 3);
  std::vector<int> seen(5, 0);
  for (int v : first) ++seen[v];
  for (int n : seen) EXPECT_GT(n, 10) << "every value turns up";
}

}  // namespace

namespace {

TEST_F(SceneLoadTest, LoadsFinishingInFrameGiveTheSameFramesEveryRun) {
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
