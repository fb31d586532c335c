#include "menus/LevelCards.h"

#include <gtest/gtest.h>

#include "gameplay/LevelRecords.h"
#include "levels/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

TEST(LevelCardsTest, TimesReadInMinutesOfSixtySeconds) {
  const struct {
    float seconds;
    const char* expected;
  } cases[] = {{0.0f, "0:00"}, {59.9f, "0:59"}, {60.0f, "1:00"}, {82.0f, "1:22"}, {605.5f, "10:05"}, {-3.0f, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(LevelCards::minutesText(c.seconds), c.expected) << c.seconds;
}

// The stars the outcome gives: three with half the clock left, two with a quarter.
TEST(LevelCardsTest, TargetsAreWhereTheStarsChange) {
  for (int level = 0; level <= LevelRules::kLastLevel; ++level) {
    const float clock = LevelRules::clockAllowance(level);
    const auto targets = LevelCards::targetSeconds(level);
    EXPECT_EQ(LevelRecords::starsFor(targets[0] - 0.01f, clock), 3) << level;
    EXPECT_EQ(LevelRecords::starsFor(targets[0] + 0.5f, clock), 2) << level;
    EXPECT_EQ(LevelRecords::starsFor(targets[1] - 0.01f, clock), 2) << level;
    EXPECT_EQ(LevelRecords::starsFor(targets[1] + 0.5f, clock), 1) << level;
  }
  // City level 2: 2:50 on the clock is 2 * 58 + 49 = 165 s; half of it is 82.5 s.
  EXPECT_EQ(LevelCards::minutesText(LevelCards::targetSeconds(1)[0]), "1:22");
}

// A locked card's advert offer is dimmed while there is no video to show,
// and lit as soon as there may be one.
TEST(LevelCardsTest, TheOfferIsDimmedWithoutAVideo) {
  platform::Engine::reset();
  platform::SceneObject& panel = platform::SceneObject::create("levelSelectionPanel");
  auto& cards = panel.add<LevelCards>();
  auto& badge = platform::SceneObject::create("LockIcon", &panel).add<platform::Image>();
  auto& hint = platform::SceneObject::create("VideoHint", &panel).add<platform::Text>();
  LevelCards::Card card;
  card.offer.push_back(&badge);
  card.offerText.push_back(&hint);
  cards.cards.push_back(card);
  bool video = false;
  cards.videoToShow = [&video] { return video; };
  for (const bool v : {false, true, false}) {
    video = v;
    platform::Engine::get().frame(1.0f / 60.0f);
    EXPECT_EQ(badge.color.a < 1.0f, !v);
    EXPECT_EQ(hint.color.a < 1.0f, !v);
  }
  platform::Engine::reset();
}

}  // namespace
