#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneReferences.h"

// The in-game radio: one music source and the tracks it can play.
class AudioManagerRadio : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::AudioSource* radioMusicSourceGP = nullptr;
  std::vector<std::shared_ptr<const platform::AudioClip>> radioMusicClipGP;

  static AudioManagerRadio* instance();

  // Replaces whatever plays with track musicNumber, from its start.
  void MusicPlaying(int musicNumber, float volume, bool loop);

  void onCreate() override;
};
