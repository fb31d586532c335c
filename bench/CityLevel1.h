#pragma once
// City level 1 started as the app starts a run (fresh in-memory progress, no
// adverts, seeded draws), with the autopilot at the wheel. A windowed run
// (the GL context open) draws too.
#include "gameplay/Autopilot.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"

inline void startCityLevel1(bool windowed) {
  platform::Engine::reset();
  platform::Random::seed(1);
  platform::PreferenceStore::openInMemory();
  platform::AdService::install(platform::makeAdService("none"));
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("MainMenu", mainMenuScene());
  engine.registerScene("GamePlay 2", gamePlayScene());
  if (windowed) engine.service<platform::Renderer>();
  engine.service<platform::Canvas>();
  engine.service<platform::AudioSystem>();
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::SelectedLevel(1);
  PlayerPrefsHandler::VehicleSelected(0);
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  Autopilot::setEnabled(true);
}

inline void endCityLevel1() {
  Autopilot::setEnabled(false);
  platform::Engine::reset();
  platform::PreferenceStore::close();
}
