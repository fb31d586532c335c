/*
 * Steps a simulated engine at 60 frames a second to check how an app-open advert is requested,
 * shown, closed and loaded again. Timing is measured in frames, and the order of events is read
 * from captured log lines. The SDK's fill setting decides whether a load succeeds, while a second
 * full-screen advert is used to make a presentation fail. The last test adds the main menu, which
 * shows the advert by itself.
 */
#include "ads/AppOpenAds.h"

#include <gtest/gtest.h>

#include <regex>

#include "menus/MainMenuHandler.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AppOpenAdSdk.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace {

// The log sink captures this fixture, so TearDown removes it before the fixture goes away. The
// fill setting is static and is put back to All, or the test that turns it off would affect the
// ones after it.
class AppOpenAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Time::reset();
    platform::PreferenceStore::openInMemory();
    platform::AppOpenAdSdk::setFill(platform::AppOpenAdSdk::Fill::All);
    platform::Log::setSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    platform::Log::setSink(nullptr);
    platform::Engine::reset();
    platform::AppOpenAdSdk::setFill(platform::AppOpenAdSdk::Fill::All);
    platform::PreferenceStore::close();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::get().frame(1.0f / 60.0f);
  }
  AppOpenAds& make() { return platform::SceneObject::create("AppOpenAds").add<AppOpenAds>(); }
  // Steps until the advert is loaded; returns the frames it took.
  int framesUntilLoaded(AppOpenAds& ads, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (ads.IsOpenAppAdAvailable()) return i;
    }
    return -1;
  }
  void closeOverlay() {
    // The cast drops a fraction of a frame, so one more is added to be past the close delay before
    // the button is pressed.
    frames(static_cast<int>(platform::AdOverlay::kCloseDelay * 60) + 1);
    auto* close = platform::SceneObject::find("AdCloseButton")->get<platform::Button>();
    close->press();
    close->release(true);
    frames(1);
  }

  std::vector<std::string> log;
};

TEST_F(AppOpenAdsTest, LoadsAfterASecondThenShowsOnce) {
  AppOpenAds& ads = make();
  ads.openAppAdsId = "own-unit";
  ads.ShowOpenAppAdIfAvailable();  // nothing loaded yet
  EXPECT_TRUE(log.empty());
  // The unit id is replaced during the component's first frame, so the own id set above must be
  // gone after this step.
  frames(1);
  EXPECT_EQ(ads.openAppAdsId, platform::AppOpenAdSdk::kTestUnitId) << "isTest uses the test unit";
  EXPECT_EQ(AppOpenAds::instance(), &ads);

  const int took = framesUntilLoaded(ads);
  // One second is 60 frames, and 29 more are allowed for the load, so fewer than 89 means the
  // request went out too early.
  EXPECT_GE(took, 60 + 29);  // 1 s before the request, then the SDK's load
  EXPECT_EQ(ads.openAppAd->unitId(), platform::AppOpenAdSdk::kTestUnitId);

  ads.ShowOpenAppAdIfAvailable();
  ads.ShowOpenAppAdIfAvailable();  // already on screen
  // Three lines in total also prove that the second call showed nothing, since another showing or
  // a failure would have added to the log.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Displayed app open ad");
  EXPECT_EQ(log[1], "Recorded ad impression");
  // regex_match compares the whole line, so it has to end in the digits of the value: the
  // parenthesis opened before "currency" is not closed in the text.
  EXPECT_TRUE(std::regex_match(log[2], std::regex(R"(Received paid event\. \(currency: USD, value: \d+)"))) << log[2];
  EXPECT_TRUE(ads.isShowingAd);

  log.clear();
  closeOverlay();
  EXPECT_EQ(log, std::vector<std::string>{"Closed app open ad"});
  EXPECT_FALSE(ads.isShowingAd);
  EXPECT_FALSE(ads.IsOpenAppAdAvailable());
  const int again = framesUntilLoaded(ads);
  EXPECT_GT(again, 0);
  // A repeated one-second delay would alone take 60 frames, so a limit of 31 rules it out.
  EXPECT_LE(again, 31) << "the new load starts at once, without the 1 s delay";
}

TEST_F(AppOpenAdsTest, OwnUnitWhenNotTesting) {
  AppOpenAds& ads = make();
  ads.isTest = false;
  ads.openAppAdsId = "own-unit";
  ASSERT_GT(framesUntilLoaded(ads), 0);
  EXPECT_EQ(ads.openAppAd->unitId(), "own-unit");
}

TEST_F(AppOpenAdsTest, FailedLoadIsLoggedAndNotRetried) {
  platform::AppOpenAdSdk::setFill(platform::AppOpenAdSdk::Fill::None);
  AppOpenAds& ads = make();
  // Ten seconds leave ample room for another request, and a second failure would add a second line
  // to the log.
  frames(600);
  EXPECT_EQ(log, std::vector<std::string>{"Failed to load the ad. (reason: No fill.)"});
  EXPECT_FALSE(ads.IsOpenAppAdAvailable());
}

TEST_F(AppOpenAdsTest, FailedPresentationLoadsAgain) {
  AppOpenAds& ads = make();
  ASSERT_GT(framesUntilLoaded(ads), 0);
  platform::LocalAdService service(platform::LocalAdService::Mode::All);
  service.initialize();
  // Occupies the screen, so the loaded advert is refused. The refused advert is then dropped and a
  // new one arrives within 31 frames, again without the first delay.
  service.showInterstitial(0);  // another full-screen advert is up
  ads.ShowOpenAppAdIfAvailable();
  EXPECT_EQ(log, std::vector<std::string>{"Failed to present the ad (reason: Another full-screen ad is showing.)"});
  EXPECT_FALSE(ads.isShowingAd);
  EXPECT_FALSE(ads.IsOpenAppAdAvailable());
  EXPECT_GT(framesUntilLoaded(ads, 31), 0);
}

TEST_F(AppOpenAdsTest, MenuShowsTheAdvertAtTheFirstRetryAfterItLoads) {
  MainMenuHandler::appopenads = true;
  AppOpenAds& ads = make();
  platform::SceneObject::create("MainMenuHandler").add<MainMenuHandler>();
  const int loaded = framesUntilLoaded(ads);
  ASSERT_GT(loaded, 0);
  EXPECT_EQ(platform::AdOverlay::current(), nullptr);
  // 0.6 s is 36 frames at 60 a second, so 37 frames include at least one retry wherever in the
  // interval the load finished.
  frames(37);  // the retries come every 0.6 s
  EXPECT_NE(platform::AdOverlay::current(), nullptr);
  EXPECT_TRUE(ads.isShowingAd);
  EXPECT_FALSE(MainMenuHandler::appopenads);
}

}  // namespace
