/*
 * Checks the handlers behind the gameplay buttons: next level, pause and resume, restart, home,
 * the objective, the rating prompt, the horn and the passenger list. The tests call a handler
 * directly and read its effects from the HUD, the sounds, the stored preferences and the recorded
 * ads. A handler that changes the scene only asks for the switch, which the next frame carries
 * out, so a step comes before the loaded scene is checked.
 */
#include "gameplay/GameplayFixture.h"
#include "platform/core/Application.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/Settings.h"

using platform::BannerPosition;
using platform::PreferenceStore;
using platform::Time;

class GameButtonControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
  }
  std::string loadedScene() { return platform::Engine::get().activeScene().name(); }
};

TEST_F(GameButtonControllerTest, NextLevelChoice) {
  struct Case {
    int level;
    int unlocked;
    const char* video;
    int next;
    const char* videoAfter;
  };
  // Normally the next level is the selected one plus one, held at 14: 3 gives 4, and 14 stays 14.
  // After a video unlock, marked by exactly "true", it is the unlocked count less one, so 7 with 5
  // unlocked gives 4, and the mark becomes "false". "TRUE" does not count as the mark, so 9 gives
  // 10.
  const Case cases[] = {
      {3, 5, "", 4, ""},    {3, 5, "false", 4, "false"},   {7, 5, "true", 4, "false"},  {13, 15, "", 14, ""},
      {14, 15, "", 14, ""}, {14, 15, "true", 14, "false"}, {9, 15, "TRUE", 10, "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerPrefsHandler::SelectedLevel(c.level);
    PlayerPrefsHandler::UnlockedLevel(c.unlocked);
    PreferenceStore::setString("UnlockWithVideo", c.video);
    // Each load refills scene, so this is the handler of the level loaded by the row before.
    scene.buttons->NextBtnPressed();
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), c.next);
    EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), c.videoAfter);
    step();
    EXPECT_EQ(loadedScene(), "GamePlay 2");
    EXPECT_TRUE(scene.cityLevels[static_cast<std::size_t>(c.next)]->activeSelf());
  }
}

TEST_F(GameButtonControllerTest, NextAfterAVideoLevelThenProceedsNormally) {
  PlayerPrefsHandler::SelectedLevel(9);
  PlayerPrefsHandler::UnlockedLevel(4);
  PreferenceStore::setString("UnlockWithVideo", "true");
  scene.buttons->NextBtnPressed();
  step();
  // 4 unlocked less one gives 3. The mark is then used up, so the second press simply adds one.
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 3);
  scene.buttons->NextBtnPressed();
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 4);
}

TEST_F(GameButtonControllerTest, NextAlsoResumesTimeSoundAndTheBanner) {
  Time::setScale(0.0001f);
  platform::AudioListener::setVolume(0.0f);
  // Emptied so that the banner expected below can only come from the button.
  ads->banners.clear();
  scene.buttons->NextBtnPressed();
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(shown(bus().vehicelAudioOff));
  EXPECT_TRUE(sounds().btnClickSound->isPlaying());
  EXPECT_EQ(ads->banners, std::vector<BannerPosition>{BannerPosition::TopRight});
}

TEST_F(GameButtonControllerTest, PauseThenResumeFollowsTheSoundSetting) {
  for (const int sound : {0, 1}) {
    SCOPED_TRACE(sound);
    PlayerPrefsHandler::SoundOnOff(sound);
    // Set up again for each pass, so that the second does not start from what the first left
    // behind.
    bus().vehicelAudioOff->setActive(true);
    bus().parkingState = true;  // boarded and driving
    ui().gamePlayControlsPanel->setActive(true);
    ads->interstitials.clear();
    scene.buttons->PauseBtnPressed();
    // A pause slows time almost to a stop but not to 0, unlike the refill offer.
    EXPECT_FLOAT_EQ(Time::scale(), 0.0001f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(shown(bus().vehicelAudioOff));
    EXPECT_TRUE(shown(ui().levelPausePanel));
    EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
    EXPECT_TRUE(shown(ui().sideBanner));
    EXPECT_FALSE(shown(ui().TopBanner));
    EXPECT_EQ(ads->interstitials, std::vector<int>{0});

    scene.buttons->ResumeBtnPressed();
    EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
    // A stored 0 means the sound is on. With 1 the engine stays silent after resuming, although
    // the listener's volume returns to 1 either way.
    EXPECT_EQ(shown(bus().vehicelAudioOff), sound == 0);
    EXPECT_FALSE(shown(ui().levelPausePanel));
    EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
    EXPECT_FALSE(shown(ui().sideBanner));
    EXPECT_TRUE(shown(ui().TopBanner));
  }
}

TEST_F(GameButtonControllerTest, HomeAndRestartLoadTheirScenes) {
  Time::setScale(0.0001f);
  scene.buttons->RestartBtnPressed();
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  step();
  EXPECT_EQ(loadedScene(), "GamePlay 2");
  platform::AudioListener::setVolume(0.0f);
  ads->interstitials.clear();
  scene.buttons->HomeBtnPressed();
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 1.0f);
  EXPECT_EQ(ads->interstitials, std::vector<int>{4});
  step();
  EXPECT_EQ(loadedScene(), "MainMenu");
}

TEST_F(GameButtonControllerTest, ObjectiveIsTypedThenThePanelCloses) {
  const std::string objective = "Hi, Soldier Go toward Bus passengers are ready for travel.";
  EXPECT_EQ(ui().objectiveText->text, "H");
  EXPECT_TRUE(ui().typingSound->isPlaying());
  // Starts at 1 because the frame run in SetUp has already typed the first letter.
  int frames = 1;
  // The limit of 600 frames, ten seconds, ends the loop if the panel never closes.
  while (shown(ui().objectivePanel) && frames < 600) {
    step();
    ++frames;
    // Searching backwards from position 0 can only match at the very start, so this holds when the
    // typed text is a prefix of the objective.
    ASSERT_EQ(objective.rfind(ui().objectiveText->text, 0), 0u) << "typed in order";
  }
  EXPECT_EQ(ui().objectiveText->text, objective);
  EXPECT_FALSE(ui().typingSound->isPlaying());
  // 58 characters 0.08 s apart, then 0.03 s.
  EXPECT_GT(frames * kFrame, 4.6f);
  // The exact sum is 58 * 0.08 + 0.03 = 4.67 s. The upper limit also allows for each wait being
  // rounded up to 5 whole frames, which gives about 4.87 s.
  EXPECT_LT(frames * kFrame, 5.0f);
}

// Less motion: the same text at half the speed, so the panel stays twice as long.
TEST_F(GameButtonControllerTest, LessMotionTypesTheObjectiveHalfAsFast) {
  platform::Application::setHeadless(true);
  platform::PlayerOptions options;
  options.reduceMotion = true;
  platform::PlayerOptions::save(options);
  // Loads again after saving, because the objective of the scene from SetUp began typing before
  // the option was set.
  loadGameplay();
  step();
  int frames = 1;
  while (shown(ui().objectivePanel) && frames < 1200) {
    step();
    ++frames;
  }
  EXPECT_EQ(ui().objectiveText->text, "Hi, Soldier Go toward Bus passengers are ready for travel.");
  // 58 characters 0.16 s apart, then 0.03 s.
  EXPECT_GT(frames * kFrame, 9.2f);
  // The exact sum is 9.31 s; with each wait rounded up to 10 frames it is about 9.7 s.
  EXPECT_LT(frames * kFrame, 9.8f);
  // The option and the headless switch do not belong to the scene, so the test puts them back
  // itself.
  platform::PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

TEST_F(GameButtonControllerTest, ObjectiveOkStartsDriving) {
  struct Case {
    int sound;
    int music;
  };
  // For both settings 0 means on, so the first case expects engine and music, the second neither.
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    PlayerPrefsHandler::SoundOnOff(c.sound);
    PlayerPrefsHandler::MusicOnOff(c.music);
    bus().vehicelAudioOff->setActive(false);
    bus().parkingState = true;  // closed late, once driving
    ui().musicContainer->setActive(false);
    scene.buttons->OKBtnOPPressed();
    EXPECT_FALSE(shown(ui().objectivePanel));
    EXPECT_EQ(shown(bus().vehicelAudioOff), c.sound == 0);
    EXPECT_EQ(shown(ui().musicContainer), c.music == 0);
    EXPECT_TRUE(shown(ui().gamePlayControlsPanel));
  }
}

// The soldier on foot has nothing to drive: neither the objective's OK nor
// resuming a pause brings up the dashboard, the bay readout or the engine.
TEST_F(GameButtonControllerTest, OnFootNoButtonBringsUpTheDrivingControls) {
  ASSERT_FALSE(bus().parkingState);
  PlayerPrefsHandler::SoundOnOff(0);
  scene.buttons->OKBtnOPPressed();
  EXPECT_FALSE(shown(ui().objectivePanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_FALSE(shown(bus().vehicelAudioOff));
  scene.buttons->PauseBtnPressed();
  scene.buttons->ResumeBtnPressed();
  EXPECT_FALSE(shown(ui().levelPausePanel));
  EXPECT_FALSE(shown(ui().gamePlayControlsPanel));
  EXPECT_FALSE(shown(bus().vehicelAudioOff));
}

TEST_F(GameButtonControllerTest, RatingPromptButtons) {
  std::vector<std::string> opened;
  // Collects the addresses instead of opening them. The lambda refers to a local vector, so the
  // opener has to be removed before the test returns.
  platform::Application::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
  ui().rateUsPanel->setActive(true);
  scene.buttons->RateNow();
  EXPECT_EQ(PreferenceStore::getInt("rateus"), 1);
  EXPECT_EQ(opened, std::vector<std::string>{platform::Settings::get().storePage});
  // Rating leaves the prompt open; it is Later that closes it and brings up the level complete
  // panel.
  EXPECT_TRUE(shown(ui().rateUsPanel));
  scene.buttons->Later();
  EXPECT_FALSE(shown(ui().rateUsPanel));
  EXPECT_TRUE(shown(ui().levelCompletePanel));
  platform::Application::setUrlOpener({});
}

TEST_F(GameButtonControllerTest, HornPlaysWhileHeldAndPassengerListOkCloses) {
  // A release without a press must not start the horn.
  scene.buttons->HornBtn(false);
  EXPECT_FALSE(sounds().hornClickSound->isPlaying());
  scene.buttons->HornBtn(true);
  EXPECT_TRUE(sounds().hornClickSound->isPlaying());
  scene.buttons->HornBtn(false);
  EXPECT_FALSE(sounds().hornClickSound->isPlaying());

  ui().passangerList->setActive(true);
  ui().okBtn->setActive(true);
  scene.buttons->OkBtnonPassangerList();
  EXPECT_FALSE(shown(ui().passangerList));
  EXPECT_FALSE(shown(ui().okBtn));
}
