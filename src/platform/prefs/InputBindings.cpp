/*
 * Answers whether a named action is held, pressed or released by testing the keys and buttons
 * bound to it in the options in force, and puts key and button names in SDL's spelling. The three
 * tests share one search that stops at the first match; pressed and released run it twice, so a
 * second key bound to the same action neither starts nor ends it anew.
 */
#include "platform/prefs/InputBindings.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/prefs/PlayerOptions.h"

namespace platform {
namespace {
// The result can point into `bindings`, so the options must outlive its use. An action not in the
// map gives a shared empty list.
const std::vector<std::string>& boundTo(const PlayerOptions::Bindings& bindings, const std::string& action) {
  static const std::vector<std::string> none;
  const auto it = bindings.find(action);
  return it == bindings.end() ? none : it->second;
}

// Every test asks for a key or button held, pressed or released: with none
// of them, as in most frames, no binding is looked up.
template <class Test>
bool any(const std::string& action, Test keyTest, Test buttonTest) {
  if (!Input::anyKeyOrButtonActive()) return false;
  // The local pointer keeps these lists alive through both loops even if a save replaces the
  // options meanwhile.
  const auto options = PlayerOptions::get();
  for (const std::string& key : boundTo(options->keys, action)) {
    if (keyTest(key)) return true;
  }
  for (const std::string& button : boundTo(options->gamepad, action)) {
    if (buttonTest(button)) return true;
  }
  return false;
}

using Read = bool (*)(const std::string&);
}  // namespace

bool InputBindings::held(const std::string& action) { return any<Read>(action, &Input::keyHeld, &Input::buttonHeld); }

// With W and Up both bound, pressing Up while W is already down gives false.
bool InputBindings::pressed(const std::string& action) {
  // Pressed only when nothing else bound was already holding it.
  return any<Read>(action, &Input::keyPressed, &Input::buttonPressed) &&
         !any<Read>(
             action, [](const std::string& k) { return Input::keyHeld(k) && !Input::keyPressed(k); },
             [](const std::string& b) { return Input::buttonHeld(b) && !Input::buttonPressed(b); });
}

bool InputBindings::released(const std::string& action) {
  // Letting go of one key while another bound one stays down is no release.
  return any<Read>(action, &Input::keyReleased, &Input::buttonReleased) && !held(action);
}

bool InputBindings::keyBound(const std::string& action, const std::string& key) {
  const auto& keys = boundTo(PlayerOptions::get()->keys, action);
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string InputBindings::keyName(const std::string& name) {
  // PlayerOptions refuses a name in the options file when this gives "".
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key == SDLK_UNKNOWN ? "" : SDL_GetKeyName(key);
}

std::string InputBindings::buttonName(const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return "";
  const char* canonical = SDL_GameControllerGetStringForButton(button);
  return canonical ? canonical : "";
}

}  // namespace platform
