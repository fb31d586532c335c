#include "menus/SceneLoader.h"

#include <atomic>
#include <chrono>

#include "WaitFor.h"

#include "menus/MenuFixture.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

// "GamePlay 2" whose preparation reports `fraction` and then waits for the test.
class SceneLoaderTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    platform::SceneDefinition definition;
    // The callback captures the fixture, so it has to return before the fixture goes away. The
    // 60-second limit bounds a wait that nothing ends.
    definition.prepare = [this](const platform::SceneDefinition::Progress& progress) -> std::shared_ptr<void> {
      progress(fraction);
      waitFor([this] { return finish.load(); }, std::chrono::seconds(60));
      return nullptr;
    };
    definition.build = [](platform::Scene&, std::shared_ptr<void>) {};
    platform::Engine::get().registerScene("GamePlay 2", definition);

    auto& screen = object("loadingScreen");
    loader = &screen.add<SceneLoader>();
    bar = &object("fillImageBar", &screen).add<platform::Image>();
    bar->setFillAmount(0.0f);
    button = &object("TabToContinue", &screen);
    button->setActive(false);
    loader->fillImageBar = bar;
    loader->tapToContinueBtn = button;
  }

  void TearDown() override {
    // Releases a prepare callback that is still waiting, before the base teardown. In the other
    // order the teardown could run while the callback still holds the load.
    finish = true;
    MenuTest::TearDown();
  }

  // Steps until the load has started and the worker has published `reading`.
  void startLoad(float reading) {
    loader->LoadScene("GamePlay 2");
    // After 59 frames the load must not have begun. The loop below then allows up to five more, so
    // the start is pinned to about frame 60 without depending on the exact one.
    frames(59);
    ASSERT_EQ(loader->asyncOperation, nullptr) << "the load waits one second";
    for (int i = 0; i < 5 && !loader->asyncOperation; ++i) frames(1);
    ASSERT_NE(loader->asyncOperation, nullptr);
    EXPECT_FALSE(loader->asyncOperation->allowSceneActivation);
    // The comparison is exact, so callers pass the same float product that the platform computes,
    // such as 0.25f * 0.9f, and not a rounded decimal.
    ASSERT_TRUE(waitFor([&] { return loader->asyncOperation->progress() == reading; }))
        << "the load never reported " << reading;
  }

  // Read once when preparation begins, so a test sets it before startLoad.
  std::atomic<float> fraction{0.25f};
  std::atomic<bool> finish{false};
  SceneLoader* loader = nullptr;
  platform::Image* bar = nullptr;
  platform::SceneObject* button = nullptr;
};

TEST_F(SceneLoaderTest, BarShowsTheRunningSumOfReadings) {
  fraction = 0.25f;  // the platform reports 0.25 * 0.9
  startLoad(0.25f * 0.9f);
  const float before = bar->fillAmount();
  // The bar adds the current reading on each frame instead of showing it: with 0.225 held, two
  // frames add 0.45. Twelve frames would add 2.7, which is why the bar ends up full although the
  // load has not moved.
  frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), before + 0.225f);
  frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), before + 0.45f);
  EXPECT_FALSE(button->activeSelf());
  frames(10);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);  // clamped by the image
  EXPECT_FALSE(button->activeSelf()) << "a full bar alone is not ready";
}

TEST_F(SceneLoaderTest, JustBelowTheThresholdIsNotReady) {
  // Gives a progress of about 0.89991, just short of the 0.9 at which the button appears.
  fraction = 0.9999f;
  startLoad(0.9999f * 0.9f);
  frames(3);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(SceneLoaderTest, ExactlyPointNineIsReadyAndWaitsForTheTap) {
  fraction = 0.1f;
  startLoad(0.1f * 0.9f);
  // Lets preparation return, which lifts the progress from 0.09 to the 0.9 where it stays until
  // activation is allowed.
  finish = true;
  ASSERT_TRUE(waitFor([&] { return loader->asyncOperation->progress() == 0.9f; })) << "the load never got ready";
  frames(1);
  EXPECT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_TRUE(button->activeSelf());

  frames(600);
  EXPECT_NE(platform::Engine::get().activeScene().name(), "GamePlay 2") << "no switch without a tap";
  EXPECT_FALSE(loader->asyncOperation->isDone());

  // Silences any earlier click, so that isPlaying below can come from the tap alone.
  sounds->btnClickSound->stop();
  loader->TabToContinue();
  EXPECT_TRUE(sounds->btnClickSound->isPlaying());
  EXPECT_TRUE(loader->asyncOperation->allowSceneActivation);
  frames(1);
  EXPECT_EQ(platform::Engine::get().activeScene().name(), "GamePlay 2");
}

}  // namespace
