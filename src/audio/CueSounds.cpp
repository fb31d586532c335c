#include "audio/CueSounds.h"

#include <vector>

#include "platform/audio/FluidRenderer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundDesign.h"

using namespace platform;
using namespace platform::design;

namespace {
// A struck metal bar: partials above the note, the higher dying sooner.
void bell(Synth& s, float at, float hz, float gain, float decay) {
  const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.0f, 0.2f, 0.35f}, {4.16f, 0.1f, 0.2f}};
  for (const auto& p : partials) s.tone(voice(Wave::Sine, gain * p[1], hit(decay * p[2])), at, decay * p[2], hz * p[0]);
}

// Compressed air let out through a valve: bright noise with a body.
void air(Synth& s, float at, float duration, float gain, std::uint32_t seed) {
  Synth rush(s.seconds(), false, s.sampleRate(), seed);
  rush.noise(at, duration, gain, {0.01f, duration * 0.4f, 0.45f, duration * 0.5f});
  Synth body = rush;
  rush.bandpass(3200.0f, 0.9f);
  body.bandpass(900.0f, 1.5f);
  rush.mix(body, 0.5f);
  rush.lowpass(8000.0f);
  rush.lowpass(8000.0f);
  s.mix(rush);
}

// The leaf running along its rail: a low rumble with a little squeak.
void slide(Synth& s, float at, float duration, float gain, std::uint32_t seed) {
  Synth rail(s.seconds(), false, s.sampleRate(), seed);
  rail.noise(at, duration, gain, {0.05f, 0.0f, 1.0f, 0.08f});
  rail.lowpass(350.0f);
  rail.lowpass(350.0f);
  rail.tone(voice(Wave::Sine, gain * 0.05f, {0.08f, 0.0f, 1.0f, 0.08f}), at, duration, 1900.0f, 1700.0f);
  s.mix(rail);
}

// The leaf meeting its stop: a dull thud and a short metallic clack.
void thunk(Synth& s, float at, float gain, std::uint32_t seed) {
  s.tone(voice(Wave::Sine, gain, hit(0.14f)), at, 0.14f, 120.0f, 55.0f);
  s.tone(voice(Wave::Sine, gain * 0.3f, hit(0.05f)), at, 0.05f, 640.0f);
  Synth clack(s.seconds(), false, s.sampleRate(), seed);
  clack.noise(at, 0.03f, gain * 0.7f, hit(0.03f));
  clack.bandpass(1800.0f, 1.2f);
  clack.lowpass(6000.0f);
  clack.lowpass(6000.0f);
  s.mix(clack);
}

using Note = FluidRenderer::Note;
using Channel = FluidRenderer::Channel;

// A phrase on instruments, one channel a part, at `bpm`; notes are (beat, beats, channel, key, velocity).
Clip played(const char* name, float seconds, float bpm, const std::vector<Channel>& channels,
            const std::vector<std::array<float, 5>>& phrase) {
  const double beat = 60.0 / bpm;
  std::vector<Note> notes;
  for (const auto& [at, beats, channel, key, velocity] : phrase) {
    notes.push_back(
        {at * beat, beats * beat, static_cast<int>(channel), static_cast<int>(key), static_cast<int>(velocity)});
  }
  return FluidRenderer::render(name, channels, notes, seconds, false, kRate);
}

Clip click(float seconds) {
  Synth s(seconds, false, kRate, 3);
  s.tone(voice(Wave::Sine, 0.7f, hit(0.025f)), 0.0f, 0.025f, 1800.0f, 1200.0f);
  Synth tick(s.seconds(), false, s.sampleRate(), 3);
  tick.noise(0.0f, 0.006f, 0.5f, hit(0.006f));
  tick.bandpass(4000.0f, 1.0f);
  s.mix(tick);
  return s.clip("click", 0.7f);
}

Clip grumble(float seconds) {
  // A low murmur falling away, "uh-uh": soft enough to sit under the engine.
  Synth s(seconds, false, kRate, 23);
  const Envelope murmur{0.03f, 0.12f, 0.6f, 0.08f};
  s.tone(voice(Wave::Saw, 0.35f, murmur), 0.0f, 0.16f, 220.0f, 210.0f);
  s.tone(voice(Wave::Saw, 0.35f, murmur), 0.22f, 0.2f, 185.0f, 160.0f);
  s.lowpass(900.0f);
  s.lowpass(900.0f);
  return s.clip("grumble", 0.5f);
}

Clip typing(float seconds) {
  // A soft key: a tick and the tap of its body.
  Synth s(seconds, false, kRate, 19);
  s.noise(0.0f, 0.004f, 0.8f, hit(0.004f));
  s.bandpass(3500.0f, 1.0f);
  s.lowpass(7000.0f);
  s.lowpass(7000.0f);
  s.tone(voice(Wave::Sine, 0.35f, hit(0.02f)), 0.0f, 0.02f, 620.0f, 480.0f);
  return s.clip("typing", 0.45f);
}

Clip footstep(float seconds) {
  // A boot on packed ground: the heel's thump, the sole's scuff.
  Synth s(seconds, false, kRate, 13);
  s.noise(0.0f, 0.1f, 1.0f, {0.004f, 0.08f, 0.0f, 0.02f});
  s.lowpass(700.0f);
  s.lowpass(1400.0f);
  s.tone(voice(Wave::Sine, 0.6f, hit(0.08f)), 0.0f, 0.08f, 90.0f, 60.0f);
  Synth grit(s.seconds(), false, kRate, 14);
  grit.noise(0.02f, 0.07f, 0.15f, hit(0.07f));
  grit.bandpass(2500.0f, 1.0f);
  grit.lowpass(6000.0f);
  s.mix(grit);
  return s.clip("footstep", 0.6f);
}

Clip doorOpen(float seconds) {
  // Pneumatic: the valve's "pssh", the leaves rolling open, their stop.
  Synth s(seconds, false, kRate, 5);
  air(s, 0.0f, 0.35f, 0.7f, 11);
  slide(s, 0.12f, 0.5f, 0.5f, 12);
  thunk(s, 0.66f, 0.55f, 7);
  return s.clip("door-open", 0.7f);
}

Clip doorClose(float seconds) {
  // The valve, the leaves rolling shut, and the seal's heavier thud.
  Synth s(seconds, false, kRate, 6);
  air(s, 0.0f, 0.25f, 0.5f, 21);
  slide(s, 0.08f, 0.4f, 0.5f, 22);
  thunk(s, 0.5f, 0.9f, 8);
  return s.clip("door-close", 0.75f);
}

Clip coin(float seconds) {
  Synth s(seconds, false, kRate);
  bell(s, 0.0f, 987.8f, 0.5f, 0.12f);  // B5 then E6: the pick-up's "ding-ding"
  bell(s, 0.075f, 1318.5f, 0.55f, 0.33f);
  return s.clip("coin", 0.6f);
}

Clip checkpoint(float seconds) {
  // Glockenspiel up a C major arpeggio.
  return played(
      "checkpoint", seconds, 200.0f, {{9, 120, 45, 0}},
      {{0.0f, 0.5f, 0, 84, 100}, {0.5f, 0.5f, 0, 88, 100}, {1.0f, 0.5f, 0, 91, 105}, {1.5f, 1.0f, 0, 96, 115}});
}

Clip checkpost(float seconds) {
  // Two tubular bells, high then low: the barrier's all-clear.
  return played("checkpost", seconds, 120.0f, {{14, 120, 50, 0}}, {{0.0f, 0.7f, 0, 81, 110}, {0.7f, 1.3f, 0, 77, 110}});
}

Clip unlock(float seconds) {
  // Celesta running up over a held string chord: something new is yours.
  return played("unlock", seconds, 240.0f, {{8, 120, 60, 0}, {48, 90, 70, 0}},
                {{0.0f, 0.5f, 0, 72, 100},
                 {0.5f, 0.5f, 0, 76, 100},
                 {1.0f, 0.5f, 0, 79, 100},
                 {1.5f, 2.0f, 0, 84, 110},
                 {1.5f, 3.0f, 1, 60, 80},
                 {1.5f, 3.0f, 1, 64, 80},
                 {1.5f, 3.0f, 1, 67, 80}});
}

Clip complete(float seconds) {
  // Trumpets' fanfare over trombones and a timpani roll onto the last chord.
  std::vector<std::array<float, 5>> phrase = {{0.0f, 0.5f, 0, 67, 100}, {0.5f, 0.5f, 0, 72, 100},
                                              {1.0f, 0.5f, 0, 76, 105}, {1.5f, 1.0f, 0, 79, 115},
                                              {2.5f, 0.5f, 0, 76, 100}, {3.0f, 3.0f, 0, 79, 120},
                                              {3.0f, 3.0f, 1, 60, 100}, {3.0f, 3.0f, 1, 64, 100},
                                              {3.0f, 3.0f, 1, 67, 100}, {0.0f, 3.0f, 1, 48, 90}};
  for (int i = 0; i < 6; ++i) phrase.push_back({2.25f + 0.125f * i, 0.125f, 2, 43, 70.0f + 6.0f * i});
  phrase.push_back({3.0f, 1.0f, 2, 36, 120});
  phrase.push_back({3.0f, 1.0f, 9, 49, 100});
  std::vector<Channel> channels(10);
  channels[0] = {56, 115, 45, 0};
  channels[1] = {57, 100, 45, 0};
  channels[2] = {47, 110, 35, 0};
  channels[9] = {0, 90, 40, 0};
  return played("complete", seconds, 150.0f, channels, phrase);
}

Clip fail(float seconds) {
  // The trombone's fall: three steps down, and a long sagging last note.
  return played("fail", seconds, 110.0f, {{57, 120, 40, 0}, {58, 90, 30, 0}},
                {{0.0f, 0.9f, 0, 67, 100},
                 {1.0f, 0.9f, 0, 66, 100},
                 {2.0f, 0.9f, 0, 65, 100},
                 {3.0f, 1.8f, 0, 64, 105},
                 {3.0f, 1.8f, 1, 40, 90}});
}

Clip splash(float seconds) {
  // A heavy body into water: the low plunge, then spray falling back.
  Synth s(seconds, false, kRate, 41);
  s.tone(voice(Wave::Sine, 0.8f, hit(0.3f)), 0.0f, 0.3f, 70.0f, 35.0f);
  Synth plunge(s.seconds(), false, kRate, 42);
  plunge.noise(0.0f, 0.25f, 1.0f, {0.005f, 0.25f, 0.0f, 0.0f});
  plunge.lowpass(500.0f);
  plunge.lowpass(500.0f);
  s.mix(plunge, 1.2f);
  Synth spray(s.seconds(), false, kRate, 43);
  spray.noise(0.05f, seconds - 0.2f, 0.6f, {0.08f, seconds * 0.6f, 0.0f, 0.0f});
  spray.bandpass(2000.0f, 0.8f);
  spray.lowpass(6000.0f);
  spray.lowpass(6000.0f);
  s.mix(spray);
  // Drops: short bubbly blips scattered as the spray falls.
  for (int i = 0; i < 14; ++i) {
    const float at = 0.25f + 0.09f * i + 0.03f * static_cast<float>((i * 7) % 5);
    const float hz = 900.0f + 110.0f * static_cast<float>((i * 11) % 9);
    s.tone(voice(Wave::Sine, 0.12f, hit(0.03f)), at, 0.03f, hz, hz * 1.6f);
  }
  return s.clip("splash", 0.8f);
}

struct Cue {
  const char* name;  // what the game plays it by
  float seconds;     // the length it is made to
  Clip (*make)(float seconds);
  bool first = false;  // made before anything else when a window opens
};

// The one-shot cues. A new cue is its design above and a row here.
const Cue kCues[] = {
    {"click", 0.06f, click, true}, {"typing", 0.06f, typing},        {"grumble", 0.5f, grumble},
    {"footstep", 0.18f, footstep}, {"door-open", 0.9f, doorOpen},    {"door-close", 0.7f, doorClose},
    {"coin", 0.45f, coin},         {"checkpoint", 1.0f, checkpoint}, {"checkpost", 1.8f, checkpost},
    {"unlock", 1.5f, unlock},      {"complete", 2.8f, complete},     {"fail", 3.0f, fail},
    {"splash", 1.6f, splash},
};
}  // namespace

void CueSounds::addToBank() {
  for (const Cue& cue : kCues) SoundBank::add(cue.name, {cue.seconds, cue.make, {.first = cue.first}});
}
