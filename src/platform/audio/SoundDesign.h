#pragma once
// What the sound designs share: voices, envelopes and loops of exact partials.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace platform::design {

using Wave = Synth::Wave;
using Envelope = Synth::Envelope;
using Voice = Synth::Voice;
using Clip = std::shared_ptr<AudioClip>;
constexpr int kRate = 48000;

inline Voice voice(Wave wave, float gain, Envelope envelope, float detune = 0.0f) {
  Voice v;
  v.wave = wave;
  v.gain = gain;
  v.envelope = envelope;
  v.detune = detune;
  return v;
}

// A percussive hit: instant attack, falling to nothing over `decay`.
inline Envelope hit(float decay) { return {0.001f, decay, 0.0f, 0.0f}; }
// Held for the whole tone, no attack or release: for loops that must join.
inline Envelope steady() { return {0.0f, 0.0f, 1.0f, 0.0f}; }

// Whole-hertz partials over a whole-second loop close exactly; each phase is
// taken from the sample index, so nothing drifts over the loop.
inline Clip partialsLoop(const char* name, float seconds, const std::vector<std::array<float, 2>>& partials,
                         float peak) {
  Synth s(seconds, true);
  std::vector<float> mixed(s.samples().size(), 0.0f);
  for (const auto& [hz, gain] : partials) {
    const double step = 2.0 * std::numbers::pi * std::round(hz * seconds) / static_cast<double>(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i)
      mixed[i] += gain * static_cast<float>(std::sin(step * static_cast<double>(i)));
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = s.sampleRate();
  float loudest = 0.0f;
  for (float x : mixed) loudest = std::max(loudest, std::abs(x));
  for (float x : mixed) clip->samples.push_back(static_cast<short>(std::lround(x / loudest * peak * 32767.0f)));
  return clip;
}

}  // namespace platform::design
