#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class AudioClip;

// A sound source on a scene object. Its heard gain is volume times the
// global listener volume; with no sound device it keeps the same state
// silently, so tests read it the same way. Playback runs in real time
// (unscaled), so a paused game still plays its menu sounds. Play, stop and
// the fields may change at any time; the AudioSystem brings the device in
// line once a frame.
class AudioSource : public Behaviour {
 public:
  // Which of the player's volumes it answers to.
  enum class Group { Effects, Music };

  std::shared_ptr<const AudioClip> clip;
  Group group = Group::Effects;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 0 holds the sound where it is
  bool loop = false;
  bool playOnEnable = false;
  bool spatial = false;  // 3D position from the object; otherwise flat

  AudioSource();
  ~AudioSource() override;

  // From the start of the clip; ignored while inactive or disabled, or without a clip.
  void play();
  void stop();
  // A one-shot stops playing once its length has passed at its pitch; a loop plays until stopped.
  bool isPlaying() const;
  // volume * listener volume * its group's gain, 0 while disabled or inactive.
  float effectiveGain() const;
  // Seconds into the clip.
  float time() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Every source alive, for the AudioSystem (main thread only).
  static const std::vector<AudioSource*>& all();

 private:
  friend class AudioSystem;
  double position() const;  // seconds of clip played, loops not wrapped

  bool playing_ = false;
  double played_ = 0.0;          // clip seconds played up to markedAt_
  double markedAt_ = 0.0;        // unscaled time of the last mark
  std::uint64_t playCount_ = 0;  // bumped by each play(), so the device restarts
};

}  // namespace platform
