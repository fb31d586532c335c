/*
 * Holds one fixed set of role colours per colour-blind setting and picks the one in force, so that
 * code asking current() each time follows a changed option.
 */
#include "art/SignalColours.h"

#include "platform/core/Engine.h"
#include "platform/ui/FocusNavigator.h"

// The sets live as long as the program, so the references stay valid. Each is filled by position
// in the order of the struct's fields: swapping two fields there would silently swap their colours
// here.
const SignalColours& SignalColours::of(ColourBlind setting) {
  // Red-green deficiencies keep blue against orange and yellow, apart in
  // lightness too; tritanopia keeps red against cyan and green.
  static const SignalColours off{{1.0f, 0.55f, 0.05f}, {0.15f, 0.75f, 0.3f}, {1.0f, 0.82f, 0.12f},
                                 {1.0f, 0.82f, 0.12f}, {0.95f, 0.7f, 0.15f}, {0.78f, 0.22f, 0.18f},
                                 {0.2f, 0.9f, 1.0f},   {1.0f, 0.78f, 0.2f},  {1.0f, 0.84f, 0.25f}};
  static const SignalColours deuteranopia{{0.9f, 0.62f, 0.0f},   {0.0f, 0.46f, 0.7f},   {0.94f, 0.97f, 0.26f},
                                          {1.0f, 0.97f, 0.8f},   {0.34f, 0.71f, 0.91f}, {0.77f, 0.36f, 0.0f},
                                          {0.95f, 0.95f, 0.95f}, {0.8f, 0.47f, 0.65f},  {0.0f, 0.62f, 0.42f}};
  static const SignalColours protanopia{{0.9f, 0.62f, 0.0f},   {0.0f, 0.45f, 0.7f},   {0.94f, 0.89f, 0.26f},
                                        {1.0f, 0.97f, 0.8f},   {0.34f, 0.71f, 0.93f}, {0.84f, 0.37f, 0.0f},
                                        {0.95f, 0.95f, 0.95f}, {0.8f, 0.47f, 0.65f},  {0.0f, 0.62f, 0.45f}};
  static const SignalColours tritanopia{{0.95f, 0.45f, 0.1f}, {0.0f, 0.65f, 0.6f},  {0.98f, 0.81f, 0.9f},
                                        {0.95f, 0.73f, 0.1f}, {0.3f, 0.44f, 0.95f}, {0.85f, 0.1f, 0.15f},
                                        {0.2f, 0.9f, 1.0f},   {0.8f, 0.35f, 0.7f},  {1.0f, 1.0f, 1.0f}};
  switch (setting) {
    case ColourBlind::Off: return off;
    case ColourBlind::Deuteranopia: return deuteranopia;
    case ColourBlind::Protanopia: return protanopia;
    case ColourBlind::Tritanopia: return tritanopia;
  }
  // Only a value outside the enumerators gets here.
  return off;
}

const SignalColours& SignalColours::current() { return of(platform::PlayerOptions::get()->colourBlind); }

void SignalColours::applyFocusFrame() {
  if (auto* navigator = platform::Engine::get().findService<platform::FocusNavigator>()) {
    // The ring gets a function, not a colour, so the option is read anew each time it is called.
    // Without a navigator in the engine nothing happens, so the service has to exist before this
    // call.
    navigator->ringColour = [] { return current().focus; };
  }
}
