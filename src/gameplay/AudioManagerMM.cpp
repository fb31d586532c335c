/*
 * The first instance created claims the registry and outlives scene loads, and callers read its
 * sources through Instance() or effect().
 */
#include "gameplay/AudioManagerMM.h"

#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<AudioManagerMM>;

AudioManagerMM* AudioManagerMM::Instance() { return Single::registered(); }

// The argument names a field, not a source, so callers can form it without a registry:
// &AudioManagerMM::doorOpen is read from whichever instance is registered. The result is also null
// when that field was left unset.
platform::AudioSource* AudioManagerMM::effect(platform::AudioSource* AudioManagerMM::*source) {
  AudioManagerMM* registry = Instance();
  return registry ? registry->*source : nullptr;
}

void AudioManagerMM::onCreate() {
  // A duplicate from a later menu load stays inert; callers keep the first.
  if (Single::claimFirstOrInert(*this)) object().keepAcrossLoads();
}

platform::SceneReferences AudioManagerMM::references() const {
  return platform::SceneReferences("AudioManagerMM")
      .add("btnClickSound", btnClickSound)
      .add("hornClickSound", hornClickSound)
      .add("checkPointSound", checkPointSound)
      .add("coinPickSound", coinPickSound)
      .add("indicatorSound", indicatorSound)
      .add("levelCompleteSound", levelCompleteSound)
      .add("levelFailSound", levelFailSound)
      .add("unlockTruckSound", unlockTruckSound)
      .add("doorOpen", doorOpen)
      .add("doorClose", doorClose)
      .add("checkpost", checkpost);
}
