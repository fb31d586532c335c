#include "platform/audio/BusSounds.h"

#include "platform/audio/SoundDesign.h"

namespace platform {

using namespace design;

Clip BusSounds::horn(float seconds) {
  // Two air horns a major third apart (E4 and G sharp 4), held while the
  // button is: brassy overtones peaking near 1.2 kHz, each horn a pair of
  // reeds a hertz apart for the slow beat of a real one.
  std::vector<std::array<float, 2>> partials;
  for (float root : {330.0f, 415.0f}) {
    for (int k = 1; k <= 12; ++k) {
      const float hz = root * static_cast<float>(k);
      const float formant = 1.0f + 2.0f * std::exp(-std::pow((hz - 1200.0f) / 700.0f, 2.0f));
      const float gain = formant / static_cast<float>(k);
      partials.push_back({hz, gain});
      partials.push_back({hz + static_cast<float>(k), 0.3f * gain});
    }
  }
  return partialsLoop("horn", seconds, partials, 0.7f);
}

Clip BusSounds::skid(float seconds) {
  // Rubber dragged over the road: a rasp of band-limited noise, and the
  // tread's squeal, a wavering tone with its overtones.
  Synth s(seconds, true, kRate, 9);
  s.noise(0.0f, seconds, 1.0f, steady());
  Synth rasp = s;
  s.bandpass(1400.0f, 1.2f);
  rasp.bandpass(3200.0f, 1.5f);
  s.mix(rasp, 0.7f);
  s.lowpass(6000.0f);
  Synth squeal(seconds, true, kRate);
  Voice tread = voice(Wave::Sine, 0.5f, steady());
  tread.vibratoHz = 7.0f;
  tread.vibratoDepth = 0.6f;
  squeal.tone(tread, 0.0f, seconds, 950.0f);
  tread.gain = 0.2f;
  squeal.tone(tread, 0.0f, seconds, 1900.0f);
  tread.gain = 0.08f;
  squeal.tone(tread, 0.0f, seconds, 2850.0f);
  squeal.tremolo(3.0f, 0.4f);
  s.mix(squeal, 0.6f);
  return s.clip("skid", 0.6f);
}

Clip BusSounds::reverseBeep(float seconds) {
  Synth s(seconds, true);
  s.tone(voice(Wave::Square, 0.4f, {0.005f, 0.0f, 1.0f, 0.01f}), 0.0f, 0.5f, 1000.0f);
  s.lowpass(3000.0f);
  return s.clip("reverse-beep", 0.6f);
}

Clip BusSounds::indicator(float seconds) {
  // The relay's tick as the lamp goes on, tock as it goes off.
  Synth s(seconds, true, kRate, 17);
  s.noise(0.0f, 0.006f, 0.8f, {0.0005f, 0.006f, 0.0f, 0.0f});
  s.tone(voice(Wave::Sine, 0.5f, {0.0005f, 0.012f, 0.0f, 0.0f}), 0.0f, 0.012f, 3000.0f);
  s.noise(0.4f, 0.006f, 0.6f, {0.0005f, 0.006f, 0.0f, 0.0f});
  s.tone(voice(Wave::Sine, 0.4f, {0.0005f, 0.014f, 0.0f, 0.0f}), 0.4f, 0.014f, 2200.0f);
  s.highpass(800.0f);
  return s.clip("indicator", 0.5f);
}

Clip BusSounds::airBrake(float seconds) {
  // The brake valve dumping air as the bus comes to rest: a sharp
  // "pssh" that opens bright and dies away duller.
  Synth s(seconds, false, kRate, 23);
  s.noise(0.0f, seconds * 0.9f, 1.0f, {0.004f, seconds * 0.85f, 0.0f, 0.0f});
  Synth bright = s;
  s.bandpass(2500.0f, 0.8f);
  bright.noise(0.0f, 0.25f, 0.6f, {0.002f, 0.25f, 0.0f, 0.0f});
  bright.highpass(4000.0f);
  bright.lowpass(7000.0f);
  bright.lowpass(7000.0f);
  s.mix(bright, 0.4f);
  s.lowpass(9000.0f);
  return s.clip("air-brake", 0.55f);
}

Clip BusSounds::rolling(float seconds) {
  // Tyres on the road: a dark rumble with the tread's hum in it; played
  // louder and higher with the bus's speed.
  Synth s(seconds, true, kRate, 29);
  s.noise(0.0f, seconds, 1.0f, steady());
  Synth hum = s;
  s.lowpass(220.0f);
  s.lowpass(220.0f);
  hum.bandpass(700.0f, 2.0f);
  hum.lowpass(1500.0f);
  s.mix(hum, 0.3f);
  s.highpass(30.0f);
  return s.clip("rolling", 0.6f);
}

Clip BusSounds::rollingGravel(float seconds) {
  // Tyres on loose ground: the rumble, and stones crunching and flicking
  // under the tread, a few hundred small knocks a second.
  Synth s(seconds, true, kRate, 33);
  s.noise(0.0f, seconds, 0.6f, steady());
  s.lowpass(250.0f);
  s.lowpass(250.0f);
  Synth stones(seconds, true, kRate, 34);
  std::uint32_t scatter = 12345u;
  auto next = [&scatter] {
    scatter = scatter * 1664525u + 1013904223u;
    return static_cast<float>(scatter >> 8) / 16777216.0f;
  };
  const int grains = static_cast<int>(350.0f * seconds);
  for (int i = 0; i < grains; ++i) {
    const float decay = 0.002f + 0.004f * next();
    stones.noise(seconds * next(), decay, 0.2f + 0.8f * next(), hit(decay));
  }
  stones.bandpass(1600.0f, 0.7f);
  stones.lowpass(6000.0f);
  stones.lowpass(6000.0f);
  s.mix(stones, 0.5f);
  return s.clip("rolling-gravel", 0.6f);
}

Clip BusSounds::rollingMud(float seconds) {
  // Tyres churning mud: a wet, low slosh and the suck and plop of the tread.
  Synth s(seconds, true, kRate, 35);
  s.noise(0.0f, seconds, 0.8f, steady());
  s.lowpass(180.0f);
  s.lowpass(180.0f);
  s.tremolo(18.0f / seconds, 0.5f);  // eighteen sloshes a loop
  std::uint32_t scatter = 4242u;
  auto next = [&scatter] {
    scatter = scatter * 1664525u + 1013904223u;
    return static_cast<float>(scatter >> 8) / 16777216.0f;
  };
  const int plops = static_cast<int>(14.0f * seconds);
  for (int i = 0; i < plops; ++i) {
    const float hz = 180.0f + 220.0f * next();
    s.tone(voice(Wave::Sine, 0.15f + 0.15f * next(), hit(0.05f)), seconds * next(), 0.05f, hz, hz * 1.8f);
  }
  return s.clip("rolling-mud", 0.6f);
}

Clip BusSounds::impact(float seconds) {
  // Steel panels struck: a deep thud, a clank of a few ringing modes, grit.
  Synth s(seconds, false, kRate, 31);
  s.tone(voice(Wave::Sine, 1.0f, hit(0.3f)), 0.0f, 0.3f, 95.0f, 45.0f);
  for (const auto& [hz, gain, decay] : {std::array<float, 3>{210.0f, 0.6f, 0.25f},
                                        {340.0f, 0.45f, 0.3f},
                                        {523.0f, 0.3f, 0.22f},
                                        {1230.0f, 0.12f, 0.12f}}) {
    s.tone(voice(Wave::Sine, gain, hit(decay)), 0.0f, decay, hz);
  }
  Synth grit(seconds, false, kRate, 37);
  grit.noise(0.0f, 0.08f, 0.6f, hit(0.08f));
  grit.lowpass(2500.0f);
  s.mix(grit);
  return s.clip("impact", 0.95f);
}

}  // namespace platform
