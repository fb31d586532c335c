/*
 * Loads the main menu or the gameplay scene through the engine and compares the objects built
 * there with the rows of the screen table. A row passes when one object bears its name and that
 * object's focus panel and buttons agree with it. A second test needs no scene and holds the same
 * table against the panel time limits in the game invariants.
 */
#include "gameplay/Screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/GameInvariants.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Wiring.h"

using platform::SceneObject;

namespace {
class ScreensTest : public testing::TestWithParam<Screens::In> {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::PreferenceStore::openInMemory();
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    // Cleared before each load, so the zero expected at the end of the test counts this scene's
    // wiring errors alone.
    Wiring::reset();
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }
  static const platform::Scene& load(Screens::In scene) {
    platform::Engine& engine = platform::Engine::get();
    const char* name = scene == Screens::In::MainMenu ? "MainMenu" : "GamePlay 2";
    engine.registerScene(name, scene == Screens::In::MainMenu ? mainMenuScene() : gamePlayScene());
    engine.loadScene(name);
    // The requested switch is carried out here, before the frame, so that the frame and the
    // returned scene belong to the new screen set.
    engine.applySceneSwitch();
    engine.frame(1.0f / 60.0f);
    return engine.activeScene();
  }
  static std::string buttonName(const platform::Button* button) {
    return button ? button->object().name() : std::string("(none)");
  }
};

TEST_P(ScreensTest, EachScreenIsBuiltOnceAndWiredAsItsRowSays) {
  const platform::Scene& scene = load(GetParam());
  std::set<std::string> names;
  for (const Screens::Screen& row : Screens::in(GetParam())) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "declared twice";
    int built = 0;
    const SceneObject* screen = nullptr;
    for (const auto& object : scene.objects()) {
      if (object->name() == row.name) {
        ++built;
        screen = object.get();
      }
    }
    // Stops the test when nothing matched, since screen would still be null below; two matches
    // fail as well.
    ASSERT_EQ(built, 1);
    const auto* focus = screen->get<platform::FocusPanel>();
    ASSERT_EQ(focus != nullptr, row.takesFocus);
    if (!focus) continue;
    // A row without a button expects "(none)", the same text buttonName gives for a null pointer,
    // so an unexpected button fails with its name.
    EXPECT_EQ(buttonName(focus->mainButton), row.mainButton ? row.mainButton : "(none)");
    EXPECT_EQ(buttonName(focus->backButton), row.backButton ? row.backButton : "(none)");
  }
  EXPECT_EQ(Wiring::errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ScreensTest, testing::Values(Screens::In::MainMenu, Screens::In::GamePlay),
                         [](const testing::TestParamInfo<Screens::In>& info) {
                           return info.param == Screens::In::MainMenu ? "MainMenu" : "GamePlay";
                         });

TEST(ScreensRulesTest, TheMonkeyWatchesEveryTimedScreenAndThoseThatGoByThemselves) {
  const auto& rules = GameInvariants::panels();
  for (const Screens::Screen& row : Screens::all()) {
    SCOPED_TRACE(row.name);
    // A nonzero mayShowSeconds demands a rule and zero demands that there is none.
    EXPECT_EQ(rules.count(row.name), row.mayShowSeconds ? 1U : 0U);
  }
  EXPECT_DOUBLE_EQ(rules.at("splash"), 1.5);
  EXPECT_DOUBLE_EQ(rules.at("loadingScreen"), 1.0);
  EXPECT_EQ(rules.count("AdOverlay"), 1U);
  EXPECT_EQ(rules.count("Hint:walk"), 1U);
}
}  // namespace
