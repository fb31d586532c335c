#include "audio/MusicTunes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/FluidRenderer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"

using namespace platform;

namespace {
constexpr int kRate = 48000;
constexpr int kDrums = 9;  // General MIDI's percussion channel
enum Part { Lead, Comp, Pad, Bass, PartCount };

// General MIDI drum keys.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51, kSideStick = 37;

// A band: one chord a bar, a melody over it, and patterns of sixteenths
// (a bar of 3/4 has twelve) for the comping chords, the bass ("x" root,
// "f" fifth, "o" octave) and the drums ("x" plays, "o" an open hat).
struct Tune {
  const char* name;
  float bpm;
  const char* chords;
  const char* melody;
  int programs[PartCount];  // General MIDI, from 0; -1 leaves the part out
  const char* comp;
  const char* bass;
  const char* kick;
  const char* snare;
  const char* hat;
  int snareKey;  // the snare, or a side stick for a gentler back beat
  int hatKey;    // closed hat or ride; "o" always opens the hat
};

const Tune kTunes[] = {
    // A march to set out on: horns over strings, timpani and a snare.
    {"menu-music",
     120.0f,
     "C3+E3+G3:4 A2+C3+E3:4 F2+A2+C3:4 G2+B2+D3:4 C3+E3+G3:4 A2+C3+E3:4 F2+A2+C3:4 G2+B2+D3:4",
     "E5:2 G5 E5 | C5:3 -:1 | A4 C5 F5:1.5 E5:0.5 | D5:4 | E5 G5 C6:1.5 B5:0.5 | A5:2 E5:2 | F5 E5 D5 C5 | D5:2 G4:2",
     {60, 45, 48, 47},
     "x...x...x...x...",
     "x.......f.......",
     "x.......x.......",
     "....x.......x.xx",
     "",
     kSnare,
     kClosedHat},
    // Pop-rock: an overdriven lead over strummed clean guitar.
    {"radio0",
     128.0f,
     "G3+B3+D4:4 D3+F#3+A3:4 E3+G3+B3:4 C3+E3+G3:4 G3+B3+D4:4 D3+F#3+A3:4 E3+G3+B3:4 C3+E3+G3:4",
     "B4 D5 D5:0.5 E5:0.5 D5 | A4 F#4:0.5 A4:0.5 D5:2 | E5 D5:0.5 B4:0.5 G4 B4 | C5:1.5 B4:0.5 A4 G4 | "
     "B4:0.5 B4:0.5 D5 G5 F#5:0.5 E5:0.5 | D5 A4 F#5 D5 | E5:1.5 D5:0.5 B4 E5 | D5 C5:0.5 B4:0.5 G4:2",
     {29, 27, -1, 33},
     "x.x.x.xxx.x.x.xx",
     "x.x.x.x.x.x.x.x.",
     "x.....x.x.......",
     "....x.......x...",
     "x.x.x.x.x.x.x.xo",
     kSnare,
     kClosedHat},
    // Country: fiddle, boom-chick steel guitar, banjo rolls on the pad's part.
    {"radio1",
     150.0f,
     "F3+A3+C4:4 Bb3+D4+F4:4 C4+E4+G4:4 F3+A3+C4:4 F3+A3+C4:4 Bb3+D4+F4:4 C4+E4+G4:4 C4+E4+G4:4",
     "C5:0.5 A4:0.5 C5:0.5 F5 E5:0.5 D5:0.5 C5:0.5 | D5 Bb4:0.5 D5:0.5 F5:2 | E5:0.5 D5:0.5 C5:0.5 E5:0.5 G5 E5 | "
     "F5:2 -:2 | A5:0.5 G5:0.5 F5:0.5 A5:0.5 C6 A5 | Bb5 F5 D5 Bb4 | C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5 G4 | E5 G5 C5:2",
     {110, 25, 105, 32},
     "....x.......x...",
     "x.......f.......",
     "x.......x.......",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     kSideStick,
     kClosedHat},
    // Synth-pop: a saw lead, electric piano, warm pad, sequenced bass, four on the floor.
    {"radio2",
     124.0f,
     "A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 G3+B3+D4:4 A3+C4+E4:4 F3+A3+C4:4 C4+E4+G4:4 G3+B3+D4:4",
     "E5:2 A5 G5 | F5:1.5 E5:0.5 C5:2 | E5 G5 C6 B5 | D5:3 -:1 | A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5 E5 | F5 A5 C6 A5 | "
     "G5:1.5 E5:0.5 C5 E5 | D5:2 B4:2",
     {81, 4, 89, 38},
     "..x...x...x...x.",
     "x.xox.xox.xox.xo",
     "x...x...x...x...",
     "....x.......x...",
     "..o...o...o...o.",
     kSnare,
     kClosedHat},
    // A waltz: accordion over oom-pah-pah guitar and tuba.
    {"radio3",
     168.0f,
     "D3+F#3+A3:3 G3+B3+D4:3 A3+C#4+E4:3 D3+F#3+A3:3 B3+D4+F#4:3 G3+B3+D4:3 A3+C#4+E4:3 A3+C#4+E4:3 "
     "D3+F#3+A3:3 G3+B3+D4:3 A3+C#4+E4:3 D3+F#3+A3:3",
     "A4 D5 F#5 | G5:2 F#5 | E5 C#5 A4 | D5:3 | F#5 E5 D5 | B4:2 D5 | C#5 E5 A5 | G5:1.5 F#5:0.5 E5 | F#5 A5 F#5 | "
     "D5:2 B4 | C#5 E5 C#5 | D5:3",
     {21, 24, -1, 58},
     "....x...x...",
     "x...........",
     "x...........",
     "....x...x...",
     "",
     kSideStick,
     kClosedHat},
    // Funk: alto sax, stabbing electric piano, slap bass, busy ride.
    {"radio4",
     136.0f,
     "E3+G3+B3:4 D3+F#3+A3:4 C3+E3+G3:4 D3+F#3+A3:4 E3+G3+B3:4 D3+F#3+A3:4 C3+E3+G3:4 D3+F#3+A3:4",
     "E5:0.5 G5:0.5 A5:0.5 G5:0.5 E5 D5 | E5:0.5 D5:0.5 B4 A4 B4 | G4:0.5 A4:0.5 B4:0.5 D5:0.5 E5 G5 | A5:1.5 G5:0.5 "
     "E5:2 | "
     "B5:0.5 A5:0.5 G5:0.5 E5:0.5 G5 A5 | D5 E5:0.5 D5:0.5 B4:2 | E5:0.5 E5:0.5 G5:0.5 E5:0.5 D5 B4 | A4 B4 E5:2",
     {65, 5, -1, 36},
     "..x..x...x..x..x",
     "x..ox..xo.x.x..o",
     "x..x..x.x..x....",
     "....x.......x..x",
     "xxxxxxxxxxxxxxxx",
     kSnare,
     kRide},
};

const Tune* find(const std::string& name) {
  for (const Tune& t : kTunes) {
    if (name == t.name) return &t;
  }
  return nullptr;
}

// Small, repeatable unevenness, so the band does not sound like a machine.
float wobble(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 4294967296.0f - 0.5f;
}

// Calls `play` with each step's start, letter and time until the next step that plays.
template <class Play>
void steps(std::string_view pattern, double start, double bar, Play play) {
  const auto n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (pattern[i] == '.') continue;
    std::size_t next = i + 1;
    while (next < n && pattern[next] == '.') ++next;
    play(start + bar * static_cast<double>(i) / static_cast<double>(n), pattern[i],
         bar * static_cast<double>(next - i) / static_cast<double>(n), i);
  }
}

float tuneSeconds(const Tune& t) {
  float beats = 0.0f;
  for (const auto& n : Synth::notes(t.chords)) beats = std::max(beats, n.beat + n.beats);
  return beats * 60.0f / t.bpm;
}
}  // namespace

std::vector<std::string> MusicTunes::names() {
  std::vector<std::string> all;
  for (const Tune& t : kTunes) all.emplace_back(t.name);
  return all;
}

float MusicTunes::seconds(const std::string& name) {
  const Tune* t = find(name);
  return t ? tuneSeconds(*t) : 0.0f;
}

std::shared_ptr<AudioClip> MusicTunes::make(const std::string& name, float seconds) {
  const Tune& t = *find(name);
  const double beat = 60.0 / t.bpm;
  std::uint32_t state = 0x9e3779b9u ^ static_cast<std::uint32_t>(t.bpm * 100.0f);
  std::vector<FluidRenderer::Note> notes;
  auto add = [&](int channel, double start, double length, int key, int velocity) {
    // A few milliseconds early or late, a little softer or harder, but the loop's first beat on time.
    const double late = start > 0.0 ? 0.006 * wobble(state) : 0.0;
    notes.push_back({start + late, length, channel, key, velocity + static_cast<int>(12.0f * wobble(state))});
  };

  for (const auto& n : Synth::notes(t.melody)) {
    add(Lead, n.beat * beat, n.beats * beat * 0.92, n.midi, n.beats >= 1.0f ? 96 : 88);
  }
  const auto chords = Synth::notes(t.chords);
  float lastBar = -1.0f;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const auto& n = chords[i];
    const double start = n.beat * beat, bar = n.beats * beat;
    if (t.programs[Comp] >= 0) {
      steps(t.comp, start, bar, [&](double at, char, double length, std::size_t step) {
        add(Comp, at, length * 0.8, n.midi, step == 0 ? 84 : 72);
      });
    }
    if (t.programs[Pad] >= 0) add(Pad, start, bar * 0.98, n.midi + 12, 62);
    if (n.beat == lastBar) continue;  // bass and drums once a bar, from its chord's lowest note
    lastBar = n.beat;
    const int root = n.midi - 12;
    steps(t.bass, start, bar, [&](double at, char c, double length, std::size_t step) {
      const int key = c == 'f' ? root + 7 : c == 'o' ? root + 12 : root;
      add(Bass, at, length * 0.85, key, step == 0 ? 100 : 88);
    });
    const bool first = i == 0;
    steps(t.kick, start, bar, [&](double at, char, double, std::size_t) { add(kDrums, at, 0.1, kKick, 100); });
    steps(t.snare, start, bar, [&](double at, char, double, std::size_t step) {
      add(kDrums, at, 0.1, t.snareKey, step % 4 == 0 ? 96 : 70);
    });
    steps(t.hat, start, bar, [&](double at, char c, double, std::size_t step) {
      const int key = c == 'o' ? kOpenHat : t.hatKey;
      add(kDrums, at, 0.1, key, step % 4 == 0 ? 80 : 60);
    });
    if (first) add(kDrums, start, 0.5, kCrash, 90);
  }

  std::vector<FluidRenderer::Channel> channels(kDrums + 1);
  channels[Lead] = {t.programs[Lead], 110, 50, 20};
  channels[Comp] = {std::max(t.programs[Comp], 0), 78, 40, 30};
  channels[Pad] = {std::max(t.programs[Pad], 0), 70, 70, 40};
  channels[Bass] = {t.programs[Bass], 105, 15, 0};
  channels[kDrums] = {0, 95, 30, 0};
  return FluidRenderer::render(t.name, channels, notes, seconds, true, kRate, FluidRenderer::Keep::OnShelf);
}

void MusicTunes::addToBank() {
  for (const Tune& t : kTunes) {
    const std::string name = t.name;
    // The menu's theme and the first station play as soon as a window opens.
    const bool first = name == "menu-music" || name == "radio0";
    SoundBank::add(name, {seconds(name),
                          [name](float length) { return make(name, length); },
                          {.first = first, .tune = true}});
  }
}
