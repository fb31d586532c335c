/*
 * Fills a platform::ReplaySession::Game with callbacks that tell a replay which level is selected,
 * how the ride ended, where the bus stands and what the menu showed. The callbacks look up
 * LevelControlling, RideMonitor and the like at the moment they are called, and an absent object
 * gives an empty answer or leaves a field out. Returning to the menu takes two halves: menuPlace
 * takes a snapshot while the menu stands, and the function it returns creates a MenuReturn object
 * that puts the snapshot back from its first frame on.
 */
#include "scenes/ReplayGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/CustomLevel.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "gameplay/Screens.h"
#include "gameplay/TimeUPHandler.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "menus/LevelReplays.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuHandler.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Notice.h"
#include "scenes/GhostBus.h"
#include "scenes/VehicleCatalog.h"
#include "vehicle/RideMonitor.h"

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
  // Negative means there is no list to reopen; menuPlace stores -1 when it finds no LevelReplays.
  int listLevel = -1;

  // The fields are filled only after add<MenuReturn>() has returned, so the work that reads them
  // waits for the first frame.
  void onFirstFrame() override {
    apply();
    LevelSelectionHandler* levels = LevelSelectionHandler::instance();
    // The snapshot holds only whether a level was chosen; which one is read from the stored
    // preferences.
    if (levels && levelChosen) levels->SelectLevel(PlayerPrefsHandler::SelectedLevel());
    if (listLevel >= 0) {
      if (auto* replays = SceneObject::findObjectOfType<LevelReplays>()) replays->OpenReplays(listLevel);
    }
    // The second pass repeats only the panels and the page, not the chosen level or the replays
    // list.
    invoke([this] { apply(); }, MainMenuHandler::kSplashSeconds);
  }

  // The menu's screens a replay returns to as they were.
  static std::vector<SceneObject*> panels(const platform::Scene& scene) {
    // Both the snapshot and the restoring go through this list, so they cover the same panels.
    // Objects are matched by name: a screen without an object adds nothing, and two objects of one
    // name are both taken.
    std::vector<SceneObject*> found;
    for (const Screens::Screen& s : Screens::in(Screens::In::MainMenu)) {
      if (s.replay != Screens::ReplayReturn::AsItWas) continue;
      for (const auto& object : scene.objects()) {
        if (object->name() == s.name) found.push_back(object.get());
      }
    }
    return found;
  }

 private:
  void apply() {
    MainMenuHandler* menu = MainMenuHandler::instance();
    if (!menu) return;
    refs::hide(menu->splash);
    for (SceneObject* panel : panels(menu->object().scene())) {
      // Each panel is set, not just those to show, so one the menu opened by itself is closed
      // again. Names rather than pointers link the two, since the snapshot may outlive the objects
      // it was taken from.
      panel->setActive(std::find(shown.begin(), shown.end(), panel->name()) != shown.end());
    }
    LevelSelectionHandler* levels = LevelSelectionHandler::instance();
    // Asked after the loop above, which may just have switched this panel on or off; the page
    // matters only while it is on.
    if (!levels || !menu->levelSelectionPanel || !menu->levelSelectionPanel->activeSelf()) return;
    levels->levelGroupNo = page;
    // With page 1 of three groups, group 1 is shown and groups 0 and 2 are hidden; the marker
    // images follow the same rule.
    for (std::size_t i = 0; i < levels->LevelGroup.size(); ++i)
      refs::setShown(levels->LevelGroup[i], static_cast<int>(i) == page);
    for (std::size_t i = 0; i < levels->selectedImg.size(); ++i)
      refs::setShown(levels->selectedImg[i], static_cast<int>(i) == page);
  }
};

// Returns an empty function when there is no main menu, so a caller must test it before calling.
std::function<void()> menuPlace() {
  const MainMenuHandler* menu = MainMenuHandler::instance();
  if (!menu) return nullptr;
  std::vector<std::string> shown;
  for (SceneObject* panel : MenuReturn::panels(menu->object().scene())) {
    if (panel->activeSelf()) shown.push_back(panel->name());
  }
  const LevelSelectionHandler* levels = LevelSelectionHandler::instance();
  const int page = levels ? levels->levelGroupNo : 0;
  // Asks for the whole hierarchy, because the button's own flag can stay on while a panel above it
  // is hidden.
  const bool levelChosen = levels && levels->playBtn && levels->playBtn->activeInHierarchy();
  const LevelReplays* replays = SceneObject::findObjectOfType<LevelReplays>();
  const int listLevel = replays ? replays->listLevel() : -1;
  // Everything is captured by value, so the function still works once the menu's objects are gone.
  return [shown, page, levelChosen, listLevel] {
    auto& back = SceneObject::create("MenuReturn").add<MenuReturn>();
    back.shown = shown;
    back.page = page;
    back.levelChosen = levelChosen;
    back.listLevel = listLevel;
  };
}

// The level a store selects, read through `get` (a key and its default).
template <class Get>
platform::ReplaySession::Game::Level selected(Get get) {
  // This is the text of the key, not the stored number; the level's key is selectedLevel with this
  // text appended.
  const std::string& mode = PlayerPrefsHandler::selectedMode;
  // A stored mode other than 1 counts as 0, and the level is forced into the valid range, so a
  // stored -3 becomes 0. The vehicle is passed on as stored.
  return {get(mode, 0) == 1 ? 1 : 0,
          std::clamp(get(PlayerPrefsHandler::selectedLevel + mode, 0), 0, LevelRules::kLevelsPerMode - 1),
          get(PlayerPrefsHandler::selectedVehicle, 0)};
}

}  // namespace

// None of the lambdas captures anything, so the Game holds no pointer into a scene.
platform::ReplaySession::Game replayGame() {
  platform::ReplaySession::Game game;
  game.selectedLevel = [] {
    platform::ReplaySession::Game::Level level = selected(platform::PreferenceStore::getInt);
    // A custom level brings its own mode and has no number in the list, so the level becomes 0;
    // the vehicle stays the selected one.
    if (const CustomLevel* custom = CustomLevel::playing()) {
      level.mode = custom->mode;
      level.level = 0;
    }
    return level;
  };
  game.customLevel = [] {
    const CustomLevel* custom = CustomLevel::playing();
    return custom ? custom->hash : std::string();
  };
  // Applies the same defaults and limits as selectedLevel, but to a given list of entries instead
  // of the live preferences.
  game.storedLevel = [](const std::vector<platform::PreferenceStore::Entry>& store) {
    return selected([&store](const std::string& key, int otherwise) {
      for (const platform::PreferenceStore::Entry& e : store) {
        // An entry with the right key that is not a whole number is passed over, and the default
        // is used if no other matches.
        if (e.key == key && e.isInt) return e.intValue;
      }
      return otherwise;
    });
  };
  game.levelsPerMode = LevelRules::kLevelsPerMode;
  game.buses = VehicleCatalog::get().count();
  game.levelFile = [](int mode, int level) {
    return std::filesystem::path(platform::Application::dataDirectory()) / LevelLibrary::relativePath(mode, level);
  };
  game.completedIn = []() -> std::optional<float> {
    const LevelControlling* level = LevelControlling::instance();
    // No value, rather than a time of 0, marks a level that was not completed.
    if (!level || !level->levelCompleted()) return std::nullopt;
    return level->completedIn();
  };
  game.rideScore = []() -> std::optional<int> {
    const LevelControlling* level = LevelControlling::instance();
    const RideMonitor* ride = RideMonitor::current();
    if (!level || !level->levelCompleted() || !ride) return std::nullopt;
    return ride->score().levelScore();
  };
  // The bus's place in millimetres, so equal outcomes print equal lines.
  game.outcome = [] {
    // The keys below are added only when their objects exist. A nlohmann::json object sorts its
    // keys, so the text does not depend on the order in which they are added here.
    nlohmann::json out = {{"coins", PlayerPrefsHandler::CoinsEarned()}};
    if (const LevelControlling* level = LevelControlling::instance()) {
      out["completed"] = level->levelCompleted();
      out["ended"] = level->levelEnded();
      const RideMonitor* ride = RideMonitor::current();
      if (const std::optional<int> score = ride ? ride->score().levelScore() : std::nullopt;
          score && level->levelCompleted()) {
        out["ride"] = *score;
      }
      if (const platform::SceneObject* bus = level->selectedBus()) {
        const glm::vec3 at = bus->transform().position();
        // An x of 12.3456 becomes 12346, and so does 12.3457.
        out["bus_mm"] = {std::lround(at.x * 1000.0f), std::lround(at.y * 1000.0f), std::lround(at.z * 1000.0f)};
      }
    }
    if (const TimeUPHandler* clock = platform::SceneObject::findObjectOfType<TimeUPHandler>()) {
      if (clock->timetext) out["clock"] = clock->timetext->text;
    }
    return out.dump();
  };
  game.busPose = []() -> std::optional<platform::Replay::Pose> {
    const LevelControlling* level = LevelControlling::instance();
    const platform::SceneObject* bus = level ? level->selectedBus() : nullptr;
    if (!bus) return std::nullopt;
    return platform::Replay::Pose{0.0f, bus->transform().position(), bus->transform().rotation()};
  };
  game.race = [](const platform::Replay* best) {
    // Without a best replay GhostBus still gets a call, with no poses and bus 0.
    GhostBus::expect(best ? best->poses : std::vector<platform::Replay::Pose>{}, best ? best->bus : 0);
  };
  game.watched = []() -> platform::SceneObject* {
    const LevelControlling* level = LevelControlling::instance();
    if (!level) return nullptr;
    // The driver is watched while its object is active in the hierarchy, and the bus otherwise.
    return level->driver && level->driver->activeInHierarchy() ? level->driver : level->selectedBus();
  };
  // Stores the function itself, so the snapshot is taken when it is called and not here.
  game.menuPlace = menuPlace;
  game.notice = platform::Notice::show;
  return game;
}
