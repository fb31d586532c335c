#include "scenes/ReplayGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/TimeUPHandler.h"
#include "levels/LevelLibrary.h"
#include "menus/LevelReplays.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuHandler.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Text.h"

using platform::SceneObject;

namespace {
// Puts the menu back as a replay found it: the panels on show, the level
// selection's page and the replays list. Again once the splash has shown
// the main menu, since that is the menu's own start.
class MenuReturn : public platform::Behaviour {
 public:
  std::vector<std::string> shown;  // names of the menu's panels on show
  int page = 0;
  bool levelChosen = false;  // the level selection showed its Play
  int listLevel = -1;

  void onFirstFrame() override {
    apply();
    LevelSelectionHandler* levels = LevelSelectionHandler::instance();
    if (levels && levelChosen) levels->SelectLevel(PlayerPrefsHandler::SelectedLevel());
    if (listLevel >= 0) {
      if (auto* replays = SceneObject::findObjectOfType<LevelReplays>()) replays->OpenReplays(listLevel);
    }
    invoke([this] { apply(); }, MainMenuHandler::kSplashSeconds);
  }

  static std::vector<SceneObject*> panels(const MainMenuHandler& m) {
    return {
        m.mainMenuPanel,       m.settingPanel, m.vehicleSelectionPanel, m.vehicleSelection3DPanel, m.modeSelectionPanel,
        m.levelSelectionPanel, m.exitPanel};
  }

 private:
  void apply() {
    MainMenuHandler* menu = MainMenuHandler::instance();
    if (!menu) return;
    refs::hide(menu->splash);
    for (SceneObject* panel : panels(*menu)) {
      if (panel) panel->setActive(std::find(shown.begin(), shown.end(), panel->name()) != shown.end());
    }
    LevelSelectionHandler* levels = LevelSelectionHandler::instance();
    if (!levels || !menu->levelSelectionPanel || !menu->levelSelectionPanel->activeSelf()) return;
    levels->levelGroupNo = page;
    for (std::size_t i = 0; i < levels->LevelGroup.size(); ++i)
      refs::setShown(levels->LevelGroup[i], static_cast<int>(i) == page);
    for (std::size_t i = 0; i < levels->selectedImg.size(); ++i)
      refs::setShown(levels->selectedImg[i], static_cast<int>(i) == page);
  }
};

std::function<void()> menuPlace() {
  const MainMenuHandler* menu = MainMenuHandler::instance();
  if (!menu) return nullptr;
  std::vector<std::string> shown;
  for (SceneObject* panel : MenuReturn::panels(*menu)) {
    if (panel && panel->activeSelf()) shown.push_back(panel->name());
  }
  const LevelSelectionHandler* levels = LevelSelectionHandler::instance();
  const int page = levels ? levels->levelGroupNo : 0;
  const bool levelChosen = levels && levels->playBtn && levels->playBtn->activeInHierarchy();
  const LevelReplays* replays = SceneObject::findObjectOfType<LevelReplays>();
  const int listLevel = replays ? replays->listLevel() : -1;
  return [shown, page, levelChosen, listLevel] {
    auto& back = SceneObject::create("MenuReturn").add<MenuReturn>();
    back.shown = shown;
    back.page = page;
    back.levelChosen = levelChosen;
    back.listLevel = listLevel;
  };
}

// The watcher's bar over the replay's level: what it is, the keys, and a
// way back that the replay's own tape does not hold.
void showWatching(bool shown) {
  if (!shown) {
    if (SceneObject* bar = SceneObject::find("replayBar")) bar->setActive(false);
    return;
  }
  // Under the minimap, clear of the clock, the dialogs and the pedals.
  auto& bar = SceneObject::create("replayBar").add<platform::Image>();
  bar.setAnchor({0.0f, 0.0f});
  bar.pivot = {0.0f, 0.0f};
  bar.offset = {18.0f, 326.0f};
  bar.size = {206.0f, 176.0f};
  bar.color = {0.05f, 0.06f, 0.04f, 0.8f};
  bar.cornerRadius = 10.0f;
  bar.sortOrder = 35;  // over the replay's own dialogs
  const char* lines[] = {"REPLAY", "Space: pause", "1 2 4: speed"};
  for (int i = 0; i < 3; ++i) {
    auto& line = SceneObject::create("Line" + std::to_string(i), &bar.object()).add<platform::Text>();
    line.setAnchor({0.5f, 0.0f});
    line.offset = {0.0f, 22.0f + 30.0f * static_cast<float>(i)};
    line.size = {190.0f, 30.0f};
    line.fontSize = i == 0 ? 26.0f : 20.0f;
    line.bold = i == 0;
    line.color = i == 0 ? glm::vec4{1.0f, 0.82f, 0.2f, 1.0f} : glm::vec4{1.0f};
    line.text = lines[i];
  }
  auto& back = SceneObject::create("LeaveReplayBtn", &bar.object()).add<platform::Button>();
  back.setAnchor({0.5f, 1.0f});
  back.pivot = {0.5f, 1.0f};
  back.offset = {0.0f, -12.0f};
  back.size = {170.0f, 48.0f};
  back.color = {0.78f, 0.66f, 0.38f, 1.0f};
  back.cornerRadius = 10.0f;
  back.taped = false;
  back.focusable = false;  // Esc and B leave already; the focus stays the replay's
  back.onClick.push_back([] {
    if (platform::ReplaySession* replays = platform::ReplaySession::running()) replays->leave();
  });
  auto& label = SceneObject::create("Label", &back.object()).add<platform::Text>();
  label.stretch();
  label.text = "BACK (Esc)";
  label.bold = true;
  label.fontSize = 22.0f;
  label.color = {0.12f, 0.10f, 0.06f, 1.0f};
  label.outline = false;
}
}  // namespace

platform::ReplaySession::Game replayGame() {
  platform::ReplaySession::Game game;
  game.selectedLevel = [] {
    return platform::ReplaySession::Game::Level{PlayerPrefsHandler::SelectedMode() == 1 ? 1 : 0,
                                                std::clamp(PlayerPrefsHandler::SelectedLevel(), 0, 14),
                                                PlayerPrefsHandler::VehicleSelected()};
  };
  game.levelFile = [](int mode, int level) {
    return std::filesystem::path(platform::Application::dataDirectory()) / LevelLibrary::relativePath(mode, level);
  };
  game.completedIn = []() -> std::optional<float> {
    const LevelControlling* level = LevelControlling::instance();
    if (!level || !level->levelCompleted()) return std::nullopt;
    return level->completedIn();
  };
  // The bus's place in millimetres, so equal outcomes print equal lines.
  game.outcome = [] {
    nlohmann::json out = {{"coins", PlayerPrefsHandler::CoinsEarned()}};
    if (const LevelControlling* level = LevelControlling::instance()) {
      out["completed"] = level->levelCompleted();
      out["ended"] = level->levelEnded();
      if (const platform::SceneObject* bus = level->selectedBus()) {
        const glm::vec3 at = bus->transform().position();
        out["bus_mm"] = {std::lround(at.x * 1000.0f), std::lround(at.y * 1000.0f), std::lround(at.z * 1000.0f)};
      }
    }
    if (const TimeUPHandler* clock = platform::SceneObject::findObjectOfType<TimeUPHandler>()) {
      if (clock->timetext) out["clock"] = clock->timetext->text;
    }
    return out.dump();
  };
  game.menuPlace = menuPlace;
  game.showWatching = showWatching;
  game.notice = platform::Notice::show;
  return game;
}
