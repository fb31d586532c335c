#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

// Switching the scene references a behaviour holds. A reference the scene
// left unset is a set-up error; the switch is skipped instead of taking the
// game down with it.
namespace refs {

inline void setShown(platform::SceneObject* target, bool shown) {
  if (target) target->setActive(shown);
}
// HUD images and labels are shown and hidden through their scene objects.
inline void setShown(platform::Behaviour* target, bool shown) {
  if (target) target->object().setActive(shown);
}
inline void show(platform::SceneObject* target) { setShown(target, true); }
inline void show(platform::Behaviour* target) { setShown(target, true); }
inline void hide(platform::SceneObject* target) { setShown(target, false); }
inline void hide(platform::Behaviour* target) { setShown(target, false); }

inline void play(platform::AudioSource* source) {
  if (source) source->play();
}
inline void stop(platform::AudioSource* source) {
  if (source) source->stop();
}

}  // namespace refs
