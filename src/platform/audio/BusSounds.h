#pragma once
#include <memory>

namespace platform {

class AudioClip;

// The bus's own sounds, each made to the length asked for.
class BusSounds {
 public:
  using Clip = std::shared_ptr<AudioClip>;
  static Clip horn(float seconds);
  static Clip skid(float seconds);
  static Clip reverseBeep(float seconds);
  static Clip indicator(float seconds);
  static Clip airBrake(float seconds);
  static Clip rolling(float seconds);
  static Clip rollingGravel(float seconds);
  static Clip rollingMud(float seconds);
  static Clip impact(float seconds);
};

}  // namespace platform
