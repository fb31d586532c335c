/*
 * Each call stores into engine-wide state, not into a scene, so the scene names, animator
 * parameters and player tag must match, letter for letter, the strings used elsewhere.
 */
#include "scenes/GameRegistration.h"

#include "audio/CueSounds.h"
#include "audio/MusicTunes.h"
#include "audio/WorldSounds.h"
#include "levels/LevelRules.h"
#include "platform/app/GameFacts.h"
#include "platform/motion/Animator.h"
#include "platform/vehicle/VehicleController.h"

void GameRegistration::tellEngine() {
  platform::GameFacts::set({"MainMenu", "GamePlay 2", LevelRules::kLastLevel});
  platform::Animator::setParameters({"sitt", "walk", "speed", "checkpost"});
  platform::VehicleController::setPlayerTag("Player");
  MusicTunes::addToBank();
  CueSounds::addToBank();
  WorldSounds::addToBank();
}
