#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/prefs/PlayerOptions.h"

// The colours that tell the player something: where the route goes, what
// pays, where to stop, how much fuel is left, which button has the focus.
// Each colour-blind setting has its own set, chosen so that every two of
// them stay apart for an eye with that deficiency (and for everyone else);
// off is the game's own look. Colours are sRGB.
struct SignalColours {
  glm::vec3 route;       // the arrows along the route, its dots on the map, the way back
  glm::vec3 checkpoint;  // the checkpoint gates
  glm::vec3 bay;         // the parking bay's outline and its mark on the map
  glm::vec3 coin;        // the coin over a coin box
  glm::vec3 fuel;        // the fuel gauge's bar
  glm::vec3 fuelLow;     // the low-fuel lamp
  glm::vec3 bus;         // the bus on the map
  glm::vec3 door;        // the bus's door, on foot and on the map
  glm::vec3 focus;       // the frame round the focused button

  static constexpr std::size_t kRoles = 9;
  using ColourBlind = platform::PlayerOptions::ColourBlind;

  // Every role, in the order above: the tests compare each two.
  std::array<glm::vec3, kRoles> roles() const {
    return {route, checkpoint, bay, coin, fuel, fuelLow, bus, door, focus};
  }

  static const SignalColours& of(ColourBlind setting);
  // The set the options ask for now.
  static const SignalColours& current();
  // The focus frame follows the current set from now on.
  static void applyFocusFrame();
};
