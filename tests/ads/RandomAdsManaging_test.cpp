/*
 * Checks that the promotion card's picture and the address its button opens stay in step as the
 * picture changes at random. Opening an address is observed through the log, and both picture and
 * link are looked up by the card's linkNo. A last test measures when the first change happens.
 */
#include "ads/RandomAdsManaging.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Settings.h"
#include "platform/ui/Button.h"

namespace {

// The random generator is seeded, so the draws repeat from run to run. Button and card sit on the
// same object, which is also the card's randomImage, so a change of picture can be read from the
// button's sprite.
class PromotionCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Application::setHeadless(true);
    platform::Random::seed(7);
    platform::Log::setSink([this](const std::string& line) { log.push_back(line); });
    auto& o = platform::SceneObject::create("linkButtonClick");
    button = &o.add<platform::Button>();
    card = &o.add<RandomAdsManaging>();
    card->randomImage = &o;
  }
  void TearDown() override {
    platform::Log::setSink(nullptr);
    platform::Engine::reset();
  }

  void pictures(int count) {
    for (int i = 0; i < count; ++i) {
      auto sprite = std::make_shared<platform::Sprite>();
      sprite->name = "promo" + std::to_string(i);
      card->promImages.push_back(sprite);
    }
  }

  std::vector<std::string> log;
  platform::Button* button = nullptr;
  RandomAdsManaging* card = nullptr;
};

TEST_F(PromotionCardTest, PictureAndLinkAlwaysMatch) {
  pictures(4);
  const auto& links = platform::Settings::get().promotionLinks;
  log.clear();
  card->linkButtonClick();  // before the first change: link 0
  EXPECT_EQ(log.back(), "Open address: " + links[0]);
  // Marks which links came up: 200 draws over four pictures make it very unlikely that an even
  // choice misses one.
  std::vector<bool> seen(4, false);
  for (int i = 0; i < 200; ++i) {
    card->ChangingImage();
    ASSERT_GE(card->linkNo, 0);
    ASSERT_LT(card->linkNo, 4);
    EXPECT_EQ(button->sprite, card->promImages[static_cast<std::size_t>(card->linkNo)]);
    card->linkButtonClick();
    EXPECT_EQ(log.back(), "Open address: " + links[static_cast<std::size_t>(card->linkNo)]);
    seen[static_cast<std::size_t>(card->linkNo)] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(4, true)) << "every link is reachable";
}

// With six pictures, numbers 4 and 5 have no link. The log is cleared before each click, so an
// empty log shows that this click opened nothing.
TEST_F(PromotionCardTest, PicturesPastTheFourLinksOpenNothing) {
  pictures(6);
  int silent = 0;
  for (int i = 0; i < 100; ++i) {
    card->ChangingImage();
    log.clear();
    card->linkButtonClick();
    if (card->linkNo >= 4) {
      EXPECT_TRUE(log.empty());
      ++silent;
    }
  }
  // Guards against a pass without proof: had no draw gone past link 3, the check inside the loop
  // would not have run.
  EXPECT_GT(silent, 0);
}

TEST_F(PromotionCardTest, FirstChangeComesOneSecondAfterTheFirstFrame) {
  pictures(4);
  int firstChange = -1;
  for (int frame = 1; frame <= 120 && firstChange < 0; ++frame) {
    platform::Engine::get().frame(1.0f / 60.0f);
    if (button->sprite) firstChange = frame;
  }
  // The first frame plus 60 frames for one second gives 61, with one frame of tolerance for
  // rounding. If no change comes within 120 frames, the value stays -1 and the check fails.
  EXPECT_NEAR(firstChange, 61, 1);
}

}  // namespace
