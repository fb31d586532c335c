#pragma once
#include "gameplay/AudioManagerMM.h"
#include "gameplay/SceneRefs.h"

// The menu's one-shot effects, played on the run-wide sound registry.
namespace menuSounds {

inline void click() {
  if (AudioManagerMM* sounds = AudioManagerMM::Instance()) refs::play(sounds->btnClickSound);
}

inline void unlock() {
  if (AudioManagerMM* sounds = AudioManagerMM::Instance()) refs::play(sounds->unlockTruckSound);
}

}  // namespace menuSounds
