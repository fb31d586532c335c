/*
 * Runs the birds for two simulated minutes per seed and judges them by the phrases heard. `listen`
 * resets the engine, seeds the shared generator, wires a Sparrows to its audio source and clips,
 * then steps frame by frame and notes when the source changes. One test checks gaps, variety and
 * pitch range; the other listens again to show that equal seeds give equal birds.
 */
#include "audio/Sparrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "audio/WorldSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "scenery/FrameFixture.h"

using namespace platform;

namespace {

class SparrowsTest : public FrameTest {
 protected:
  struct Phrase {
    float at;
    const AudioClip* clip;
    float pitch;
  };
  // Two simulated minutes of city: when each phrase began, which it was, how high.
  std::vector<Phrase> listen(std::uint32_t seed) {
    Engine::reset();
    Random::seed(seed);
    SceneObject& birds = SceneObject::create("sparrows");
    auto& sparrows = birds.add<Sparrows>();
    sparrows.voice = &birds.add<AudioSource>();
    for (int i = 0; i < WorldSounds::kSparrowPhrases; ++i) {
      sparrows.phrases.push_back(SoundBank::get("sparrows-" + std::to_string(i)));
    }
    std::vector<Phrase> heard;
    float pitch = sparrows.voice->pitch;
    // A phrase is recognised by a change of the source's pitch from the last one seen, so two in a
    // row at exactly the same pitch would count as one. The time is the frame's index times kDt,
    // hence exact only to a frame.
    for (int frame = 0; frame < 120 * 60; ++frame) {
      frames(1);
      if (sparrows.voice->pitch != pitch) {
        pitch = sparrows.voice->pitch;
        heard.push_back({static_cast<float>(frame) * kDt, sparrows.voice->clip.get(), pitch});
      }
    }
    shortest = sparrows.shortestGap;
    longest = sparrows.longestGap;
    return heard;
  }
  float shortest = 0.0f, longest = 0.0f;
};

TEST_F(SparrowsTest, PhrasesComeAtUnevenGapsInDifferentVoices) {
  const std::vector<Phrase> heard = listen(7);
  ASSERT_GT(heard.size(), 12u);
  float fewest = 1e9f, most = 0.0f;
  for (std::size_t i = 1; i < heard.size(); ++i) {
    const float gap = heard[i].at - heard[i - 1].at;
    // The 0.02 s allows for times rounded to whole frames.
    EXPECT_GE(gap, shortest - 0.02f);
    EXPECT_LE(gap, longest + 0.02f);
    fewest = std::min(fewest, gap);
    most = std::max(most, gap);
  }
  EXPECT_GT(most - fewest, 2.0f) << "not a loop";
  std::set<const AudioClip*> phrases;
  float lowest = 9.0f, highest = 0.0f;
  for (const Phrase& p : heard) {
    phrases.insert(p.clip);
    lowest = std::min(lowest, p.pitch);
    highest = std::max(highest, p.pitch);
  }
  EXPECT_EQ(phrases.size(), static_cast<std::size_t>(WorldSounds::kSparrowPhrases));
  EXPECT_GT(highest - lowest, 0.1f);
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.12f);
}

TEST_F(SparrowsTest, TheSameSeedHearsTheSameBirdsAndLeavesTheGamesDrawsAlone) {
  const std::vector<Phrase> first = listen(7);
  const Random::Position after = Random::position();
  const std::vector<Phrase> again = listen(7);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_FLOAT_EQ(first[i].at, again[i].at);
    EXPECT_FLOAT_EQ(first[i].pitch, again[i].pitch);
  }
  // The position was read after listen had seeded and run, so a count of zero covers the whole two
  // minutes.
  EXPECT_EQ(after.draws, 0u) << "the birds draw from their own generator";
  const std::vector<Phrase> other = listen(8);
  EXPECT_NE(other.front().at, first.front().at);
}

}  // namespace
