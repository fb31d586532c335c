/*
 * Plays sources through an AudioSystem whose output goes to memory and measures what comes out, so
 * volume, grouping, streaming and fades are judged by the sound itself. Tests change a source or a
 * setting, run engine frames, then call mix() to collect samples; a frame must come between a
 * change and its measurement. The fixture installs the system as an engine service and restores
 * the static volumes and ducking afterwards. Where OpenAL offers no loopback device the fixture's
 * tests are skipped, and the headless test covers running without one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sound_analysis.h"
#include "platform/core/Application.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// The peak of 12000 is a little over a third of full scale, which leaves room to add two tones. A
// whole number of hertz completes its last wave at the clip's end, so a loop joins without a step.
std::shared_ptr<const AudioClip> tone(float hz, int seconds = 1) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 22050;
  for (int i = 0; i < 22050 * seconds; ++i)
    c->samples.push_back(static_cast<short>(12000.0 * std::sin(6.283185 * hz * i / 22050.0)));
  return c;
}

// Mixes a tenth of a second and measures its second half, after the device's gain ramps have settled.
double loudness(AudioSystem& audio) {
  const std::vector<float> s = audio.mix(AudioSystem::kLoopbackRate / 10);
  double sum = 0.0;
  const std::size_t half = s.size() / 2;
  for (std::size_t i = half; i < s.size(); ++i) sum += s[i] * s[i];
  // An empty mix counts as silence, which also avoids dividing zero by zero.
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size() - half));
}

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    AudioListener::setVolume(1.0f);
    auto made = std::make_unique<AudioSystem>(AudioSystem::Output::Loopback);
    // The engine takes ownership below, so the plain pointer is taken before the move empties
    // made. It is valid until the engine is reset.
    audio = made.get();
    Engine::get().addService(typeid(AudioSystem), std::move(made));
    // Skipping here leaves out the test's body, but TearDown still runs.
    if (!audio->hasDevice()) GTEST_SKIP() << "no loopback device in this OpenAL";
  }
  void TearDown() override {
    Engine::reset();
    AudioListener::setVolume(1.0f);
    // These settings are static and outlive the AudioSystem, so a value left by one test would
    // change the loudness measured in the next.
    AudioSystem::setEffectsVolume(1.0f);
    AudioSystem::setMusicVolume(1.0f);
    AudioSystem::setMusicDucked(false);
  }
  AudioSource& speaker(const char* name, float hz, bool spatial = false) {
    auto& s = SceneObject::create(name).add<AudioSource>();
    s.clip = tone(hz);
    s.loop = true;
    s.spatial = spatial;
    // The place is off to one side and the same for flat and spatial sources; speaker() plays
    // last, once the clip is set, because a source without one doesn't start.
    s.object().transform().setPosition({2.0f, 0.0f, -3.0f});
    s.play();
    return s;
  }
  static void frame() { Engine::get().frame(1.0f / 60.0f); }

  AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemTest, ListenerVolumeSilencesEverySourceAndRestoresThem) {
  speaker("flat", 440.0f);
  speaker("spatial", 660.0f, true);
  frame();
  EXPECT_EQ(audio->voices(), 2);
  const double full = loudness(*audio);
  EXPECT_GT(full, 0.02);

  AudioListener::setVolume(0.0f);
  frame();
  EXPECT_LT(loudness(*audio), 1e-4);

  AudioListener::setVolume(1.0f);
  frame();
  // The comparison is with the level measured before muting, so a voice that was lost and not
  // picked up again would show.
  EXPECT_NEAR(loudness(*audio), full, full * 0.2);
}

TEST_F(AudioSystemTest, SourceVolumeScalesWhatIsHeard) {
  AudioSource& s = speaker("flat", 440.0f);
  frame();
  const double full = loudness(*audio);
  s.volume = 0.5f;
  frame();
  EXPECT_NEAR(loudness(*audio), full * 0.5, full * 0.1);
}

TEST_F(AudioSystemTest, GroupVolumesScaleOnlyTheirOwnSources) {
  AudioSource& effect = speaker("effect", 440.0f);
  AudioSource& music = speaker("music", 660.0f);
  music.group = AudioSource::Group::Music;
  // Each source is first measured alone, to give both groups a full level of their own to compare
  // with.
  music.stop();
  frame();
  const double effectFull = loudness(*audio);
  effect.stop();
  music.play();
  frame();
  const double musicFull = loudness(*audio);

  AudioSystem::setMusicVolume(0.5f);
  // The settings are crossed on purpose: with effects at zero and music at half, what is heard
  // must be half of the music alone. A volume reaching the wrong group would miss that level. The
  // second half swaps the roles.
  AudioSystem::setEffectsVolume(0.0f);
  effect.play();
  frame();
  EXPECT_NEAR(loudness(*audio), musicFull * 0.5, musicFull * 0.1);
  AudioSystem::setMusicVolume(0.0f);
  AudioSystem::setEffectsVolume(1.0f);
  frame();
  EXPECT_NEAR(loudness(*audio), effectFull, effectFull * 0.1);
}

TEST_F(AudioSystemTest, DuckedMusicFallsAndComesBack) {
  AudioSource& music = speaker("music", 660.0f);
  music.group = AudioSource::Group::Music;
  frame();
  const double full = loudness(*audio);
  AudioSystem::setMusicDucked(true);
  frame();
  // One frame after ducking, the level must still be more than a fifth above its final share,
  // which proves a gradual fall. Sixty more frames, one second, let it settle.
  EXPECT_GT(loudness(*audio), full * AudioSystem::kDuckedShare * 1.2) << "a dip, not a cut";
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(loudness(*audio), full * AudioSystem::kDuckedShare, full * 0.05);
  AudioSystem::setMusicDucked(false);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(loudness(*audio), full, full * 0.1);
}

TEST_F(AudioSystemTest, InactiveOrStoppedSourceFallsSilent) {
  AudioSource& a = speaker("a", 440.0f);
  AudioSource& b = speaker("b", 550.0f);
  frame();
  EXPECT_GT(loudness(*audio), 0.02);
  // Two different ways to fall silent are tried at once, hiding one source and stopping the other;
  // both voices must be given up.
  a.object().setActive(false);
  b.stop();
  frame();
  EXPECT_EQ(audio->voices(), 0);
  EXPECT_LT(loudness(*audio), 1e-4);
}

TEST_F(AudioSystemTest, DestroyedSourceFallsSilent) {
  AudioSource& a = speaker("a", 440.0f);
  frame();
  a.object().destroy();
  frame();
  // A second frame gives the system time to notice that the object is gone. The reference a must
  // not be used after destroy().
  frame();
  EXPECT_EQ(audio->voices(), 0);
  EXPECT_LT(loudness(*audio), 1e-4);
}

TEST_F(AudioSystemTest, OneShotEndsItsVoice) {
  auto& s = SceneObject::create("once").add<AudioSource>();
  s.clip = tone(440.0f);  // one second
  s.play();
  frame();
  EXPECT_EQ(audio->voices(), 1);
  // With the one before, 71 frames make about 1.18 s, past the one-second clip. Nothing is mixed
  // meanwhile, so the voice must end by the engine's clock and not wait for the device to play the
  // samples out.
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio->voices(), 0);
}

// Frames of 1/60 s, the mix of each gathered as a recording would.
sound_analysis::Signal play(AudioSystem& audio, double seconds) {
  sound_analysis::Signal heard;
  heard.rate = AudioSystem::kLoopbackRate;
  for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
    Engine::get().frame(1.0f / 60.0f);
    // Mixing a sixtieth of a second for each frame keeps the device in step with the engine, so a
    // time in the recording is also a time in the game.
    const auto part = sound_analysis::mono(audio.mix(AudioSystem::kLoopbackRate / 60), heard.rate);
    heard.samples.insert(heard.samples.end(), part.samples.begin(), part.samples.end());
  }
  return heard;
}

TEST_F(AudioSystemTest, LongClipsStreamWithoutAGapAndLoop) {
  auto& s = SceneObject::create("music").add<AudioSource>();
  // Five seconds looped over twelve puts joins at 5 and 10 s, both inside the stretch searched for
  // gaps.
  s.clip = tone(440.0f, 5);
  s.loop = true;
  s.play();
  const auto heard = play(*audio, 12.0);
  const double level = sound_analysis::rms(heard, 0.5, 11.5);
  ASSERT_GT(level, 0.05);
  // Windows of 50 ms are short enough for a brief gap to pull one below 80% of the overall level,
  // which an average over the whole recording would hide.
  for (double t = 0.2; t + 0.05 < 11.9; t += 0.05) {
    ASSERT_GT(sound_analysis::rms(heard, t, t + 0.05), 0.8 * level) << "a gap at " << t << " s";
  }
  // One moment from each of the three passes through the clip, to show that the tone is still the
  // right one after a join.
  for (double t : {1.0, 6.0, 11.0}) {
    const auto mags = sound_analysis::spectrum(heard, t, 8192);
    EXPECT_GT(sound_analysis::prominence(mags, heard.rate, 440.0), 10.0) << t;
  }
}

// A long clip kept in a file (after a header) plays as the same clip in memory.
TEST_F(AudioSystemTest, ClipOnDiskPlaysAsInMemory) {
  const auto inMemory = tone(440.0f, 5);
  // The process number keeps tests running side by side from writing to the same file.
  const auto path = std::filesystem::path(testing::TempDir()) / ("on-disk-" + std::to_string(::getpid()) + ".pcm");
  {
    // The inner block closes the stream, so the samples have been written out before the clip is
    // played from the file.
    std::ofstream out(path, std::ios::binary);
    out.write("HEADER!!", 8);
    out.write(reinterpret_cast<const char*>(inMemory->samples.data()),
              static_cast<std::streamsize>(inMemory->samples.size() * sizeof(short)));
  }
  auto onDisk = std::make_shared<AudioClip>();
  onDisk->sampleRate = inMemory->sampleRate;
  // The sample list stays empty here, so the length has to be given separately. The header size
  // must match the 8 bytes written above, or the sound would be read from the wrong place.
  onDisk->unmadeFrames = inMemory->samples.size();
  onDisk->file = path;
  onDisk->fileHeader = 8;
  std::vector<sound_analysis::Signal> heard;
  for (const auto& clip : {inMemory, std::shared_ptr<const AudioClip>(onDisk)}) {
    auto& s = SceneObject::create("music").add<AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.play();
    heard.push_back(play(*audio, 7.0));
    s.object().destroy();
    // Running on after the destroy lets the first voice die away, so its tail can't leak into the
    // second recording.
    play(*audio, 0.2);
  }
  // Removed before the assertion, which returns from the test when it fails and would leave the
  // file behind.
  std::filesystem::remove(path);
  ASSERT_GT(sound_analysis::rms(heard[0], 0.5, 6.5), 0.05);
  // Both runs go through the same steps, so the recordings must match sample for sample, not just
  // in loudness.
  EXPECT_EQ(heard[1].samples, heard[0].samples) << "through the loop's join at 5 s";
}

TEST_F(AudioSystemTest, LongOneShotStreamsToItsEnd) {
  auto& s = SceneObject::create("fanfare").add<AudioSource>();
  s.clip = tone(440.0f, 5);
  s.play();
  const auto heard = play(*audio, 7.0);
  EXPECT_GT(sound_analysis::rms(heard, 4.5, 4.9), 0.05);
  // Silence is looked for from half a second after the clip's end, and a stream that wrapped round
  // as a loop does would be heard here.
  EXPECT_LT(sound_analysis::rms(heard, 5.5, 7.0), 1e-4);
  EXPECT_EQ(audio->voices(), 0);
}

TEST_F(AudioSystemTest, ClipStillBeingMadeStartsOnceMadeWhereItsClockHasGot) {
  // A copy of its own that isn't const, so the test can go on changing the clip while the source
  // holds it.
  auto clip = std::make_shared<AudioClip>(*tone(440.0f, 5));
  clip->unmadeFrames = clip->samples.size();
  // The samples are already there, but the flag alone must hold the sound back.
  clip->made = false;
  auto& s = SceneObject::create("music").add<AudioSource>();
  s.clip = clip;
  s.loop = true;
  s.play();
  const auto waiting = play(*audio, 0.5);
  EXPECT_LT(sound_analysis::rms(waiting, 0.0, 0.5), 1e-4);
  EXPECT_TRUE(s.isPlaying());
  clip->made = true;
  const auto heard = play(*audio, 0.5);
  EXPECT_GT(sound_analysis::rms(heard, 0.2, 0.5), 0.05);
  // Half a second of waiting and half of playing make about 1.0 s; a clock that started with the
  // sound would show about 0.5.
  EXPECT_GT(s.time(), 0.9f) << "it went on counting while it waited";
}

// The largest step from one sample to the next: a click where it is far
// above what the sound itself moves by.
double largestStep(const sound_analysis::Signal& s) {
  double step = 0.0;
  // Starts at the second sample, so a recording with fewer than two gives a step of zero.
  for (std::size_t i = 1; i < s.samples.size(); ++i)
    step = std::max(step, std::abs(static_cast<double>(s.samples[i] - s.samples[i - 1])));
  return step;
}

// An engine loop starts and stops at whatever point of its wave it is:
// from and to silence without a step.
TEST_F(AudioSystemTest, ALoudStartAndStopFadeInsteadOfClicking) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 48000;
  // A cosine starts at its peak, about 0.37 of full scale, so without a fade the first step would
  // be far above the 0.03 allowed. Its 100 whole waves also let the loop join smoothly.
  for (int i = 0; i < 48000; ++i)
    clip->samples.push_back(static_cast<short>(12000.0 * std::cos(6.283185 * 100.0 * i / 48000.0)));
  auto& s = SceneObject::create("engine").add<AudioSource>();
  s.clip = clip;
  s.loop = true;
  s.play();
  const auto start = play(*audio, 0.3);
  ASSERT_GT(sound_analysis::rms(start, 0.15, 0.3), 0.1);
  // A 100 Hz wave at this level moves by under 0.01 a sample.
  EXPECT_LT(largestStep(start), 0.03) << "a click as it starts";
  s.stop();
  const auto stop = play(*audio, 0.2);
  EXPECT_LT(largestStep(stop), 0.03) << "a click as it stops";
  EXPECT_LT(sound_analysis::rms(stop, 0.1, 0.2), 1e-4);
  EXPECT_EQ(audio->voices(), 0);
}

TEST(AudioSystemHeadless, SilentWithoutAWordAndStateStillWorks) {
  Engine::reset();
  // Set before the service is first asked for, since the system must find no device to open when
  // it is made.
  Application::setHeadless(true);
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  AudioSystem& audio = Engine::get().service<AudioSystem>();
  auto& s = SceneObject::create("speaker").add<AudioSource>();
  s.clip = tone(440.0f);
  s.loop = true;
  s.play();
  Engine::get().frame(1.0f / 60.0f);
  // The sink refers to the local list of lines, so it has to be taken away before the test
  // returns.
  Log::setSink(nullptr);
  Application::setHeadless(false);
  EXPECT_FALSE(audio.hasDevice());
  // The source keeps its own playing state without a device; it simply gets no voice, and mix()
  // gives back nothing.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(audio.voices(), 0);
  EXPECT_TRUE(audio.mix(100).empty());
  EXPECT_TRUE(lines.empty());
  Engine::reset();
}

}  // namespace
