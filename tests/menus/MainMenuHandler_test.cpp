/*
 * Checks the main menu's handler on its own, with bare scene objects in place of the real panels.
 * The fixture wires the handler while its object is inactive; a test then calls start() to run its
 * first frame, presses buttons by calling the handler's methods, and reads the outcome from panel
 * flags, recorded adverts, the preference store and the log. The app-open flag is static and
 * outlives a test, so set-up turns it on again.
 */
#include "menus/MainMenuHandler.h"

#include <functional>

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MenuFixture.h"
#include "platform/core/Application.h"
#include "platform/core/AudioListener.h"
#include "platform/prefs/Settings.h"

using platform::PreferenceStore;

namespace {

class MainMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    platform::Application::setHeadless(true);
    MainMenuHandler::appopenads = true;
    auto& o = object("MainMenuHandler");
    // The object must be inactive before the handler is added: its start-up work waits for
    // activation, so the fields below can be filled first.
    o.setActive(false);
    menu = &o.add<MainMenuHandler>();
    for (auto [field, name] : std::initializer_list<std::pair<platform::SceneObject**, const char*>>{
             {&menu->mainMenuPanel, "mainMenuPanel"},
             {&menu->vehicleSelectionPanel, "vehicleSelectionPanel"},
             {&menu->vehicleSelection3DPanel, "vehicleSelection3DPanel"},
             {&menu->modeSelectionPanel, "modeSelectionPanel"},
             {&menu->levelSelectionPanel, "levelSelectionPanel"},
             {&menu->exitPanel, "exitPanel"},
             {&menu->settingPanel, "settingPanel"},
             {&menu->sideBanner, "sideBanner"},
             {&menu->TopBanner, "TopBanner"}}) {
      *field = &object(name);
      (*field)->setActive(false);
    }
    menu->splash = &object("splash");
    auto clip = std::make_shared<platform::AudioClip>();
    clip->samples.assign(44100, 0);
    // A second clip with the same samples but its own address, because the test of the music draw
    // tells the tracks apart by pointer.
    auto other = std::make_shared<platform::AudioClip>(*clip);
    menu->radioMusicClip = {clip, other};
    music = &object("musicContainerMM").add<platform::AudioSource>();
    music->clip = clip;
    music->loop = true;
    menu->radioMusicSource = music;
  }

  void start() {
    menu->object().setActive(true);
    frames(1);
  }

  MainMenuHandler* menu = nullptr;
  platform::AudioSource* music = nullptr;
};

TEST_F(MainMenuTest, FirstFrameSetsUpTheMenu) {
  platform::Time::setScale(0.0001f);
  platform::AudioListener::setVolume(0.0f);
  PreferenceStore::setString("UnlockWithVideo", "true");
  menu->sideBanner->setActive(true);
  start();
  EXPECT_EQ(platform::Time::scale(), 1.0f);
  EXPECT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  EXPECT_EQ(MainMenuHandler::instance(), menu);
  EXPECT_FALSE(menu->sideBanner->activeSelf());
  EXPECT_TRUE(menu->TopBanner->activeSelf());
  EXPECT_EQ(ads->banners, std::vector<platform::BannerPosition>{platform::BannerPosition::TopRight});
  EXPECT_TRUE(music->isPlaying());
  const bool first = logged("MusicNo:0");
  // Two bools that differ mean that one of the two lines was logged and the other was not, so a
  // single track was drawn.
  EXPECT_NE(first, logged("MusicNo:1"));
  EXPECT_EQ(music->clip, menu->radioMusicClip[first ? 0 : 1]) << "the draw picks the track";
  EXPECT_FALSE(MainMenuHandler::appopenads);

  // With the frame from start() this makes 86 frames, 86 / 60 = 1.43 s, and the splash still
  // stands. Six more make 92, or 1.53 s, and the menu has replaced it, so the change falls between
  // the two.
  frames(85);  // 1.43 s
  EXPECT_TRUE(menu->splash->activeSelf());
  EXPECT_FALSE(menu->mainMenuPanel->activeSelf());
  frames(6);
  EXPECT_FALSE(menu->splash->activeSelf());
  EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
}

TEST_F(MainMenuTest, MusicSettingOffStopsTheMusic) {
  PlayerPrefsHandler::MusicOnOff(1);
  music->play();
  start();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(logged("MusicNo:0") || logged("MusicNo:1"));
}

TEST_F(MainMenuTest, SocialPagesPayOnceEachAndOpenEveryTime) {
  start();
  const auto& s = platform::Settings::get();
  struct Case {
    void (MainMenuHandler::*press)();
    const char* key;
    int amount;
    std::string page;
  };
  int expected = 0;
  // The running total goes 150, 250, 300. Each button is pressed twice, and the second press must
  // open the page again without paying, since the stored key is already 1.
  for (const Case& c : {Case{&MainMenuHandler::FBbtn, "fb", 150, s.facebookPage},
                        Case{&MainMenuHandler::Youtubebtn, "yt", 100, s.youtubePage},
                        Case{&MainMenuHandler::Instabtn, "inst", 50, s.instagramPage}}) {
    for (int press = 0; press < 2; ++press) {
      // Cleared before each press, or the line from the first press would satisfy the check for
      // the second.
      log.clear();
      // Through std::invoke: g++ -fsanitize=vptr checks the wrong address when
      // `member->*pmf` is called on a member of the fixture (a false report).
      std::invoke(c.press, *menu);
      EXPECT_TRUE(logged("Open address: " + c.page)) << c.key;
    }
    expected += c.amount;
    EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), expected) << c.key;
    EXPECT_EQ(PreferenceStore::getInt(c.key), 1);
  }
}

TEST_F(MainMenuTest, ExitAndSettingsMoveTheBanner) {
  start();
  // One frame is too short for the splash to end, so the panel is switched on by hand to give the
  // exit button something to hide.
  menu->mainMenuPanel->setActive(true);
  menu->ExitBtnMMP();
  EXPECT_TRUE(menu->exitPanel->activeSelf());
  EXPECT_FALSE(menu->mainMenuPanel->activeSelf());
  EXPECT_TRUE(menu->sideBanner->activeSelf());
  EXPECT_FALSE(menu->TopBanner->activeSelf());
  EXPECT_EQ(ads->banners.back(), platform::BannerPosition::topLeftRect);
  EXPECT_EQ(ads->interstitials, std::vector<int>{6});

  menu->NotNowBtnExitPanel();
  EXPECT_FALSE(menu->exitPanel->activeSelf());
  EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
  EXPECT_TRUE(menu->TopBanner->activeSelf());
  EXPECT_EQ(ads->banners.back(), platform::BannerPosition::TopRight);

  menu->SettingBtnClick();
  EXPECT_TRUE(menu->settingPanel->activeSelf());
  EXPECT_TRUE(menu->sideBanner->activeSelf());
  menu->OkBtnSettingPanel();
  EXPECT_FALSE(menu->settingPanel->activeSelf());
  EXPECT_FALSE(menu->sideBanner->activeSelf());
}

TEST_F(MainMenuTest, PanelsMoveTogether) {
  start();
  menu->StartBtnMMP();
  EXPECT_TRUE(menu->vehicleSelectionPanel->activeSelf());
  EXPECT_TRUE(menu->vehicleSelection3DPanel->activeSelf());
  menu->PlayBtnVSP();
  EXPECT_EQ(ads->interstitials, std::vector<int>{0});
  EXPECT_TRUE(menu->levelSelectionPanel->activeSelf());
  EXPECT_FALSE(menu->vehicleSelection3DPanel->activeSelf());
  // Start-up has already written false here, so true is put back to prove that the back button
  // resets it.
  PreferenceStore::setString("UnlockWithVideo", "true");
  menu->BackBtnLSP();
  EXPECT_FALSE(menu->levelSelectionPanel->activeSelf());
  EXPECT_TRUE(menu->vehicleSelection3DPanel->activeSelf());
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  menu->BackBtnVSP();
  EXPECT_TRUE(menu->mainMenuPanel->activeSelf());
  EXPECT_FALSE(menu->vehicleSelectionPanel->activeSelf());
}

TEST_F(MainMenuTest, AppOpenAdvertIsTriedOnTheFirstOpeningOnly) {
  start();
  EXPECT_FALSE(MainMenuHandler::appopenads);
  // This object is active when the handler is added, so the next frame starts it without start().
  // It finds the flag already cleared and takes over the shared instance.
  auto& second = object("SecondMenu").add<MainMenuHandler>();
  frames(1);
  EXPECT_EQ(MainMenuHandler::instance(), &second) << "the last one wins";
  EXPECT_FALSE(MainMenuHandler::appopenads);
}

}  // namespace
