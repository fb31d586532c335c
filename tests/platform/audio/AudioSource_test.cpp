/*
 * Checks when an AudioSource counts as playing, where its clock stands and what gain it reports,
 * without measuring any sound. Time passes only through seconds(), which runs engine frames of 0.1
 * s, so results don't depend on how fast the tests run. The engine and the listener's volume are
 * shared by the whole process, and the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// At 1000 samples a second the sample count is the length in milliseconds. The constant value
// doesn't matter, as these tests look at time and state.
std::shared_ptr<const AudioClip> clipOf(float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 1000;
  c->samples.assign(static_cast<std::size_t>(seconds * 1000), 1000);
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    AudioListener::setVolume(1.0f);
  }
  void TearDown() override {
    Engine::reset();
    AudioListener::setVolume(1.0f);
  }
  static void seconds(float s) {
    // Adding a half rounds to the nearest frame. 2.1f - 1.9f comes out just under 0.2, which a
    // bare cast would turn into one frame instead of two.
    for (int i = 0; i < static_cast<int>(s * 10.0f + 0.5f); ++i) Engine::get().frame(0.1f);
  }
  AudioSource& source(float clipSeconds) {
    auto& s = SceneObject::create("speaker").add<AudioSource>();
    s.clip = clipOf(clipSeconds);
    return s;
  }
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthAtItsPitch) {
  struct Case {
    float pitch, stillPlayingAt, stoppedBy;
  };
  // A one-second clip lasts 1 / pitch seconds: 1.0, 0.5 and 2.0 here. Each case looks a tenth of a
  // second before and after that end.
  for (const Case c : {Case{1.0f, 0.9f, 1.1f}, Case{2.0f, 0.4f, 0.6f}, Case{0.5f, 1.9f, 2.1f}}) {
    Engine::reset();
    AudioSource& s = source(1.0f);
    s.pitch = c.pitch;
    s.play();
    seconds(c.stillPlayingAt);
    EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
    seconds(c.stoppedBy - c.stillPlayingAt);
    EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, PlaysInRealTimeWhenTheGameIsPaused) {
  AudioSource& s = source(1.0f);
  // The frames still pass 0.1 s of real time each; with the scale at zero, a source counting game
  // time would still be playing after 1.5 s.
  Time::setScale(0.0f);
  s.play();
  seconds(1.5f);
  Time::setScale(1.0f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedAndWrapsItsTime) {
  AudioSource& s = source(1.0f);
  s.loop = true;
  s.play();
  seconds(3.5f);
  EXPECT_TRUE(s.isPlaying());
  // 3.5 s into a one-second loop is three full passes and half of the fourth.
  EXPECT_NEAR(s.time(), 0.5f, 0.05f);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
  AudioSource& s = source(1.0f);
  s.play();
  seconds(0.8f);
  s.play();
  // Without the restart the clock would reach 1.3 s, past the clip's end, and the source would
  // have stopped.
  seconds(0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.05f);
}

TEST_F(AudioSourceTest, GainIsVolumeTimesListenerVolume) {
  AudioSource& s = source(1.0f);
  s.volume = 0.5f;
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.5f);
  AudioListener::setVolume(0.0f);
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.0f);
  AudioListener::setVolume(1.0f);
  // Muting the listener leaves the source's own volume alone, so 0.5 comes back by itself.
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.5f);
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourceIsSilentAndStops) {
  AudioSource& s = source(1.0f);
  s.loop = true;
  s.play();
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.0f);
  s.play();
  EXPECT_FALSE(s.isPlaying()) << "an inactive source does not start";
  s.object().setActive(true);
  // Activating the object doesn't bring the earlier play() back by itself in this test, so it is
  // played again before the other switch, setEnabled, is tried.
  s.play();
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.effectiveGain(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnEnableStartsEachTimeItIsShown) {
  auto& o = SceneObject::create("speaker");
  // The object is hidden before the source is added, so the clip and the flag are in place by the
  // time it is first shown.
  o.setActive(false);
  auto& s = o.add<AudioSource>();
  s.clip = clipOf(1.0f);
  s.playOnEnable = true;
  EXPECT_FALSE(s.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, NoClipNoPlay) {
  auto& s = SceneObject::create("speaker").add<AudioSource>();
  s.play();
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
