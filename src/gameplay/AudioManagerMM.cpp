#include "gameplay/AudioManagerMM.h"

#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<AudioManagerMM>;

AudioManagerMM* AudioManagerMM::Instance() { return Single::registered(); }

platform::AudioSource* AudioManagerMM::effect(platform::AudioSource* AudioManagerMM::*source) {
  AudioManagerMM* registry = Instance();
  return registry ? registry->*source : nullptr;
}

void AudioManagerMM::onCreate() {
  // A duplicate from a later menu load stays inert; callers keep the first.
  if (Single::claimFirstOrInert(*this)) object().keepAcrossLoads();
}
