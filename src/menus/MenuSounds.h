#pragma once
#include "gameplay/AudioManagerMM.h"
#include "gameplay/SceneRefs.h"

// The menu's one-shot effects, played on the run-wide sound registry.
namespace menuSounds {

inline void click() { refs::play(AudioManagerMM::effect(&AudioManagerMM::btnClickSound)); }

inline void unlock() { refs::play(AudioManagerMM::effect(&AudioManagerMM::unlockTruckSound)); }

}  // namespace menuSounds
