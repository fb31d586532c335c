#pragma once
#include <memory>

namespace platform {

class AudioClip;

// The game's cues: buttons, doors, footsteps, pick-ups and the outcome
// fanfares, each made to the length asked for. The tuned ones are played
// on General MIDI instruments (FluidRenderer); the rest are synthesized.
class CueSounds {
 public:
  using Clip = std::shared_ptr<AudioClip>;
  static Clip click(float seconds);
  static Clip typing(float seconds);
  static Clip grumble(float seconds);
  static Clip footstep(float seconds);
  static Clip doorOpen(float seconds);
  static Clip doorClose(float seconds);
  static Clip coin(float seconds);
  static Clip checkpoint(float seconds);
  static Clip checkpost(float seconds);
  static Clip unlock(float seconds);
  static Clip complete(float seconds);
  static Clip fail(float seconds);
  static Clip splash(float seconds);
};

}  // namespace platform
