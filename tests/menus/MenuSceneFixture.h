/*
 * Loads the menu scene and feeds it input at the level of pointer, key and pad, so a test passes
 * through the same hit tests and focus moves as play does. SetUp registers the scenes and start()
 * loads the menu; after that tap(), key() and pad() each press, run frames and release, and
 * shown(), text() and focused() read what came of it.
 */
#pragma once
// The real menu scene, built headless on an in-memory store, and driven as a
// finger or a keyboard drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/AudioManagerMM.h"
#include "menus/MainMenuHandler.h"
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
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Text.h"
#include "scenes/MainMenuScene.h"

// The real menu scene, driven through the canvas the way a finger drives it.
class MenuSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Time::reset();
    platform::Input::reset();
    // Fixed, so that toWindow() turns canvas points into the same pointer positions on each run.
    platform::Input::setWindowSize({1280.0f, 720.0f});
    platform::Application::setHeadless(true);
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    platform::PreferenceStore::openInMemory();
    // Static, so it would otherwise keep what an earlier test left in it.
    MainMenuHandler::appopenads = true;
    platform::Log::setSink([this](const std::string& line) { log.push_back(line); });
    platform::Engine::get().service<platform::Canvas>();
    platform::SceneDefinition gameplay;
    // Builds nothing: the tests need a scene of this name to switch to, not the game behind it.
    gameplay.build = [](platform::Scene&, std::shared_ptr<void>) {};
    platform::Engine::get().registerScene("GamePlay 2", gameplay);
    platform::Engine::get().registerScene("MainMenu", mainMenuScene());
  }
  void TearDown() override {
    platform::Log::setSink(nullptr);
    platform::AdService::install(std::make_unique<platform::NoAdService>());
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }

  void start(const std::string& adMode) {
    // The service is installed before the scene is built, so its handlers find it from the start.
    // applySceneSwitch() then carries out the load at once instead of waiting for a frame.
    platform::AdService::install(platform::makeAdService(adMode));
    platform::Engine::get().loadScene("MainMenu");
    platform::Engine::get().applySceneSwitch();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      platform::Engine::get().frame(1.0f / 60.0f);
      platform::Input::endFrame();
    }
  }

  static platform::SceneObject* shown(const std::string& name) {
    platform::SceneObject* found = nullptr;
    platform::Engine::get().forEachActiveObject([&](platform::SceneObject& o) {
      if (o.name() == name) found = &o;
      // False ends the walk, so the first active object with the name wins.
      return found == nullptr;
    });
    return found;
  }

  static bool isShown(const std::string& name) { return shown(name) != nullptr; }

  // A tap at the button's centre; fails when something else would take it.
  void tap(const std::string& name) {
    platform::SceneObject* o = shown(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    auto* button = o->get<platform::Button>();
    ASSERT_NE(button, nullptr) << name;
    auto& canvas = platform::Engine::get().service<platform::Canvas>();
    const glm::vec4 r = button->canvasRect();
    const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    platform::UiElement* top = canvas.hit(centre);
    bool reaches = false;
    // The topmost element may be a child of the button, such as its label, so the walk climbs the
    // parents until it meets the button. With nothing under the point it fails.
    for (platform::SceneObject* p = top ? &top->object() : nullptr; p && !reaches; p = p->parent()) reaches = p == o;
    ASSERT_TRUE(reaches) << name << " is covered by " << (top ? top->object().path() : "nothing");
    const glm::vec2 at = canvas.toWindow(centre);
    // Down and up fall in separate frames, so the scene sees a press and then a release rather
    // than both at once.
    platform::Input::pointerDown(1, at);
    frames(1);
    platform::Input::pointerUp(1, at);
    frames(1);
  }

  // Holds a key for a frame and lets go, as a script's `key` does; a panel
  // the key opened has its focus by the time it returns.
  void key(const std::string& name) {
    platform::Input::setKey(name, true);
    frames(1);
    platform::Input::setKey(name, false);
    frames(2);
  }
  void pad(const std::string& name) {
    platform::Input::setButton(name, true);
    frames(1);
    platform::Input::setButton(name, false);
    frames(2);
  }
  static std::string focused() {
    const platform::Button* b = platform::Engine::get().service<platform::FocusNavigator>().focused();
    return b ? b->object().name() : "nothing";
  }

  // The named object must be shown and must carry a Text.
  std::string text(const std::string& name) { return shown(name)->get<platform::Text>()->text; }

  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  std::vector<std::string> log;
};
