/*
 * Keeps the first sound registry alive across scene loads and hands out its sources. The table in
 * sources() ties each field to its sound, and references() walks that table, so a new source needs
 * a row there to be listed.
 */
#include "gameplay/AudioManagerMM.h"

#include "platform/core/SingleInstance.h"

using Single = platform::SingleInstance<AudioManagerMM>;

AudioManagerMM* AudioManagerMM::Instance() { return Single::registered(); }

// The caller names a field, such as &AudioManagerMM::coinPickSound, and it is read from the
// registered instance. A field that was not set gives null too.
platform::AudioSource* AudioManagerMM::effect(platform::AudioSource* AudioManagerMM::*source) {
  AudioManagerMM* registry = Instance();
  return registry ? registry->*source : nullptr;
}

void AudioManagerMM::onCreate() {
  // A duplicate from a later menu load stays inert; callers keep the first.
  if (Single::claimFirstOrInert(*this)) object().keepAcrossLoads();
}

const std::vector<AudioManagerMM::Source>& AudioManagerMM::sources() {
  // Rows without a fourth value do not loop.
  static const std::vector<Source> table = {
      {"btnClickSound", &AudioManagerMM::btnClickSound, "click"},
      {"hornClickSound", &AudioManagerMM::hornClickSound, "horn", true},
      {"checkPointSound", &AudioManagerMM::checkPointSound, "checkpoint"},
      {"coinPickSound", &AudioManagerMM::coinPickSound, "coin"},
      {"indicatorSound", &AudioManagerMM::indicatorSound, "indicator", true},
      {"levelCompleteSound", &AudioManagerMM::levelCompleteSound, "complete"},
      {"levelFailSound", &AudioManagerMM::levelFailSound, "fail"},
      {"unlockTruckSound", &AudioManagerMM::unlockTruckSound, "unlock"},
      {"doorOpen", &AudioManagerMM::doorOpen, "door-open"},
      {"doorClose", &AudioManagerMM::doorClose, "door-close"},
      {"checkpost", &AudioManagerMM::checkpost, "checkpost"},
  };
  return table;
}

platform::SceneReferences AudioManagerMM::references() const {
  platform::SceneReferences refs("AudioManagerMM");
  for (const Source& row : sources()) refs.add(row.field, this->*row.source);
  return refs;
}
