#include "audio/WorldSounds.h"

#include <cstdint>
#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundDesign.h"

using namespace platform;
using namespace platform::design;

Clip WorldSounds::cityAmbience(float seconds) {
  Synth s(seconds, true, kRate, 51);
  s.noise(0.0f, seconds, 1.0f, steady());
  s.lowpass(180.0f);
  s.lowpass(180.0f);
  // Cars passing a street away: swells of road noise, wrapped round the loop.
  Synth passing(seconds, true, kRate, 52);
  passing.noise(0.6f, 1.4f, 0.5f, {1.1f, 0.0f, 1.0f, 1.3f});
  passing.noise(4.9f, 1.0f, 0.35f, {0.8f, 0.0f, 1.0f, 1.0f});
  passing.bandpass(450.0f, 0.8f);
  passing.lowpass(1200.0f);
  passing.lowpass(1200.0f);
  s.mix(passing, 0.5f);
  Synth horn(seconds, true, kRate);
  Voice far = voice(Wave::Saw, 0.05f, {0.02f, 0.0f, 1.0f, 0.08f});
  horn.tone(far, 5.2f, 0.25f, 440.0f);
  horn.tone(far, 5.2f, 0.25f, 554.0f);
  horn.lowpass(1200.0f);
  horn.lowpass(1200.0f);
  s.mix(horn);
  return s.clip("city-ambience", 0.5f);
}

Clip WorldSounds::sparrows(int phrase, float seconds) {
  // One phrase of a sparrow on a roof: a few quick chirps, falling or
  // rising, of its own count, pitch and pace; the phrase sets the draws.
  Synth s(seconds, false, kRate);
  std::uint32_t scatter = 2654435761u * static_cast<std::uint32_t>(phrase + 1);
  auto next = [&scatter] {
    scatter = scatter * 1664525u + 1013904223u;
    return static_cast<float>(scatter >> 8) / 16777216.0f;
  };
  const int chirps = 2 + static_cast<int>(5.0f * next());
  const float pitch = 3600.0f + 1000.0f * next();
  const float pace = 0.07f + 0.08f * next();
  const bool rising = next() < 0.3f;
  float at = 0.01f;
  for (int i = 0; i < chirps && at < seconds - 0.15f; ++i) {
    const float from = pitch * (0.95f + 0.1f * next());
    const float to = from * (rising ? 1.12f + 0.1f * next() : 0.7f + 0.15f * next());
    const float length = 0.035f + 0.03f * next();
    s.tone(voice(Wave::Sine, 0.6f + 0.4f * next(), {0.004f, length, 0.0f, 0.01f}), at, length, from, to);
    at += pace * (0.8f + 0.4f * next());
  }
  return s.clip("sparrows-" + std::to_string(phrase), 0.5f);
}

Clip WorldSounds::wind(float seconds) {
  Synth s(seconds, true, kRate, 61);
  s.noise(0.0f, seconds, 1.0f, steady());
  Synth whistle = s;
  s.lowpass(400.0f);
  s.lowpass(400.0f);
  whistle.bandpass(900.0f, 3.0f);
  s.mix(whistle, 0.4f);
  // Gusts: slow swells, whole cycles in the loop so it joins.
  s.tremolo(2.0f / seconds, 0.6f);
  s.tremolo(3.0f / seconds, 0.3f);
  Synth sand(seconds, true, kRate, 62);
  sand.noise(0.0f, seconds, 0.05f, steady());
  sand.bandpass(4500.0f, 1.0f);
  sand.lowpass(7000.0f);
  sand.lowpass(7000.0f);
  sand.tremolo(3.0f / seconds, 0.7f);
  s.mix(sand);
  return s.clip("wind", 0.5f);
}

Clip WorldSounds::rain(float seconds) {
  // Steady rain: a hiss of countless drops, the patter of near ones, and
  // water running in the gutters underneath.
  Synth s(seconds, true, kRate, 71);
  s.noise(0.0f, seconds, 0.5f, steady());
  s.bandpass(3000.0f, 0.6f);
  s.lowpass(8000.0f);
  s.lowpass(8000.0f);
  Synth patter(seconds, true, kRate, 72);
  std::uint32_t scatter = 777u;
  auto next = [&scatter] {
    scatter = scatter * 1664525u + 1013904223u;
    return static_cast<float>(scatter >> 8) / 16777216.0f;
  };
  const int drops = static_cast<int>(60.0f * seconds);
  for (int i = 0; i < drops; ++i) {
    const float hz = 1800.0f + 2500.0f * next();
    patter.tone(voice(Wave::Sine, 0.1f + 0.2f * next(), hit(0.012f)), seconds * next(), 0.012f, hz, hz * 0.7f);
  }
  s.mix(patter);
  Synth gutter(seconds, true, kRate, 73);
  gutter.noise(0.0f, seconds, 0.6f, steady());
  gutter.lowpass(300.0f);
  gutter.lowpass(300.0f);
  s.mix(gutter);
  return s.clip("rain", 0.5f);
}

void WorldSounds::addToBank() {
  // Long loops that only some levels play: each comes in once made.
  const SoundBank::Warm later{.ahead = false};
  SoundBank::add("city-ambience", {8.0f, cityAmbience, later});
  SoundBank::add("wind", {8.0f, wind, later});
  SoundBank::add("rain", {8.0f, rain, later});
  for (int phrase = 0; phrase < kSparrowPhrases; ++phrase) {
    SoundBank::add("sparrows-" + std::to_string(phrase),
                   {0.9f, [phrase](float seconds) { return sparrows(phrase, seconds); }, {}});
  }
}
