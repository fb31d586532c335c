#pragma once
#include <string>

namespace platform {

// The player's actions ("throttle", "pause", "press" ...; see
// PlayerOptions::actions()) read through the bindings in force: an action is
// held while any key or gamepad button bound to it is held, pressed in the
// frame the first of them went down, released in the frame the last let go.
// Rebinding in the options file (or PlayerOptions::save) takes effect on the
// next read; an action nothing is bound to is never held.
class InputBindings {
 public:
  static bool held(const std::string& action);
  static bool pressed(const std::string& action);
  static bool released(const std::string& action);
  // Whether this key (SDL's name) is one of the action's.
  static bool keyBound(const std::string& action, const std::string& key);

  // SDL's own spelling of a key or game-controller button name, or "" when
  // SDL knows no such name ("return" -> "Return", "A" -> "a").
  static std::string keyName(const std::string& name);
  static std::string buttonName(const std::string& name);
};

}  // namespace platform
