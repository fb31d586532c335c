/*
 * Runs the real menu scene from end to end, with taps in place of method calls. start() chooses
 * the advert service and loads the scene, frames() lets timed steps such as the splash pass, and
 * tap() works the buttons on screen at that moment. Results are read back from what is shown, from
 * stored progress and from the log. The steps of a test depend on their order: a panel must be
 * open before its buttons can be tapped.
 */
#include "scenes/MainMenuScene.h"

#include <gtest/gtest.h>

#include "menus/MenuSceneFixture.h"

#include <thread>

#include "ads/RandomAdsManaging.h"
#include "ads/RandomArrow.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/OptionsPanel.h"
#include "menus/SceneLoader.h"
#include "menus/SettingPanel.h"
#include "menus/VehicleSelectionHandler.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenery/CameraRotationHandler.h"
#include "scenes/VehicleCatalog.h"
#include "scenes/Wiring.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using MainMenuSceneTest = MenuSceneTest;

// Every handler of the menu is in the scene once, with every reference it
// lists set, and the build's own check found nothing missing.
TEST_F(MainMenuSceneTest, EveryHandlerIsWired) {
  start("none");
  EXPECT_EQ(Wiring::errors(), 0);
  for (const std::string& line : log) EXPECT_EQ(line.find("Scene set-up error"), std::string::npos) << line;
  // An ASSERT inside a lambda returns from the lambda alone, so one handler that is not found is
  // reported and the checks of the others still run.
  const auto expectWired = [](auto* handler, const char* kind) {
    ASSERT_NE(handler, nullptr) << kind << " is not in the menu";
    const auto references = handler->references();
    // An empty list would let the loop below pass without checking a single reference.
    EXPECT_FALSE(references.entries().empty()) << kind;
    for (const auto& entry : references.entries()) EXPECT_TRUE(entry.set) << kind << "." << entry.field;
  };
  // The argument is a typed null pointer that carries nothing but the type to look for; it is not
  // dereferenced. The search goes through the scene's object list, not the active objects, because
  // panels can be hidden at this point.
  const auto first = [](auto* kind) -> decltype(kind) {
    for (const auto& o : Engine::get().activeScene().objects()) {
      if (auto* h = o->get<std::remove_pointer_t<decltype(kind)>>()) return h;
    }
    return nullptr;
  };
  expectWired(first(static_cast<MainMenuHandler*>(nullptr)), "MainMenuHandler");
  expectWired(first(static_cast<SettingPanel*>(nullptr)), "SettingPanel");
  expectWired(first(static_cast<OptionsPanel*>(nullptr)), "OptionsPanel");
  expectWired(first(static_cast<VehicleSelectionHandler*>(nullptr)), "VehicleSelectionHandler");
  expectWired(first(static_cast<ModeSelectionHandler*>(nullptr)), "ModeSelectionHandler");
  expectWired(first(static_cast<LevelSelectionHandler*>(nullptr)), "LevelSelectionHandler");
  expectWired(first(static_cast<SceneLoader*>(nullptr)), "SceneLoader");
  expectWired(first(static_cast<RandomAdsManaging*>(nullptr)), "RandomAdsManaging");
  expectWired(first(static_cast<RandomArrow*>(nullptr)), "RandomArrow");
  expectWired(first(static_cast<CameraRotationHandler*>(nullptr)), "CameraRotationHandler");
  expectWired(AudioManagerMM::Instance(), "AudioManagerMM");
}

TEST_F(MainMenuSceneTest, FromSplashToTheLoadingScreen) {
  start("none");
  frames(2);
  EXPECT_TRUE(isShown("splash"));
  EXPECT_FALSE(isShown("mainMenuPanel"));
  // Together with the two frames above this makes 92 frames, or 92 / 60 = 1.53 s, just past the
  // splash.
  frames(90);
  EXPECT_FALSE(isShown("splash"));
  ASSERT_TRUE(isShown("mainMenuPanel"));

  tap("StartBtnMMP");
  EXPECT_TRUE(isShown("vehicleSelectionPanel"));
  EXPECT_TRUE(isShown("Vehicle0"));
  EXPECT_EQ(text("coinsTxt"), "0");
  tap("NextVehicleBtn");
  EXPECT_TRUE(isShown("Vehicle1"));
  EXPECT_FALSE(isShown("Vehicle0"));
  const int price = VehicleCatalog::get().at(1).price;
  EXPECT_EQ(text("vehiclePriceTxt"), std::to_string(price));

  tap("BuySingleVehicleBtn");  // no coins yet
  EXPECT_TRUE(isShown("unlockVehicleDialog"));
  EXPECT_TRUE(isShown("sideBanner"));
  tap("OKUnlockDialogBtn");
  EXPECT_FALSE(isShown("unlockVehicleDialog"));

  // The purse is empty here, so the price plus 5 pays for the vehicle and leaves 5.
  PlayerPrefsHandler::CoinsEarned(price + 5);
  tap("BuySingleVehicleBtn");
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 5);
  EXPECT_EQ(text("coinsTxt"), "5");
  EXPECT_EQ(platform::PreferenceStore::getInt("UnlockSingleVehicle1"), 1);
  tap("SelectedVehicle");
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 1);
  EXPECT_FALSE(isShown("vehicleSelection3DPanel"));
  ASSERT_TRUE(isShown("modeSelectionPanel"));

  tap("SelectedMode:1");
  EXPECT_TRUE(isShown("offroadOutline"));
  tap("PlayBtn");
  ASSERT_TRUE(isShown("levelSelectionPanel"));
  // On a fresh store level 0 can be played, while level 1 is disabled and shows its lock.
  EXPECT_TRUE(shown("SelectLevel:0")->get<platform::Button>()->interactable);
  EXPECT_FALSE(shown("SelectLevel:1")->get<platform::Button>()->interactable);
  EXPECT_TRUE(isShown("LockLevelButton:1"));
  EXPECT_FALSE(isShown("PreviousButton"));
  tap("NextButton");
  EXPECT_TRUE(isShown("SelectLevel:5"));
  EXPECT_TRUE(isShown("selectedImg1"));
  tap("PreviousButton");

  tap("SelectLevel:0");
  EXPECT_TRUE(isShown("outlineImages0"));
  tap("PlayBtnCLick");
  EXPECT_TRUE(isShown("loadingScreen"));
  frames(60);
  // The load runs on a worker thread: step until it is held at 0.9.
  for (int i = 0; i < 10000 && !isShown("TabToContinue"); ++i) {
    // Gives the worker a turn, since headless frames can run through the 10000 rounds faster than
    // a load finishes. The limit turns a load that hangs into a failed tap below instead of an
    // endless test.
    std::this_thread::yield();
    frames(1);
  }
  tap("TabToContinue");
  frames(1);
  EXPECT_EQ(Engine::get().activeScene().name(), "GamePlay 2");
  EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 0);
}

TEST_F(MainMenuSceneTest, AdvertsCoverTheMenuUntilClosed) {
  start("all");
  frames(120);  // loaded at 1.5 s, shown at the menu's next 0.6 s retry
  ASSERT_TRUE(isShown("AdOverlay")) << "the app-open advert shows once it has loaded";
  EXPECT_TRUE(isShown("AdBanner"));
  // The button is still active under the advert, so shown() finds it; the hit test at its centre,
  // (x + width / 2, y + height / 2), must land on something else.
  SceneObject* startButton = shown("StartBtnMMP");
  ASSERT_NE(startButton, nullptr);
  auto& canvas = Engine::get().service<platform::Canvas>();
  const glm::vec4 r = startButton->get<platform::Button>()->canvasRect();
  EXPECT_NE(canvas.hit({r.x + r.z * 0.5f, r.y + r.w * 0.5f}), startButton->get<platform::Button>());
  // 130 frames are about 2.2 s. The tap after them fails if the close button is not shown by then
  // or is covered.
  frames(130);
  tap("AdCloseButton");
  EXPECT_TRUE(std::find(log.begin(), log.end(), "Closed app open ad") != log.end());
  tap("StartBtnMMP");
  EXPECT_TRUE(isShown("vehicleSelectionPanel"));
}

TEST_F(MainMenuSceneTest, SettingsMarkTheSteeringChoice) {
  start("none");
  frames(95);
  tap("SettingBtnClick");
  tap("SetMobileController:2");
  frames(1);
  int marks = 0;
  // Returning true keeps the walk going, so a second mark on another active object would be
  // counted and fail the check for one.
  Engine::get().forEachActiveObject([&](SceneObject& o) {
    if (o.name() == "SteeringMark") {
      ++marks;
      EXPECT_EQ(o.parent()->name(), "SetMobileController:2");
    }
    return true;
  });
  EXPECT_EQ(marks, 1);
  tap("MusicOffBtn");
  EXPECT_EQ(PlayerPrefsHandler::MusicOnOff(), 1);
  EXPECT_FALSE(isShown("musicContainerMM"));
  tap("OkBtnSettingPanel");
  EXPECT_TRUE(isShown("mainMenuPanel"));
}

}  // namespace
