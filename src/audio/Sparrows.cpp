/*
 * A private generator drives everything here: one draw sets each gap, and a due phrase takes three
 * more for clip, pitch and volume.
 */
#include "audio/Sparrows.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

void Sparrows::onFirstFrame() {
  state_ = platform::Random::position().seed * 2654435761u + 12345u;
  untilNext_ = shortestGap + (longestGap - shortestGap) * draw();
}

void Sparrows::update() {
  untilNext_ -= platform::Time::deltaTime();
  if (untilNext_ > 0.0f) return;
  sing();
  // Added to the remainder rather than assigned, so a late frame does not stretch the rhythm: at
  // -0.02 a 3 s gap becomes 2.98.
  untilNext_ += shortestGap + (longestGap - shortestGap) * draw();
}

float Sparrows::draw() {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void Sparrows::sing() {
  if (!voice || phrases.empty()) return;
  const auto pick = static_cast<std::size_t>(draw() * static_cast<float>(phrases.size()));
  voice->clip = phrases[std::min(pick, phrases.size() - 1)];
  voice->pitch = 0.9f + 0.22f * draw();
  voice->volume = volume * (0.5f + 0.5f * draw());
  voice->play();
}
