#include "platform/audio/EngineLayers.h"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace platform {
namespace {
constexpr int kRate = 48000;
constexpr float kLayerHz[EngineLayers::kCount] = {30.0f, 45.0f, 68.0f, 102.0f};

struct Resonance {
  float hz, q, gain;
};
// The exhaust's and block's modes: a boom, a bark and a rattle. Pulling
// drives the upper ones harder, which is most of what load sounds like.
constexpr Resonance kCoast[] = {{95.0f, 1.2f, 1.0f}, {260.0f, 2.5f, 0.45f}, {620.0f, 3.0f, 0.12f}};
constexpr Resonance kLoad[] = {{95.0f, 1.2f, 1.0f}, {260.0f, 2.5f, 0.8f}, {620.0f, 3.0f, 0.35f}};
}  // namespace

float EngineLayers::firingHz(int layer) { return kLayerHz[layer]; }

std::string EngineLayers::clipName(int layer, bool load) {
  if (layer == 0 && !load) return "engine";
  return std::string(load ? "engine-load-" : "engine-") + std::to_string(layer);
}

std::shared_ptr<AudioClip> EngineLayers::make(int layer, bool load, float seconds) {
  const float hz = kLayerHz[layer];
  // Whole firings in the loop, so it joins; the pulses wander a little in
  // strength and timing, as real cylinders do.
  const int firings = static_cast<int>(std::lround(hz * seconds));
  const std::uint32_t seed = 40u + static_cast<std::uint32_t>(layer) * 2u + (load ? 1u : 0u);
  Synth gas(seconds, true, kRate, seed);
  std::uint32_t wander = seed * 2654435761u;
  auto jitter = [&wander] {
    wander ^= wander << 13;
    wander ^= wander >> 17;
    wander ^= wander << 5;
    return static_cast<float>(wander) / 4294967296.0f - 0.5f;
  };
  const float period = seconds / static_cast<float>(firings);
  for (int i = 0; i < firings; ++i) {
    // One cylinder of six a little weaker: the lope of a diesel at idle.
    const float strength = (i % 6 == 2 ? 0.8f : 1.0f) * (1.0f + 0.25f * jitter());
    gas.pulse((static_cast<float>(i) + 0.08f * jitter()) * period, 0.35f * period, strength);
  }
  Synth out(seconds, true, kRate, seed);
  for (const Resonance& r : load ? kLoad : kCoast) {
    Synth mode = gas;
    mode.bandpass(r.hz, r.q);
    out.mix(mode, r.gain);
  }
  // The injectors' knock: a short burst of rattle at each firing.
  Synth knock(seconds, true, kRate, seed + 100u);
  for (int i = 0; i < firings; ++i) {
    knock.noise(static_cast<float>(i) * period, 0.004f, load ? 0.5f : 0.25f, {0.0005f, 0.004f, 0.0f, 0.0f});
  }
  knock.bandpass(1800.0f, 1.5f);
  out.mix(knock, 0.25f);
  // The pulses themselves, low-passed: the weight under it all.
  gas.lowpass(160.0f);
  out.mix(gas, 0.6f);
  out.highpass(20.0f);
  return out.clip(clipName(layer, load), load ? 0.8f : 0.6f);
}

std::shared_ptr<AudioClip> EngineLayers::whine(float seconds) {
  // Phases from the sample index, not summed, so the loop's last cycle closes exactly.
  auto clip = std::make_shared<AudioClip>();
  clip->name = "engine-whine";
  clip->sampleRate = kRate;
  const auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
  const double cycles = std::round(kWhineHz * frames / kRate);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = 2.0 * std::numbers::pi * cycles * static_cast<double>(i) / static_cast<double>(frames);
    clip->samples.push_back(static_cast<short>(std::lround(32767.0 * (0.4 * std::sin(t) + 0.1 * std::sin(2.0 * t)))));
  }
  return clip;
}

}  // namespace platform
