/*
 * Keeps a list of open controllers, free of nulls and duplicates, and sends each of them the same
 * two-motor rumble, scaled by the player's strength option.
 */
#include "platform/input/PadRumble.h"

#include <SDL.h>

#include <algorithm>

#include "platform/prefs/PlayerOptions.h"

namespace platform {
namespace {
std::vector<SDL_GameController*>& attached() {
  static std::vector<SDL_GameController*> list;
  return list;
}

// The clamp keeps the product within what a Uint16 holds: 0.5 gives 32767, and 1.5 gives 65535
// like 1.
Uint16 motor(float share) { return static_cast<Uint16>(std::clamp(share, 0.0f, 1.0f) * 65535.0f); }
}  // namespace

void PadRumble::attach(SDL_GameController* pad) {
  if (pad && std::find(attached().begin(), attached().end(), pad) == attached().end()) attached().push_back(pad);
}

// A pad that was not listed leaves the list as it was.
void PadRumble::detach(SDL_GameController* pad) { std::erase(attached(), pad); }

const std::vector<SDL_GameController*>& PadRumble::pads() { return attached(); }

void PadRumble::play(float low, float high, std::uint32_t milliseconds) {
  if (attached().empty()) return;
  const float strength = PlayerOptions::get()->rumble;
  if (strength <= 0.0f) return;
  // A pad without motors says so; nothing to tell the player.
  for (SDL_GameController* pad : attached()) {
    SDL_GameControllerRumble(pad, motor(low * strength), motor(high * strength), milliseconds);
  }
}

}  // namespace platform
