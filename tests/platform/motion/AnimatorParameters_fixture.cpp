#include "platform/motion/Animator.h"

// The motion tests pose figures and barriers by the game's own parameters,
// told before any test starts as the game tells them at start.
namespace {
const bool told = [] {
  platform::Animator::setParameters({"sitt", "walk", "speed", "checkpost"});
  return true;
}();
}  // namespace
