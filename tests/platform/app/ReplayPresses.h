#pragma once
#include <string>

#include "platform/app/ReplayControls.h"
#include "platform/core/Input.h"

// One frame with key `key` going down, read by the watcher's controls.
inline void tap(platform::ReplayControls& controls, const std::string& key) {
  platform::Input::setKey(key, true);
  controls.read();
  platform::Input::endFrame();
  platform::Input::setKey(key, false);
  platform::Input::endFrame();
}

// The same with gamepad button `name`.
inline void press(platform::ReplayControls& controls, const std::string& name) {
  platform::Input::setButton(name, true);
  controls.read();
  platform::Input::endFrame();
  platform::Input::setButton(name, false);
  platform::Input::endFrame();
}
