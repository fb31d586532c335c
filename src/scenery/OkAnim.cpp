/*
 * Registers an instance for instance() to return, and pulses ok through a routine; ok must be set
 * before moveOk() runs.
 */
#include "scenery/OkAnim.h"

#include "platform/core/SingleInstance.h"
#include "platform/motion/Tween.h"

OkAnim* OkAnim::instance() { return platform::SingleInstance<OkAnim>::registered(); }

void OkAnim::onFirstFrame() { platform::SingleInstance<OkAnim>::claimLast(*this); }

platform::Routine OkAnim::moveOk() {
  platform::Tween::scalePingPong(*ok, glm::vec3(0.5f), 1.0f);
  co_await platform::wait(0.1f);
  platform::Tween::scalePingPong(*ok, glm::vec3(0.7f), 1.0f);
}
