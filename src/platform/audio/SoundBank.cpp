#include "platform/audio/SoundBank.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/EngineLayers.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

namespace platform {
namespace {
using Wave = Synth::Wave;
using Envelope = Synth::Envelope;
using Voice = Synth::Voice;
using Clip = std::shared_ptr<AudioClip>;
constexpr int kRate = 48000;

Voice voice(Wave wave, float gain, Envelope envelope, float detune = 0.0f) {
  Voice v;
  v.wave = wave;
  v.gain = gain;
  v.envelope = envelope;
  v.detune = detune;
  return v;
}

// A percussive hit: instant attack, falling to nothing over `decay`.
Envelope hit(float decay) { return {0.001f, decay, 0.0f, 0.0f}; }
// Held for the whole tone, no attack or release: for loops that must join.
Envelope steady() { return {0.0f, 0.0f, 1.0f, 0.0f}; }

void thunk(Synth& s, float at, float gain) {
  s.tone(voice(Wave::Sine, gain, hit(0.12f)), at, 0.12f, 110.0f, 45.0f);
  Synth body(s.seconds(), false, s.sampleRate(), 7);
  body.noise(at, 0.06f, gain * 0.8f, hit(0.06f));
  body.lowpass(400.0f);
  s.mix(body);
}

void hiss(Synth& s, float at, float duration, float gain) {
  Synth air(s.seconds(), false, s.sampleRate(), 11);
  air.noise(at, duration, gain, {0.03f, 0.0f, 1.0f, duration * 0.3f});
  air.highpass(1500.0f);
  air.lowpass(6000.0f);
  s.mix(air);
}

Clip click(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Sine, 0.8f, hit(0.03f)), 0.0f, 0.03f, 2200.0f, 1400.0f);
  Synth tick(s.seconds(), false, s.sampleRate(), 3);
  tick.noise(0.0f, 0.01f, 0.4f, hit(0.01f));
  tick.highpass(3000.0f);
  s.mix(tick);
  return s.clip("click", 0.7f);
}

// Whole-hertz partials over a whole-second loop close exactly; each phase is
// taken from the sample index, so nothing drifts over the loop.
Clip partialsLoop(const char* name, float seconds, const std::vector<std::array<float, 2>>& partials, float peak) {
  Synth s(seconds, true);
  std::vector<float> mixed(s.samples().size(), 0.0f);
  for (const auto& [hz, gain] : partials) {
    const double step = 2.0 * std::numbers::pi * std::round(hz * seconds) / static_cast<double>(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] += gain * static_cast<float>(std::sin(step * static_cast<double>(i)));
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = s.sampleRate();
  float loudest = 0.0f;
  for (float x : mixed) loudest = std::max(loudest, std::abs(x));
  for (float x : mixed) clip->samples.push_back(static_cast<short>(std::lround(x / loudest * peak * 32767.0f)));
  return clip;
}

Clip horn(float seconds) {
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

Clip doorOpen(float seconds) {
  Synth s(seconds, false);
  hiss(s, 0.0f, 0.65f, 0.6f);
  thunk(s, 0.68f, 0.7f);
  return s.clip("door-open", 0.7f);
}

Clip doorClose(float seconds) {
  Synth s(seconds, false);
  thunk(s, 0.0f, 0.9f);
  hiss(s, 0.12f, 0.35f, 0.25f);
  return s.clip("door-close", 0.75f);
}

Clip coin(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Square, 0.35f, {0.002f, 0.0f, 1.0f, 0.01f}), 0.0f, 0.07f, 987.8f);
  s.tone(voice(Wave::Square, 0.35f, {0.002f, 0.33f, 0.0f, 0.0f}), 0.075f, 0.34f, 1318.5f);
  s.lowpass(5000.0f);
  return s.clip("coin", 0.6f);
}

Clip checkpoint(float seconds) {
  Synth s(seconds, false);
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int i = 0; i < 4; ++i) {
    s.tone(voice(Wave::Triangle, 0.4f, hit(i == 3 ? 0.4f : 0.12f)), 0.08f * i, i == 3 ? 0.4f : 0.12f, notes[i]);
  }
  return s.clip("checkpoint", 0.65f);
}

void bell(Synth& s, float at, float hz, float gain) {
  // Inharmonic partials, the higher dying sooner: what makes it a bell.
  const float partials[][3] = {{1.0f, 1.0f, 0.9f}, {2.0f, 0.5f, 0.6f}, {2.76f, 0.35f, 0.4f}, {5.4f, 0.2f, 0.2f}};
  for (const auto& p : partials) s.tone(voice(Wave::Sine, gain * p[1], hit(p[2])), at, p[2], hz * p[0]);
}

Clip checkpost(float seconds) {
  Synth s(seconds, false);
  bell(s, 0.0f, 880.0f, 0.5f);
  bell(s, 0.35f, 698.5f, 0.5f);
  return s.clip("checkpost", 0.65f);
}

Clip unlock(float seconds) {
  Synth s(seconds, false);
  s.tone(voice(Wave::Sine, 0.4f, {0.01f, 0.0f, 1.0f, 0.05f}), 0.0f, 0.28f, 400.0f, 1600.0f);
  const Voice chime = voice(Wave::Triangle, 0.3f, {0.01f, 0.5f, 0.3f, 0.1f});
  for (float hz : {523.3f, 659.3f, 784.0f, 1046.5f}) s.tone(chime, 0.3f, 0.5f, hz);
  return s.clip("unlock", 0.65f);
}

Voice brass() { return voice(Wave::Saw, 0.35f, {0.02f, 0.1f, 0.8f, 0.15f}, 8.0f); }

Clip complete(float seconds) {
  Synth s(seconds, false);
  const float bpm = 150.0f;
  s.sequence(brass(), Synth::notes("G4:0.5 C5:0.5 E5:0.5 G5 E5:0.5 G5:3"), bpm);
  s.sequence(brass(), Synth::notes("-:3 C4+E4+G4:3"), bpm);
  s.sequence(voice(Wave::Sine, 0.5f, hit(0.3f)), Synth::notes("C3:3 C3:3"), bpm);
  s.lowpass(3000.0f);
  return s.clip("complete", 0.8f);
}

Clip fail(float seconds) {
  Synth s(seconds, false);
  Voice trombone = voice(Wave::Saw, 0.45f, {0.04f, 0.1f, 0.8f, 0.2f}, 6.0f);
  s.sequence(trombone, Synth::notes("G4 F#4 F4"), 120.0f);
  trombone.vibratoHz = 5.0f;
  trombone.vibratoDepth = 0.4f;
  s.tone(trombone, 1.5f, 1.0f, 329.6f);
  s.lowpass(1200.0f);
  return s.clip("fail", 0.75f);
}

Clip skid(float seconds) {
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

Clip reverseBeep(float seconds) {
  Synth s(seconds, true);
  s.tone(voice(Wave::Square, 0.4f, {0.005f, 0.0f, 1.0f, 0.01f}), 0.0f, 0.5f, 1000.0f);
  s.lowpass(3000.0f);
  return s.clip("reverse-beep", 0.6f);
}

Clip footstep(float seconds) {
  Synth s(seconds, false, kRate, 13);
  s.noise(0.0f, 0.1f, 1.0f, {0.002f, 0.08f, 0.0f, 0.02f});
  s.lowpass(600.0f);
  s.tone(voice(Wave::Sine, 0.6f, hit(0.08f)), 0.0f, 0.08f, 90.0f, 60.0f);
  return s.clip("footstep", 0.6f);
}

Clip indicator(float seconds) {
  // The relay's tick as the lamp goes on, tock as it goes off.
  Synth s(seconds, true, kRate, 17);
  s.noise(0.0f, 0.006f, 0.8f, {0.0005f, 0.006f, 0.0f, 0.0f});
  s.tone(voice(Wave::Sine, 0.5f, {0.0005f, 0.012f, 0.0f, 0.0f}), 0.0f, 0.012f, 3000.0f);
  s.noise(0.4f, 0.006f, 0.6f, {0.0005f, 0.006f, 0.0f, 0.0f});
  s.tone(voice(Wave::Sine, 0.4f, {0.0005f, 0.014f, 0.0f, 0.0f}), 0.4f, 0.014f, 2200.0f);
  s.highpass(800.0f);
  return s.clip("indicator", 0.5f);
}

Clip typing(float seconds) {
  Synth s(seconds, false, kRate, 19);
  s.noise(0.0f, 0.015f, 0.8f, hit(0.015f));
  s.highpass(2000.0f);
  s.tone(voice(Wave::Sine, 0.3f, hit(0.02f)), 0.0f, 0.02f, 1500.0f);
  return s.clip("typing", 0.5f);
}

// A looping tune: chords one a bar, a melody over them, a bass on the
// chords' roots and a drum pattern. Patterns are steps of a sixteenth
// ("x" plays, anything else rests; "f" in the bass plays the fifth),
// repeated every bar.
struct Tune {
  const char* name;
  float bpm;
  const char* chords;
  const char* melody;
  Voice lead;
  Wave pad;
  bool stabs;  // chords as short off-beat stabs instead of held
  const char* bass;
  const char* kick;
  const char* snare;
  const char* hat;
  std::uint32_t seed;
};

// Calls `play` with the start, the step's letter and the time until the next step that plays.
void steps(const char* pattern, float bar, float start, const std::function<void(float, char, float)>& play) {
  const int n = static_cast<int>(std::char_traits<char>::length(pattern));
  for (int i = 0; i < n; ++i) {
    if (pattern[i] == '.') continue;
    int next = i + 1;
    while (next < n && pattern[next] == '.') ++next;
    play(start + bar * i / n, pattern[i], bar * (next - i) / n);
  }
}

Clip tune(const Tune& t, float seconds) {
  const auto chords = Synth::notes(t.chords);
  const float beat = 60.0f / t.bpm;
  Synth s(seconds, true, kRate, t.seed);
  s.sequence(t.lead, Synth::notes(t.melody), t.bpm);

  Synth pad(s.seconds(), true);
  Synth bass(s.seconds(), true);
  const Voice bassVoice = voice(Wave::Square, 0.35f, {0.005f, 0.1f, 0.6f, 0.03f});
  const Voice padVoice = voice(t.pad, t.stabs ? 0.16f : 0.12f, t.stabs ? hit(0.12f) : Envelope{0.08f, 0.3f, 0.7f, 0.3f}, 7.0f);
  float lastBar = -1.0f;
  for (const auto& n : chords) {
    const float start = n.beat * beat, bar = n.beats * beat;
    if (t.stabs) {
      steps("..x...x...x...x.", bar, start, [&](float at, char, float) { pad.tone(padVoice, at, 0.12f, Synth::frequency(n.midi)); });
    } else {
      pad.tone(padVoice, start, bar * 0.95f, Synth::frequency(n.midi));
    }
    if (n.beat == lastBar) continue;  // the bass follows the chord's first (lowest) note
    lastBar = n.beat;
    const int root = n.midi - 12;
    steps(t.bass, bar, start, [&](float at, char c, float length) {
      bass.tone(bassVoice, at, length * 0.8f, Synth::frequency(c == 'f' ? root + 7 : root));
    });
  }
  pad.lowpass(2500.0f);
  bass.lowpass(700.0f);
  s.mix(pad);
  s.mix(bass);

  Synth kit(s.seconds(), true, kRate, t.seed + 1);
  Synth cymbals(s.seconds(), true, kRate, t.seed + 2);
  const float bar = 4.0f * beat * std::char_traits<char>::length(t.kick) / 16.0f;
  for (float at = 0.0f; at + 0.001f < s.seconds(); at += bar) {
    steps(t.kick, bar, at, [&](float when, char, float) { kit.tone(voice(Wave::Sine, 0.7f, hit(0.15f)), when, 0.15f, 140.0f, 45.0f); });
    steps(t.snare, bar, at, [&](float when, char, float) {
      cymbals.noise(when, 0.12f, 0.35f, hit(0.12f));
      kit.tone(voice(Wave::Triangle, 0.25f, hit(0.08f)), when, 0.08f, 190.0f);
    });
    steps(t.hat, bar, at, [&](float when, char, float) { cymbals.noise(when, 0.03f, 0.18f, hit(0.03f)); });
  }
  cymbals.highpass(5000.0f);
  s.mix(kit);
  s.mix(cymbals);
  return s.clip(t.name, 0.7f);
}

Voice lead(Wave wave, float gain, float vibrato) {
  Voice v = voice(wave, gain, {0.01f, 0.15f, 0.6f, 0.12f}, 5.0f);
  v.vibratoHz = 5.5f;
  v.vibratoDepth = vibrato;
  return v;
}

const Tune kTunes[] = {
    {"menu-music", 120.0f, "C3+E3+G3:4 A2+C3+E3:4 F2+A2+C3:4 G2+B2+D3:4 C3+E3+G3:4 A2+C3+E3:4 F2+A2+C3:4 G2+B2+D3:4",
     "E5:2 G5 E5 | C5:3 -:1 | A4 C5 F5:1.5 E5:0.5 | D5:4 | E5 G5 C6:1.5 B5:0.5 | A5:2 E5:2 | F5 E5 D5 C5 | D5:2 G4:2",
     lead(Wave::Sine, 0.3f, 0.15f), Wave::Triangle, false, "x.......x.......", "x.......x.......", "................",
     "....x.......x...", 101},
    {"radio0", 128.0f, "G3+B3+D4:4 D3+F#3+A3:4 E3+G3+B3:4 C3+E3+G3:4 G3+B3+D4:4 D3+F#3+A3:4 E3+G3+B3:4 C3+E3+G3:4",
     "B4 D5 D5:0.5 E5:0.5 D5 | A4 F#4:0.5 A4:0.5 D5:2 | E5 D5:0.5 B4:0.5 G4 B4 | C5:1.5 B4:0.5 A4 G4 | "
     "B4:0.5 B4:0.5 D5 G5 F#5:0.5 E5:0.5 | D5 A4 F#5 D5 | E5:1.5 D5:0.5 B4 E5 | D5 C5:0.5 B4:0.5 G4:2",
     lead(Wave::Square, 0.22f, 0.1f), Wave::Saw, false, "x.x.x.x.x.x.x.x.", "x...x...x...x...", "....x.......x...",
     "..x...x...x...x.", 201},
    {"radio1", 150.0f, "F3+A3+C4:4 Bb3+D4+F4:4 C4+E4+G4:4 F3+A3+C4:4 F3+A3+C4:4 Bb3+D4+F4:4 C4+E4+G4:4 C4+E4+G4:4",
     "C5:0.5 A4:0.5 C5:0.5 F5 E5:0.5 D5:0.5 C5:0.5 | D5 Bb4:0.5 D5:0.5 F5:2 | E5:0.5 D5:0.5 C5:0.5 E5:0.5 G5 E5 | "
     "F5:2 -:2 | A5:0.5 G5:0.5 F5:0.5 A5:0.5 C6 A5 | Bb5 F5 D5 Bb4 | C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5 G4 | E5 G5 C5:2",
     lead(Wave::Square, 0.2f, 0.0f), Wave::Square, true, "x.f.x.f.x.f.x.f.", "x.......x.......", "....x.......x...",
     "x.x.x.x.x.x.x.x.", 301},
    {"radio2", 124.0f, "A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 G3+B3+D4:4 A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 G3+B3+D4:4",
     "E5:2 A5 G5 | F5:1.5 E5:0.5 C5:2 | E5 G5 C6 B5 | D5:3 -:1 | A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5 E5 | F5 A5 C6 A5 | "
     "G5:1.5 E5:0.5 C5 E5 | D5:2 B4:2",
     lead(Wave::Saw, 0.2f, 0.25f), Wave::Saw, false, "xxxxxxxxxxxxxxxx", "x...x...x...x...", "....x.......x...",
     "..x...x...x...x.", 401},
    {"radio3", 168.0f,
     "D3+F#3+A3:3 G3+B3+D4:3 A3+C#4+E4:3 D3+F#3+A3:3 B3+D4+F#4:3 G3+B3+D4:3 A3+C#4+E4:3 A3+C#4+E4:3 "
     "D3+F#3+A3:3 G3+B3+D4:3 A3+C#4+E4:3 D3+F#3+A3:3",
     "A4 D5 F#5 | G5:2 F#5 | E5 C#5 A4 | D5:3 | F#5 E5 D5 | B4:2 D5 | C#5 E5 A5 | G5:1.5 F#5:0.5 E5 | F#5 A5 F#5 | "
     "D5:2 B4 | C#5 E5 C#5 | D5:3",
     lead(Wave::Triangle, 0.35f, 0.2f), Wave::Triangle, false, "x...f...f...", "x...........", "............",
     "....x...x...", 501},
    {"radio4", 136.0f, "E3+G3+B3:4 D3+F#3+A3:4 C3+E3+G3:4 D3+F#3+A3:4 E3+G3+B3:4 D3+F#3+A3:4 C3+E3+G3:4 D3+F#3+A3:4",
     "E5:0.5 G5:0.5 A5:0.5 G5:0.5 E5 D5 | E5:0.5 D5:0.5 B4 A4 B4 | G4:0.5 A4:0.5 B4:0.5 D5:0.5 E5 G5 | A5:1.5 G5:0.5 E5:2 | "
     "B5:0.5 A5:0.5 G5:0.5 E5:0.5 G5 A5 | D5 E5:0.5 D5:0.5 B4:2 | E5:0.5 E5:0.5 G5:0.5 E5:0.5 D5 B4 | A4 B4 E5:2",
     lead(Wave::Saw, 0.22f, 0.35f), Wave::Triangle, false, "x..xx..xx..xx..x", "x..x..x.x..x..x.", "....x.......x..x",
     "x.xxx.xxx.xxx.xx", 601},
};

// How to make a sound, and how long it is without making it.
struct Recipe {
  float seconds;
  std::function<Clip(float seconds)> make;
};

float tuneSeconds(const Tune& t) {
  float beats = 0.0f;
  for (const auto& n : Synth::notes(t.chords)) beats = std::max(beats, n.beat + n.beats);
  return beats * 60.0f / t.bpm;
}

const std::map<std::string, Recipe>& recipes() {
  static const auto table = [] {
    std::map<std::string, Recipe> r{
        {"click", {0.06f, click}},          {"horn", {1.0f, horn}},
        {"door-open", {0.9f, doorOpen}},    {"door-close", {0.7f, doorClose}},
        {"coin", {0.45f, coin}},            {"checkpoint", {0.65f, checkpoint}},
        {"checkpost", {1.3f, checkpost}},   {"unlock", {0.95f, unlock}},
        {"complete", {2.8f, complete}},     {"fail", {2.7f, fail}},
        {"skid", {1.0f, skid}},
        {"reverse-beep", {1.0f, reverseBeep}}, {"footstep", {0.18f, footstep}},
        {"indicator", {0.8f, indicator}},   {"typing", {0.06f, typing}},
    };
    for (int layer = 0; layer < EngineLayers::kCount; ++layer) {
      for (bool load : {false, true}) {
        r[EngineLayers::clipName(layer, load)] = {1.0f, [layer, load](float seconds) { return EngineLayers::make(layer, load, seconds); }};
      }
    }
    r["engine-whine"] = {1.0f, EngineLayers::whine};
    for (const Tune& t : kTunes) r[t.name] = {tuneSeconds(t), [&t](float seconds) { return tune(t, seconds); }};
    return r;
  }();
  return table;
}

std::atomic<bool> silentRun{false};

// One slot a clip; the first caller makes it outside the lock, so clips
// asked for from several threads are synthesized side by side.
struct Bank {
  std::mutex mutex;
  std::map<std::string, std::shared_future<std::shared_ptr<const AudioClip>>> clips;
};
Bank& bank() {
  static Bank b;
  return b;
}

std::shared_ptr<const AudioClip> make(const std::string& name) {
  const auto& r = recipes();
  if (auto it = r.find(name); it != r.end()) {
    if (!silentRun) return it->second.make(it->second.seconds);
    auto unmade = std::make_shared<AudioClip>();
    unmade->name = name;
    unmade->sampleRate = kRate;
    unmade->unmadeFrames = static_cast<std::size_t>(std::max(1L, std::lround(it->second.seconds * kRate)));
    return unmade;
  }
  Log::line("SoundBank: no sound named \"{}\"; it stays silent", name);
  auto silence = std::make_shared<AudioClip>();
  silence->name = name;
  silence->sampleRate = kRate;
  silence->samples.assign(kRate / 10, 0);
  return silence;
}
}  // namespace

bool SoundBank::has(const std::string& name) { return recipes().count(name) > 0; }

std::shared_ptr<const AudioClip> SoundBank::get(const std::string& name) {
  Bank& b = bank();
  std::promise<std::shared_ptr<const AudioClip>> made;
  std::shared_future<std::shared_ptr<const AudioClip>> slot;
  bool mine = false;
  {
    std::lock_guard lock(b.mutex);
    auto it = b.clips.find(name);
    if (it == b.clips.end()) {
      slot = made.get_future().share();
      b.clips.emplace(name, slot);
      mine = true;
    } else {
      slot = it->second;
    }
  }
  if (mine) made.set_value(make(name));
  return slot.get();
}

void SoundBank::prefetch(const std::vector<std::string>& names) {
  if (silentRun) return;
  std::vector<std::future<std::shared_ptr<const AudioClip>>> running;
  for (const std::string& name : names) running.push_back(WorkerPool::instance().submit([name] { return get(name); }));
  for (auto& r : running) WorkerPool::instance().wait(r);
}

void SoundBank::setSilent(bool silent) { silentRun = silent; }

std::vector<std::string> SoundBank::names() {
  std::vector<std::string> all;
  for (const auto& [name, recipe] : recipes()) all.push_back(name);
  return all;
}

}  // namespace platform
