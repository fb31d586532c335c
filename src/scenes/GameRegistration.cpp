#include "scenes/GameRegistration.h"

#include "levels/LevelRules.h"
#include "platform/app/GameFacts.h"
#include "platform/motion/Animator.h"

void GameRegistration::tellEngine() {
  platform::GameFacts::set({"MainMenu", "GamePlay 2", LevelRules::kLastLevel});
  platform::Animator::setParameters({"sitt", "walk", "speed", "checkpost"});
}
