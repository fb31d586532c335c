/*
 * Adds four made-up sounds to the bank's shared registry, then checks when each is made and where
 * it lands in the warm-up order. The test asks for the lists of names the bank would make ahead or
 * warm up, and compares positions in them rather than whole lists, since the bank has sounds of
 * its own as well.
 */
#include "platform/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

using namespace platform;

namespace {

// Filled at 48000 samples a second, so the 0.25 s cue has the 12000 samples checked below.
std::shared_ptr<AudioClip> tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(static_cast<std::size_t>(seconds * 48000.0f), 1000);
  return clip;
}

// A name that is not in the list gives names.size(), so comparing with the size tells absent from
// present.
std::size_t at(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// The bank names nothing of the game: what it adds is made on first use,
// and warmed up in the order it asks.
TEST(SoundBankRegistry, SoundsAddedAreMadeOnFirstUseAndWarmedInTheirOrder) {
  SoundBank::add("test-late-tune", {2.0f, tone, {.tune = true}});
  SoundBank::add("test-loop", {3.0f, tone, {.ahead = false}});
  SoundBank::add("test-cue", {0.25f, tone, {}});
  SoundBank::add("test-first", {0.5f, tone, {.first = true}});
  EXPECT_TRUE(SoundBank::has("test-cue"));
  EXPECT_EQ(SoundBank::get("test-cue")->samples.size(), 12000u);

  const auto ahead = SoundBank::effectsMadeAhead();
  EXPECT_NE(at(ahead, "test-cue"), ahead.size());
  EXPECT_EQ(at(ahead, "test-loop"), ahead.size()) << "made once a scene asks";
  EXPECT_EQ(at(ahead, "test-late-tune"), ahead.size()) << "tunes are warmed on their own";

  const auto warm = SoundBank::warmUp();
  EXPECT_EQ(warm.front(), "test-first");
  EXPECT_LT(at(warm, "test-late-tune"), at(warm, "test-cue")) << "the tunes before the effects";
  EXPECT_LT(at(warm, "horn"), warm.size()) << "the vehicle's own sounds are built in";
  EXPECT_EQ(at(warm, "test-loop"), warm.size());
}

}  // namespace
