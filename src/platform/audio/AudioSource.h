#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace platform {

class AudioClip;

// A sound source on a scene object. Its heard gain is volume times the
// global listener volume; with no sound device it keeps the same state
// silently, so tests read it the same way.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnEnable = false;
  bool spatial = false;  // 3D position from the object; otherwise flat

  void play();
  void stop();
  bool isPlaying() const;
  // volume * listener volume, 0 while disabled or inactive.
  float effectiveGain() const;
  // Seconds into the clip.
  float time() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0.0;
  friend class AudioSystem;
  unsigned handle_ = 0;  // the device's source, 0 when silent
};

}  // namespace platform
