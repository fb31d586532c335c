/*
 * Opens the main menu and the gameplay scene headless in one language per test and measures their
 * labels in window pixels. SetUp gives a fresh engine, a fixed window size and the chosen
 * language, and must succeed before open() loads a scene and runs a few frames. problems() then
 * walks the active scene's objects, lays out their texts and returns a line for each failing
 * label, so one run names them all instead of stopping at the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "platform/ads/AdService.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

using platform::Catalogue;
using platform::SceneObject;

namespace {

// Every label of every panel of both scenes, shown or not, laid out as the
// window draws it at 1280x720 in each language: it fits its box (no line cut
// off, no word broken) and stays inside the panel it is on.
class LayoutFit : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Time::reset();
    platform::Input::reset();
    platform::Input::setWindowSize({1280.0f, 720.0f});
    platform::Application::setHeadless(true);
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    platform::PreferenceStore::openInMemory();
    MainMenuHandler::appopenads = false;
    platform::AdService::install(std::make_unique<platform::NoAdService>());
    platform::Engine::get().service<platform::Canvas>();
    std::string error;
    // A fatal failure here makes gtest skip the test body, so no scene is measured in the wrong
    // language; TearDown still runs.
    ASSERT_TRUE(Catalogue::use(GetParam(), error)) << error;
  }
  void TearDown() override {
    std::string error;
    // The catalogue's language is static and outlives the engine, so it is put back for whatever
    // test runs next.
    Catalogue::use("en", error);
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }

  void open(const char* name, platform::SceneDefinition definition) {
    platform::Engine& engine = platform::Engine::get();
    engine.registerScene(name, std::move(definition));
    engine.loadScene(name);
    engine.applySceneSwitch();
    for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60.0f);
  }

  // The nearest element below the canvas's full size that holds `o`: its panel or button.
  static const platform::UiElement* panelOf(const SceneObject& o) {
    for (const SceneObject* up = o.parent(); up; up = up->parent()) {
      const auto* image = up->get<platform::Image>();
      if (!image) continue;
      const glm::vec4 r = image->canvasRect();
      // One short side is enough to count as a panel: a 1280x200 bar is returned, while a 1280x720
      // backdrop is passed over and the climb goes on.
      if (r.z < 1279.0f || r.w < 719.0f) return image;
    }
    // With no panel above the label, problems() checks its box and skips the test against a panel.
    return nullptr;
  }

  std::vector<std::string> problems() {
    const platform::Canvas& canvas = platform::Engine::get().service<platform::Canvas>();
    const float scale = canvas.scale();
    std::vector<std::string> out;
    for (const auto& object : platform::Engine::get().activeScene().objects()) {
      const auto* text = object->get<platform::Text>();
      if (!text || text->text.empty()) continue;
      const glm::vec4 r = text->canvasRect();
      const glm::vec2 corner = canvas.toWindow(glm::vec2(r.x, r.y));
      // The corner goes through toWindow(), but a size has no position and is just multiplied by
      // the scale.
      const glm::vec4 box(corner, glm::vec2(r.z, r.w) * scale);
      const platform::TextLayout layout = platform::Font::layout(*text, box, scale);
      const std::string what = object->name() + " \"" + text->text + "\"";
      if (!layout.fits || layout.extent.x > box.z + 1.0f) {
        out.push_back(what + ": does not fit its " + std::to_string(static_cast<int>(r.z)) + "x" +
                      std::to_string(static_cast<int>(r.w)) + " box");
        // A label too big for its box is reported once, without a second line about leaving its
        // panel.
        continue;
      }
      const platform::UiElement* panel = panelOf(*object);
      if (!panel) continue;
      const glm::vec4 p = panel->canvasRect();
      for (const platform::GlyphQuad& q : layout.quads) {
        // Glyph quads come out in window pixels and the panel's rectangle is in canvas units, so
        // the corners are turned back before comparing. Two units of slack are allowed: a panel at
        // x 100 and 300 wide accepts glyphs from 98 to 402.
        const glm::vec2 a = canvas.toCanvas({q.rect.x, q.rect.y});
        const glm::vec2 b = canvas.toCanvas({q.rect.x + q.rect.z, q.rect.y + q.rect.w});
        if (a.x < p.x - 2.0f || b.x > p.x + p.z + 2.0f || a.y < p.y - 2.0f || b.y > p.y + p.w + 2.0f) {
          out.push_back(what + ": leaves " + panel->object().name());
          break;
        }
      }
    }
    return out;
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "  " + l + "\n";
    return all;
  }
};

TEST_P(LayoutFit, EveryMenuLabelFitsItsBox) {
  platform::SceneDefinition gameplay;
  // The menu test gives this scene name an empty build, so the name is known without the real
  // gameplay scene being set up.
  gameplay.build = [](platform::Scene&, std::shared_ptr<void>) {};
  platform::Engine::get().registerScene("GamePlay 2", gameplay);
  open("MainMenu", mainMenuScene());
  const std::vector<std::string> found = problems();
  EXPECT_TRUE(found.empty()) << GetParam() << ":\n" << joined(found);
}

TEST_P(LayoutFit, EveryGameLabelFitsItsBox) {
  for (const int mode : {0, 1}) {
    // The choices are stored before open(), because the scene is built and started inside that
    // call.
    PlayerPrefsHandler::SelectedMode(mode);
    PlayerPrefsHandler::SelectedLevel(1);
    PlayerPrefsHandler::VehicleSelected(0);
    open("GamePlay 2", gamePlayScene());
    const std::vector<std::string> found = problems();
    EXPECT_TRUE(found.empty()) << GetParam() << ", mode " << mode << ":\n" << joined(found);
  }
}

// gtest calls this while registering tests, before any SetUp, so the language list must not depend
// on what the fixture prepares.
std::vector<std::string> codes() {
  std::vector<std::string> out;
  for (const Catalogue::Language& l : Catalogue::languages()) out.push_back(l.code);
  return out;
}

// The language code becomes the test's name suffix. gtest takes letters, digits and underscores
// there, so a code such as "pt-BR" would need converting first.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, LayoutFit, testing::ValuesIn(codes()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
