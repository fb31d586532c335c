#include "scenes/ReplayGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/TimeUPHandler.h"
#include "levels/LevelLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "scenes/GhostBus.h"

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
  game.busPose = []() -> std::optional<platform::Replay::Pose> {
    const LevelControlling* level = LevelControlling::instance();
    const platform::SceneObject* bus = level ? level->selectedBus() : nullptr;
    if (!bus) return std::nullopt;
    return platform::Replay::Pose{0.0f, bus->transform().position(), bus->transform().rotation()};
  };
  game.race = [](const platform::Replay* best) {
    GhostBus::expect(best ? best->poses : std::vector<platform::Replay::Pose>{}, best ? best->bus : 0);
  };
  game.watched = []() -> platform::SceneObject* {
    const LevelControlling* level = LevelControlling::instance();
    if (!level) return nullptr;
    return level->driver && level->driver->activeInHierarchy() ? level->driver : level->selectedBus();
  };
  return game;
}
