/*
 * Checks the sound bank's clips by measuring their samples, and the Synth's note parsing and loop
 * wrapping. A table of expected lengths and levels drives the parameterised tests and the
 * silent-run test. The bank's silent mode, the render shelf and the log sink are shared state, so
 * a test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/FluidRenderer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

struct Level {
  double rms = 0.0;
  double peak = 0.0;
};

// Levels are fractions of full scale: a sample of 16384 counts as 0.5. An empty clip gives zero,
// since dividing by its size would give NaN.
Level measure(const AudioClip& clip) {
  Level l;
  double sum = 0.0;
  for (short s : clip.samples) {
    const double x = s / 32768.0;
    sum += x * x;
    l.peak = std::max(l.peak, std::abs(x));
  }
  l.rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / clip.samples.size());
  return l;
}

// Limits for one clip: lengths in seconds, RMS as a fraction of full scale. The loop flag picks
// which ending the join test demands.
struct Expected {
  const char* name;
  float minLength, maxLength;
  bool loop;
  double minRms, maxRms;
};

// Short cues are short, music runs 8-16 s; everything is clearly audible
// without clipping, and the mostly silent relay tick is quiet on average.
const Expected kClips[] = {
    {"click", 0.02f, 0.15f, false, 0.05, 0.4},       {"horn", 0.3f, 1.5f, true, 0.1, 0.5},
    {"door-open", 0.4f, 1.5f, false, 0.05, 0.4},     {"door-close", 0.3f, 1.2f, false, 0.05, 0.4},
    {"coin", 0.2f, 0.8f, false, 0.1, 0.5},           {"checkpoint", 0.3f, 1.0f, false, 0.05, 0.4},
    {"checkpost", 0.5f, 2.0f, false, 0.05, 0.4},     {"unlock", 0.4f, 1.5f, false, 0.05, 0.4},
    {"complete", 1.5f, 4.0f, false, 0.08, 0.4},      {"fail", 1.5f, 4.0f, false, 0.08, 0.4},
    {"engine", 0.5f, 2.0f, true, 0.1, 0.5},          {"skid", 0.5f, 2.0f, true, 0.1, 0.5},
    {"engine-3", 0.5f, 2.0f, true, 0.1, 0.5},        {"engine-load-0", 0.5f, 2.0f, true, 0.1, 0.5},
    {"engine-load-3", 0.5f, 2.0f, true, 0.1, 0.5},   {"engine-whine", 0.5f, 2.0f, true, 0.1, 0.5},
    {"air-brake", 0.4f, 1.5f, false, 0.05, 0.4},     {"rolling", 0.5f, 2.0f, true, 0.1, 0.5},
    {"rolling-gravel", 0.5f, 2.0f, true, 0.05, 0.5}, {"rolling-mud", 0.5f, 2.0f, true, 0.05, 0.5},
    {"impact", 0.2f, 1.0f, false, 0.05, 0.5},        {"splash", 0.5f, 2.0f, false, 0.05, 0.4},
    {"city-ambience", 4.0f, 16.0f, true, 0.05, 0.4}, {"wind", 4.0f, 16.0f, true, 0.05, 0.4},
    {"rain", 4.0f, 16.0f, true, 0.05, 0.4},          {"reverse-beep", 0.5f, 2.0f, true, 0.15, 0.5},
    {"sparrows-0", 0.5f, 1.5f, false, 0.01, 0.2},    {"sparrows-3", 0.5f, 1.5f, false, 0.01, 0.2},
    {"footstep", 0.05f, 0.4f, false, 0.05, 0.4},     {"indicator", 0.4f, 1.2f, true, 0.005, 0.1},
    {"typing", 0.02f, 0.15f, false, 0.02, 0.3},      {"menu-music", 8.0f, 16.0f, true, 0.08, 0.35},
    {"radio0", 8.0f, 16.0f, true, 0.08, 0.35},       {"radio1", 8.0f, 16.0f, true, 0.08, 0.35},
    {"radio2", 8.0f, 16.0f, true, 0.08, 0.35},       {"radio3", 8.0f, 16.0f, true, 0.08, 0.35},
    {"radio4", 8.0f, 16.0f, true, 0.08, 0.35},
};

class ClipTest : public ::testing::TestWithParam<Expected> {};

TEST_P(ClipTest, HasItsLengthAndLoudness) {
  const Expected& e = GetParam();
  // An unknown name still yields a clip, a silent one, so has() is what catches a misspelt table
  // entry.
  ASSERT_TRUE(SoundBank::has(e.name));
  const auto clip = SoundBank::get(e.name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, e.name);
  EXPECT_GE(clip->length(), e.minLength);
  EXPECT_LE(clip->length(), e.maxLength);
  const Level l = measure(*clip);
  EXPECT_GE(l.rms, e.minRms);
  EXPECT_LE(l.rms, e.maxRms);
  EXPECT_GE(l.peak, 0.3);
  // The limit lies just under full scale: a sample of 32440 passes and 32441 fails.
  EXPECT_LT(l.peak, 0.99) << "clips";
}

TEST_P(ClipTest, LoopsJoinEndToStartWithoutAClick) {
  const Expected& e = GetParam();
  const auto clip = SoundBank::get(e.name);
  const auto& s = clip->samples;
  ASSERT_GT(s.size(), 2u);
  // The last sample must stay under 400 of 32768, about 1.2% of full scale.
  if (!e.loop) {
    // A one-shot ends in silence rather than being cut off mid-sound.
    EXPECT_LT(std::abs(s.back()), 400) << e.name;
    return;
  }
  int steepest = 0;
  // The largest step between neighbouring samples is the clip's own measure of a normal change.
  // The subtraction is done in int, so opposite extremes cannot overflow a short.
  for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
  // With a first sample of 100 and a last of 700, the join steps by 600, which passes only if some
  // neighbouring pair inside differs by at least as much.
  EXPECT_LE(std::abs(s.front() - s.back()), steepest) << "the join is steeper than anything inside";
}

// GoogleTest allows only letters, digits and underscores in these names, so "engine-load-0"
// becomes "engine_load_0".
INSTANTIATE_TEST_SUITE_P(Bank, ClipTest, ::testing::ValuesIn(kClips), [](const auto& info) {
  std::string n = info.param.name;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

TEST(SoundBank, SilentRunKeepsEveryLengthButMakesNoSamples) {
  SoundBank::setSilent(true);
  for (const Expected& e : kClips) {
    const auto clip = SoundBank::get(e.name);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_TRUE(clip->samples.empty()) << e.name;
    // The same limits as for real clips, so whatever is timed by a clip's length still fits in a
    // silent run.
    EXPECT_GE(clip->length(), e.minLength) << e.name;
    EXPECT_LE(clip->length(), e.maxLength) << e.name;
  }
  SoundBank::setSilent(false);
  EXPECT_FALSE(SoundBank::get("coin")->samples.empty()) << "a run that listens again gets real clips";
}

TEST(SoundBank, SoonGivesTheClipAtOnceKnowingItsLengthAndMakesItOnAWorker) {
  const auto soon = SoundBank::getSoon("radio3");
  ASSERT_NE(soon, nullptr);
  EXPECT_EQ(soon->name, "radio3");
  const float length = soon->length();
  EXPECT_GT(length, 8.0f);
  // Polls every 20 ms and stops as soon as the worker is done. The assertion after it ends the
  // test on a time-out, before the samples of an unfinished clip are measured.
  for (int i = 0; i < 500 && !soon->made; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(soon->made) << "not made within 10 s";
  EXPECT_FLOAT_EQ(soon->length(), length);
  EXPECT_GT(measure(*soon).rms, 0.05);
  // Compares pointers: a later get must hand out this very clip, not an equal copy.
  EXPECT_EQ(SoundBank::get("radio3"), soon) << "one clip, whichever way it was asked for";
}

// With a shelf to keep renders on, a tune stays in its file: a run holds
// no tune in memory, whichever it plays.
TEST(SoundBank, TunesKeptOnTheShelfStayThere) {
  if (FluidRenderer::soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // This reference keeps the samples alive when the bank forgets its clips below, so they can be
  // compared at the end.
  const auto inMemory = SoundBank::get("radio1");
  // The process id keeps test processes running side by side out of each other's shelf.
  const auto shelf = std::filesystem::path(testing::TempDir()) / ("bank-shelf-" + std::to_string(::getpid()));
  FluidRenderer::keepRendersIn(shelf);
  SoundBank::setSilent(true);  // forgets the clips made so far
  SoundBank::setSilent(false);
  const auto kept = SoundBank::get("radio1");
  // Turns the shelf off and empties the bank again, so later requests do not get the clip that
  // reads from this directory.
  FluidRenderer::keepRendersIn({});
  SoundBank::setSilent(true);
  SoundBank::setSilent(false);
  EXPECT_TRUE(kept->onDisk());
  EXPECT_TRUE(kept->samples.empty());
  // Reading every frame back must give exactly the samples of the render held in memory. The
  // directory is removed only after this, as the clip still reads from it.
  EXPECT_EQ(kept->read(0, kept->frames()), inMemory->samples);
  EXPECT_FALSE(SoundBank::get("coin")->onDisk()) << "effects stay in memory";
  std::filesystem::remove_all(shelf);
}

TEST(SoundBank, SameClipEachTime) { EXPECT_EQ(SoundBank::get("coin"), SoundBank::get("coin")); }

TEST(SoundBank, RadioTunesDiffer) {
  std::set<std::vector<short>> tunes;
  // A set keeps one of each, so two identical tunes, or two empty ones, would leave fewer than
  // five.
  for (int i = 0; i < 5; ++i) tunes.insert(SoundBank::get("radio" + std::to_string(i))->samples);
  EXPECT_EQ(tunes.size(), 5u);
}

TEST(SoundBank, UnknownNameGivesShortSilenceAndOneLogLine) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  const auto a = SoundBank::get("no-such-sound");
  // The second request must find the silent clip already kept, giving the same pointer and no
  // second log line.
  const auto b = SoundBank::get("no-such-sound");
  // The sink refers to a local vector, so it is taken off before an assertion can leave the test
  // early.
  Log::setSink(nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(SoundBank::has("no-such-sound"));
  EXPECT_GT(a->length(), 0.0f);
  EXPECT_LE(a->length(), 0.5f);
  EXPECT_EQ(measure(*a).peak, 0.0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no-such-sound"), std::string::npos);
}

TEST(Synth, NotesFollowEachOtherWithChordsAndRests) {
  // Notes and rests last one beat unless a length follows the colon, "+" stacks a chord and "|"
  // takes no time. C4 starts at 0 and E4 at 1 for half a beat, the rest runs from 1.5 to 2.5, the
  // chord takes two beats and Bb3 starts at 4.5.
  const auto notes = Synth::notes("C4 E4:0.5 | - F#4+A4:2 Bb3");
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[0].midi, 60);
  EXPECT_EQ(notes[1].midi, 64);
  EXPECT_FLOAT_EQ(notes[1].beat, 1.0f);
  EXPECT_FLOAT_EQ(notes[1].beats, 0.5f);
  EXPECT_EQ(notes[2].midi, 66);  // after a one-beat rest
  EXPECT_FLOAT_EQ(notes[2].beat, 2.5f);
  EXPECT_EQ(notes[3].midi, 69);
  EXPECT_FLOAT_EQ(notes[3].beat, 2.5f);
  EXPECT_EQ(notes[4].midi, 58);
  EXPECT_FLOAT_EQ(notes[4].beat, 4.5f);
  EXPECT_NEAR(Synth::frequency(69), 440.0f, 1e-3f);
}

TEST(Synth, BadNoteIsLoggedAndSkipped) {
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  // H4 is no note, "x" no length and 0 not a usable one, so each costs one log line. None of them
  // takes up time: F4 starts at beat 1, right after C4.
  const auto notes = Synth::notes("C4 H4 D4:x E4:0 F4");
  Log::setSink(nullptr);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].midi, 65);
  EXPECT_FLOAT_EQ(notes[1].beat, 1.0f);
  EXPECT_EQ(lines.size(), 3u);
}

TEST(Synth, LoopingTailWrapsToTheStart) {
  // At 1000 samples a second, a tone from 0.9 s lasting 0.2 s overruns the one-second buffer by
  // 100 samples. The one-shot drops them; the loop mixes them into samples 0 to 99, the range
  // measured below.
  Synth once(1.0f, false, 1000), looped(1.0f, true, 1000);
  Synth::Voice v;
  v.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  once.tone(v, 0.9f, 0.2f, 50.0f);
  looped.tone(v, 0.9f, 0.2f, 50.0f);
  auto energy = [](const Synth& s, int from, int to) {
    double e = 0.0;
    for (int i = from; i < to; ++i)
      e += s.samples()[static_cast<std::size_t>(i)] * s.samples()[static_cast<std::size_t>(i)];
    return e;
  };
  EXPECT_EQ(energy(once, 0, 100), 0.0);
  EXPECT_GT(energy(looped, 0, 100), 1.0);
}

}  // namespace

namespace {

TEST(SoundBank, ClipsAskedForFromManyThreadsAreMadeOnce) {
  // Sized before the threads start, so each writes its own element without a lock and nothing is
  // reallocated meanwhile.
  std::vector<std::shared_ptr<const platform::AudioClip>> got(8);
  std::vector<std::thread> askers;
  for (std::size_t i = 0; i < got.size(); ++i) {
    askers.emplace_back([&got, i] { got[i] = platform::SoundBank::get(i % 2 ? "horn" : "door-open"); });
  }
  for (auto& t : askers) t.join();
  // Even places asked for "door-open" and odd ones for "horn", so places 0 and 1 are the
  // references the rest must share a pointer with.
  for (std::size_t i = 2; i < got.size(); ++i) EXPECT_EQ(got[i], got[i % 2]);
  platform::SoundBank::prefetch({"horn", "skid"});
  // Prefetching a clip that is already made must not replace it.
  EXPECT_EQ(platform::SoundBank::get("horn"), got[1]);
  const auto names = platform::SoundBank::names();
  // An exact count, so adding or removing a clip in the bank means changing this number too.
  EXPECT_EQ(names.size(), 44u);
  EXPECT_NE(std::find(names.begin(), names.end(), "menu-music"), names.end());
  // Made ahead: every effect but the long loops only some levels play.
  const auto ahead = platform::SoundBank::effectsMadeAhead();
  for (const char* later : {"menu-music", "radio2", "city-ambience", "wind", "rain"}) {
    EXPECT_EQ(std::find(ahead.begin(), ahead.end(), later), ahead.end()) << later;
  }
  // Leaves out six tunes, the menu music and five radio tunes, and three ambience loops: 44 names
  // leave 35 made ahead.
  EXPECT_EQ(ahead.size(), names.size() - 6 - 3);
  EXPECT_NE(std::find(ahead.begin(), ahead.end(), "horn"), ahead.end());
}

}  // namespace
