/*
 * Works the settings panel and the mode panel through their own button handlers, then checks both
 * what was stored and which objects are shown. Preferences, the steering mode and the
 * accelerometer flag are static state, so a test writes them before it shows the panel and the
 * fixture puts the steering state back afterwards. The last test uses the plain menu fixture and
 * follows the hand-over from the mode panel to the level panel of the main menu.
 */
#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuFixture.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/SettingPanel.h"
#include "platform/core/Input.h"
#include "platform/input/SteeringMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

class SettingPanelTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    panelObject = &object("settingPanel");
    // The object stays inactive while the fields below are filled in, so a test that activates it
    // opens a panel that is already fully wired.
    panelObject->setActive(false);
    panel = &panelObject->add<SettingPanel>();
    panel->musicOff = &object("MusicOffBtn").add<platform::Image>();
    panel->musicOn = &object("MusicOnBtn").add<platform::Image>();
    panel->soundOff = &object("SoundOffBtn").add<platform::Image>();
    panel->soundOn = &object("SoundOnBtn").add<platform::Image>();
    panel->musicContainerMM = &object("musicContainerMM");
    panel->tiltChoice = &object("SetMobileController:1").add<platform::Button>();
    panel->noTiltNote = &object("NoTiltNote");
  }
  void TearDown() override {
    // Sensor and mode outlive the fixture. Left as a test set them, they would unlock tilt or
    // change the starting mode for the next one.
    platform::Input::setAccelerometer(false);
    platform::SteeringMode::set(platform::SteeringMode::kButtons);
    MenuTest::TearDown();
  }

  platform::SceneObject* panelObject = nullptr;
  SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, OpeningFollowsTheStoredSettings) {
  struct Case {
    int music, sound;
    bool musicShown, soundShown;
  };
  // A stored 0 means on and 1 means off. The mixed row {1, 0} has music off and sound on, so it
  // fails if the two settings are swapped or tied together.
  for (const Case& c : {Case{0, 0, true, true}, Case{1, 1, false, false}, Case{1, 0, false, true}}) {
    // Hiding first makes the later activation a real change from hidden to shown in each row, with
    // the new preferences already written.
    panelObject->setActive(false);
    PlayerPrefsHandler::MusicOnOff(c.music);
    PlayerPrefsHandler::SoundOnOff(c.sound);
    panelObject->setActive(true);
    EXPECT_EQ(panel->musicContainerMM->activeSelf(), c.musicShown);
    // The "off" image is the one visible while music is on, as it offers the way to switch it off.
    EXPECT_EQ(panel->musicOff->object().activeSelf(), c.musicShown);
    EXPECT_EQ(panel->soundOff->object().activeSelf(), c.soundShown);
  }
}

TEST_F(SettingPanelTest, SwitchesStoreAndShowAtOnce) {
  panelObject->setActive(true);
  // The handler stores 1, hides the container and brings up the opposite image in the same call;
  // no frame is run in between.
  panel->MusicOffBtn();
  EXPECT_EQ(PlayerPrefsHandler::MusicOnOff(), 1);
  EXPECT_FALSE(panel->musicContainerMM->activeSelf());
  EXPECT_TRUE(panel->musicOn->object().activeSelf());
  panel->MusicOnBtn();
  EXPECT_EQ(PlayerPrefsHandler::MusicOnOff(), 0);
  EXPECT_TRUE(panel->musicContainerMM->activeSelf());
  EXPECT_FALSE(panel->musicOn->object().activeSelf());
  panel->SoundOffBtn();
  EXPECT_EQ(PlayerPrefsHandler::SoundOnOff(), 1);
  EXPECT_FALSE(panel->soundOff->object().activeSelf());
  EXPECT_TRUE(panel->soundOn->object().activeSelf());
  panel->SoundOnBtn();
  EXPECT_EQ(PlayerPrefsHandler::SoundOnOff(), 0);
}

TEST_F(SettingPanelTest, SteeringChoiceOutsideTheFourChangesNothing) {
  // Mode 2 lies inside the range, so a clamped value would show as well as an accepted one: -1
  // would become 0, and 4 or 99 would become 3.
  panel->SetMobileController(2);
  EXPECT_EQ(platform::SteeringMode::current(), 2);
  for (int bad : {-1, 4, 99}) {
    panel->SetMobileController(bad);
    EXPECT_EQ(platform::SteeringMode::current(), 2) << bad;
  }
  panel->SetMobileController(0);
  EXPECT_EQ(platform::SteeringMode::current(), 0);
  // Choosing a mode leaves no "SteeringMode" key in the preference store.
  EXPECT_FALSE(platform::PreferenceStore::hasKey("SteeringMode"));
}

// Tilt steers by an accelerometer only: without one it is locked, says why,
// and choosing it keeps the mode in force.
TEST_F(SettingPanelTest, TiltIsOfferedOnlyWithAnAccelerometer) {
  for (const bool sensor : {false, true}) {
    // Starting from the wheel makes the two outcomes differ: a refused tilt leaves kWheel, an
    // accepted one gives kTilt.
    platform::SteeringMode::set(platform::SteeringMode::kWheel);
    platform::Input::setAccelerometer(sensor);
    panelObject->setActive(true);
    EXPECT_EQ(panel->tiltChoice->interactable, sensor) << sensor;
    EXPECT_EQ(panel->noTiltNote->activeSelf(), !sensor) << sensor;
    panel->SetMobileController(platform::SteeringMode::kTilt);
    EXPECT_EQ(platform::SteeringMode::current(),
              sensor ? platform::SteeringMode::kTilt : platform::SteeringMode::kWheel)
        << sensor;
    // Closed again so that the second pass opens the panel anew, this time with the sensor
    // present.
    panelObject->setActive(false);
  }
}

// The panel is not reopened here: one frame after the sensor changes, the button and the note must
// have followed, in both directions.
TEST_F(SettingPanelTest, APadWithAnAccelerometerPluggedInWhileShownUnlocksTilt) {
  panelObject->setActive(true);
  frames(1);
  EXPECT_FALSE(panel->tiltChoice->interactable);
  platform::Input::setAccelerometer(true);
  frames(1);
  EXPECT_TRUE(panel->tiltChoice->interactable);
  EXPECT_FALSE(panel->noTiltNote->activeSelf());
  platform::Input::setAccelerometer(false);
  frames(1);
  EXPECT_FALSE(panel->tiltChoice->interactable);
  EXPECT_TRUE(panel->noTiltNote->activeSelf());
}

TEST_F(MenuTest, ModeChoiceMovesTheHighlight) {
  auto& mode = object("modeSelectionPanel").add<ModeSelectionHandler>();
  mode.playBtn = &object("PlayBtn");
  mode.playBtn->setActive(false);
  mode.cityOutline = &object("cityOutline").add<platform::Image>();
  mode.offroadOutline = &object("offroadOutline").add<platform::Image>();
  mode.cityOutline->object().setActive(false);
  mode.offroadOutline->object().setActive(false);
  struct Case {
    int mode;
    bool city, offroad, click;
  };
  // The rows build on each other. Choosing 1 twice still clicks, while 7 is stored as given but
  // makes no sound and leaves the offroad outline from the row before.
  for (const Case& c : {Case{0, true, false, true}, Case{1, false, true, true}, Case{1, false, true, true},
                        Case{7, false, true, false}}) {
    // The result is dropped on purpose: the call uses up an earlier click, so the check at the end
    // of the row hears this choice only.
    played(sounds->btnClickSound);
    mode.SelectedMode(c.mode);
    EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), c.mode);
    EXPECT_TRUE(mode.playBtn->activeSelf());
    EXPECT_EQ(mode.cityOutline->object().activeSelf(), c.city) << c.mode;
    EXPECT_EQ(mode.offroadOutline->object().activeSelf(), c.offroad) << c.mode;
    EXPECT_EQ(played(sounds->btnClickSound), c.click) << c.mode;
  }

  auto& menu = object("MainMenuHandler").add<MainMenuHandler>();
  menu.levelSelectionPanel = &object("levelSelectionPanel");
  menu.levelSelectionPanel->setActive(false);
  menu.modeSelectionPanel = &mode.object();
  // The menu gets a frame with its panels wired before PlayBtn needs it; the mode panel is given
  // no pointer to it here.
  frames(1);
  played(sounds->btnClickSound);
  mode.PlayBtn();
  EXPECT_TRUE(menu.levelSelectionPanel->activeSelf());
  EXPECT_FALSE(mode.object().activeSelf());
  EXPECT_FALSE(played(sounds->btnClickSound));
}

}  // namespace
