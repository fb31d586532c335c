/*
 * Plays adverts through the local service and follows them to their end: the overlay's objects
 * live in the engine's persistent scene, frames are stepped by hand, buttons are pressed by name,
 * and a callback records the outcome. The engine, the clock and the random source are shared by
 * the whole process, so the fixture resets or seeds them before the service is initialised. Tests
 * ask whether a rewarded video is available before they show one. AdOverlay::current() is null
 * while no full-screen advert is up.
 */
#include "platform/ads/LocalAdService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdServiceFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace {

using platform::AdOverlay;
using platform::LocalAdService;
using platform::SceneObject;

class LocalAdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Time::reset();
    // A fixed seed makes random choices, such as those of the flaky mode, the same in each run.
    platform::Random::seed(3);
    service.initialize();
  }
  void TearDown() override {
    // One test stops the clock; the next must not inherit a scale of 0.
    platform::Time::setScale(1.0f);
    platform::Engine::reset();
  }

  // Sixty frames make one second, so the counts in the tests read as time.
  void frames(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::get().frame(1.0f / 60.0f);
  }
  static SceneObject* named(const char* name) {
    for (const auto& o : platform::Engine::get().persistentScene().objects()) {
      // An object waiting to be destroyed counts as gone, so a closed overlay is not found again
      // under its name.
      if (o->name() == name && !o->destroyPending()) return o.get();
    }
    return nullptr;
  }
  // One full click. The named object must exist and have a Button, as neither is checked here.
  static void tap(const char* name) {
    auto* b = named(name)->get<platform::Button>();
    b->press();
    b->release(true);
  }

  // Calls are counted, not just noted, so that a callback that comes twice or not at all shows up.
  struct Closed {
    int calls = 0;
    bool completed = false;
    std::string advertiser;
  };
  // The callback keeps a reference, so the Closed must outlive the advert it is handed to.
  platform::AdService::RewardCallback recorder(Closed& closed) {
    return [&closed](bool completed, std::string advertiser) {
      ++closed.calls;
      closed.completed = completed;
      closed.advertiser = std::move(advertiser);
    };
  }

  LocalAdService service{LocalAdService::Mode::All};
};

TEST_F(LocalAdServiceTest, RewardedVideoRunsInUnscaledTimeAndCompletesOnce) {
  Closed closed;
  ASSERT_TRUE(service.isRewardVideoAvailable());
  platform::Time::setScale(0.0f);  // the game is stopped underneath
  service.showRewardedVideo(recorder(closed));
  ASSERT_NE(AdOverlay::current(), nullptr);
  EXPECT_EQ(named("AdOverlay")->get<platform::Image>()->sortOrder, AdOverlay::kLayer);
  EXPECT_TRUE(named("AdSkipButton")->activeSelf());
  EXPECT_FALSE(named("AdCloseButton")->activeSelf());

  // The full length in frames, plus one for the rounding that builds up when sixtieths are added.
  frames(static_cast<int>(AdOverlay::kRewardLength * 60) + 1);
  EXPECT_FALSE(named("AdSkipButton")->activeSelf());
  EXPECT_TRUE(named("AdCloseButton")->activeSelf());
  // Running to the end does not report anything yet; the callback waits for the close button.
  EXPECT_EQ(closed.calls, 0);

  auto* close = named("AdCloseButton")->get<platform::Button>();
  for (int i = 0; i < 2; ++i) {  // a second tap in the same frame
    close->press();
    close->release(true);
  }
  frames(2);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_TRUE(closed.completed);
  EXPECT_EQ(closed.advertiser, LocalAdService::advertisers().front());
  EXPECT_EQ(AdOverlay::current(), nullptr);
  EXPECT_EQ(named("AdOverlay"), nullptr);
}

TEST_F(LocalAdServiceTest, SkippedVideoIsNotCompleted) {
  Closed closed;
  ASSERT_TRUE(service.isRewardVideoAvailable());
  service.showRewardedVideo(recorder(closed));
  frames(60);
  tap("AdSkipButton");
  // Over six more seconds pass, so that a second call at the video's natural end would be caught.
  frames(400);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_FALSE(closed.completed);
}

TEST_F(LocalAdServiceTest, OverlayOutlivesASceneLoad) {
  platform::SceneDefinition other;
  // An empty scene is enough: the test needs only the change of scene, which must leave the
  // overlay alone.
  other.build = [](platform::Scene&, std::shared_ptr<void>) {};
  platform::Engine::get().registerScene("Other", other);
  Closed closed;
  ASSERT_TRUE(service.isRewardVideoAvailable());
  service.showRewardedVideo(recorder(closed));
  platform::Engine::get().loadScene("Other");
  frames(2);
  ASSERT_NE(AdOverlay::current(), nullptr);
  tap("AdSkipButton");
  EXPECT_EQ(closed.calls, 1);
}

TEST_F(LocalAdServiceTest, InterstitialCloseButtonAppearsAfterTwoSeconds) {
  service.showInterstitial(6);
  ASSERT_NE(AdOverlay::current(), nullptr);
  service.showInterstitial(4);  // one full-screen advert at a time
  int overlays = 0;
  // Counts by adding the comparison as 0 or 1. Looking the overlay up by name would stop at the
  // first and miss a second.
  for (const auto& o : platform::Engine::get().persistentScene().objects()) overlays += o->name() == "AdOverlay";
  EXPECT_EQ(overlays, 1);
  // 115 frames are about 1.92 seconds, just short of two; the ten that follow bring it to about
  // 2.08.
  frames(115);
  EXPECT_FALSE(named("AdCloseButton")->activeSelf());
  frames(10);
  EXPECT_TRUE(named("AdCloseButton")->activeSelf());
  tap("AdCloseButton");
  frames(1);
  EXPECT_EQ(AdOverlay::current(), nullptr);
}

TEST_F(LocalAdServiceTest, BannerStandsAtTheAskedPlace) {
  service.showBanner(platform::BannerPosition::TopRight, platform::BannerType::Banner);
  auto* banner = service.banner();
  ASSERT_NE(banner, nullptr);
  auto* image = banner->get<platform::Image>();
  // Anchors run from the top left, so x = 1 with y = 0 is the top right corner.
  EXPECT_EQ(image->anchorMin, glm::vec2(1.0f, 0.0f));
  EXPECT_GT(image->sortOrder, 0);
  service.showBanner(platform::BannerPosition::topLeftRect, platform::BannerType::Banner);
  EXPECT_EQ(service.banner(), banner) << "one banner, moved";
  EXPECT_EQ(image->anchorMin, glm::vec2(0.0f, 0.0f));
  EXPECT_GT(image->size.y, 200.0f);
  service.hideBanner();
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(LocalAdServiceTest, NothingShowsBeforeInitialising) {
  // The fixture's service is already initialised, so a second one is made and left as it is.
  LocalAdService fresh(LocalAdService::Mode::All);
  EXPECT_FALSE(fresh.isRewardVideoAvailable());
  fresh.showInterstitial(0);
  fresh.showBanner(platform::BannerPosition::TopRight, platform::BannerType::Banner);
  EXPECT_EQ(AdOverlay::current(), nullptr);
  EXPECT_EQ(fresh.banner(), nullptr);
}

TEST_F(LocalAdServiceTest, FlakyServiceIsSometimesNotReady) {
  LocalAdService flaky(LocalAdService::Mode::Flaky);
  flaky.initialize();
  int ready = 0;
  for (int i = 0; i < 100; ++i) ready += flaky.isRewardVideoAvailable() ? 1 : 0;
  // The bounds are wide on purpose: they rule out a service that is nearly always or nearly never
  // ready, without fixing the odds.
  EXPECT_GT(ready, 10);
  EXPECT_LT(ready, 90);

  Closed closed;
  bool available = true;
  // Stops at the first "not ready", and the show below relies on that last answer, so no further
  // question may come between. The limit of 1000 keeps a service that is always ready from looping
  // for ever.
  for (int i = 0; i < 1000 && available; ++i) available = flaky.isRewardVideoAvailable();
  ASSERT_FALSE(available) << "a flaky service is sometimes not ready";
  flaky.showRewardedVideo(recorder(closed));  // not ready: dropped, no callback
  EXPECT_EQ(AdOverlay::current(), nullptr);
  EXPECT_EQ(closed.calls, 0);
}

TEST(AdServiceFactory, ModesAndUnknownMode) {
  std::vector<std::string> log;
  platform::Log::setSink([&log](const std::string& line) { log.push_back(line); });
  EXPECT_NE(dynamic_cast<platform::NoAdService*>(platform::makeAdService("none").get()), nullptr);
  EXPECT_NE(dynamic_cast<LocalAdService*>(platform::makeAdService("all").get()), nullptr);
  EXPECT_NE(dynamic_cast<LocalAdService*>(platform::makeAdService("flaky").get()), nullptr);
  EXPECT_TRUE(log.empty());
  // An unknown mode gives null and one log line, not a default service, so a caller has to check
  // the result.
  EXPECT_EQ(platform::makeAdService("sometimes"), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"Unknown advert mode 'sometimes' (use none, all or flaky)"});
  // The sink refers to the local log and must be removed before the test ends.
  platform::Log::setSink(nullptr);
  platform::makeAdService("all");  // the app-open fill back to its default
}

}  // namespace

// Banners show the game's own adverts once it gives some: the strip's
// picture at the top right, the box's in the top-left place, with the line.
TEST_F(LocalAdServiceTest, BannerPaintsAHouseAdvertInTheShapeOfItsPlace) {
  // The two sprites are empty and told apart by pointer alone, which is all the checks need.
  auto strip = std::make_shared<platform::Sprite>();
  auto box = std::make_shared<platform::Sprite>();
  service.setHouseAdverts({{"The Shuttle", strip, box}});
  service.showBanner(platform::BannerPosition::TopRight, platform::BannerType::Banner);
  // Looked up once and used again after the second showBanner, since the banner is moved and not
  // rebuilt.
  SceneObject* picture = service.banner()->child("AdBannerPicture");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->activeSelf());
  EXPECT_EQ(picture->get<platform::Image>()->sprite, strip);
  EXPECT_EQ(service.banner()->child("AdBannerText")->get<platform::Text>()->text, "The Shuttle");
  service.showBanner(platform::BannerPosition::topLeftRect, platform::BannerType::Banner);
  EXPECT_EQ(picture->get<platform::Image>()->sprite, box);
  // The rectangle holds x, y, width and height, so x + z is the right edge and y + w the far edge
  // in y.
  const glm::vec4 whole = service.banner()->get<platform::Image>()->canvasRect();
  const glm::vec4 inner = picture->get<platform::Image>()->canvasRect();
  EXPECT_GE(inner.x, whole.x);
  EXPECT_LE(inner.x + inner.z, whole.x + whole.z) << "the picture stays inside the banner";
  EXPECT_LE(inner.y + inner.w, whole.y + whole.w);
}

// A full-screen card of a house game shows that game's own picture.
TEST_F(LocalAdServiceTest, CardsShowThePictureOfTheirGame) {
  std::vector<std::shared_ptr<const platform::Sprite>> pictures;
  for (std::size_t i = 0; i < LocalAdService::houseGames().size(); ++i) {
    auto p = std::make_shared<platform::Sprite>();
    // Each picture carries its game's name, and the list follows the order of houseGames().
    // Whichever game the card picks, its title can be compared with the picture's name.
    p->name = LocalAdService::houseGames()[i];
    pictures.push_back(p);
  }
  service.setHouseGamePictures(pictures);
  service.showInterstitial(0);
  const std::string title = named("AdTitle")->get<platform::Text>()->text;
  ASSERT_NE(named("AdPicture"), nullptr);
  EXPECT_EQ(named("AdPicture")->get<platform::Image>()->sprite->name, title);
}

// A card says what it advertises: the house game, in a line of its own,
// on interstitials and rewarded videos alike.
TEST_F(LocalAdServiceTest, CardsSayWhatTheyAdvertise) {
  const auto& games = LocalAdService::houseGames();
  const std::function<void()> shows[] = {[this] { service.showInterstitial(0); },
                                         [this] {
                                           // A failed assertion here leaves only the lambda; the
                                           // check for an overlay after show() then ends the test.
                                           ASSERT_TRUE(service.isRewardVideoAvailable());
                                           service.showRewardedVideo(nullptr);
                                         }};
  for (const auto& show : shows) {
    // Several rounds, so that the check does not rest on the one game that happens to come first.
    for (int i = 0; i < 8; ++i) {
      show();
      ASSERT_NE(platform::AdOverlay::current(), nullptr);
      const std::string title = named("AdTitle")->get<platform::Text>()->text;
      const auto game = std::find(games.begin(), games.end(), title);
      ASSERT_NE(game, games.end()) << title;
      const std::string about = named("AdAbout")->get<platform::Text>()->text;
      // The position of the title in the list of games is the index its description is asked by.
      EXPECT_EQ(about, LocalAdService::aboutHouseGame(static_cast<int>(game - games.begin())));
      EXPECT_EQ(about.find("Advert by"), std::string::npos);
      // Only one full-screen advert can be up, so this one is closed and given a frame to go
      // before the next show.
      platform::AdOverlay::current()->close(false);
      platform::Engine::get().frame(1.0f / 60.0f);
    }
  }
}
