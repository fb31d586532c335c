#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

// The sound-effect registry: made in the menu scene and kept for the whole
// run, so every scene plays its one-shot effects on the same sources.
class AudioManagerMM : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::AudioSource* btnClickSound = nullptr;
  platform::AudioSource* hornClickSound = nullptr;
  platform::AudioSource* checkPointSound = nullptr;
  platform::AudioSource* coinPickSound = nullptr;
  platform::AudioSource* indicatorSound = nullptr;
  platform::AudioSource* levelCompleteSound = nullptr;
  platform::AudioSource* levelFailSound = nullptr;
  platform::AudioSource* unlockTruckSound = nullptr;
  platform::AudioSource* doorOpen = nullptr;
  platform::AudioSource* doorClose = nullptr;
  platform::AudioSource* checkpost = nullptr;

  // The registry's sources, each once: its field (and object name), the
  // SoundBank sound it plays, and whether it loops. The scene builder makes
  // one source a row; the scene check reads the same rows.
  struct Source {
    const char* field;
    platform::AudioSource* AudioManagerMM::*source;
    const char* sound;
    bool loop = false;
  };
  static const std::vector<Source>& sources();

  // The registry set on create; a later duplicate never replaces it.
  static AudioManagerMM* Instance();
  // One of the registry's sources; none when the run has no registry (a
  // scene set-up error), so the sound is skipped rather than the game lost.
  static platform::AudioSource* effect(platform::AudioSource* AudioManagerMM::*source);

  void onCreate() override;
};
