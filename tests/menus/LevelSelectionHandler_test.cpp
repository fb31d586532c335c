/*
 * Drives the level selection handler on a hand-built panel of three pages with five level buttons
 * each. The fixture fills the handler's lists in step, so one level number indexes them all. A
 * test stores the mode and the unlocked count first, opens the panel, calls the handler's click
 * methods directly, and then reads the widgets and the stored preferences. A visit ends either by
 * closing the panel or through the main menu's back method, and several tests depend on which of
 * the two is used.
 */
#include "menus/LevelSelectionHandler.h"

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuFixture.h"
#include "menus/SceneLoader.h"
#include "platform/ui/Button.h"

using platform::PreferenceStore;

namespace {

// Has to stay equal to the pages times the slots built in SetUp, 3 * 5, because the helpers index
// the handler's lists up to it.
constexpr int kButtons = 15;

class LevelSelectionTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    menu = &object("MainMenuHandler").add<MainMenuHandler>();
    panel = &object("levelSelectionPanel");
    // Closed while the scene is built and through the first frame, so that open() is a real change
    // from inactive to active in every test.
    panel->setActive(false);
    menu->levelSelectionPanel = panel;
    levels = &panel->add<LevelSelectionHandler>();
    for (int page = 0; page < 3; ++page) {
      auto& group = object("LevelGroup" + std::to_string(page), panel);
      group.setActive(page == 0);
      levels->LevelGroup.push_back(&group);
      auto& marker = object("selectedImg" + std::to_string(page), panel);
      marker.setActive(page == 0);
      levels->selectedImg.push_back(&marker);
      for (int slot = 0; slot < 5; ++slot) {
        // Buttons are pushed in this order, so the level is also the index in each list: page 2,
        // slot 3 is level 13.
        const int level = page * 5 + slot;
        auto& b = object("SelectLevel:" + std::to_string(level), &group);
        auto& button = b.add<platform::Button>();
        // Starts out locked, so a button that a test finds open was opened by the handler.
        button.interactable = false;
        levels->levelsArrayBtn.push_back(&b);
        levels->selectedLevelShiny.push_back(&button);
        levels->levelsLockImages.push_back(&object("LockLevelButton:" + std::to_string(level), &b));
        auto& frame = object("outlineImages" + std::to_string(level), &b);
        frame.setActive(false);
        levels->outlineImages.push_back(&frame);
        auto& stars = object("LevelStars", &b);
        for (int k = 0; k < 3; ++k) object("Star" + std::to_string(k), &stars);
        levels->levelStars.push_back(&stars);
        levels->levelRides.push_back(&object("LevelRide", &b).add<platform::Text>());
      }
    }
    levels->playBtn = &object("PlayBtnCLick", panel);
    levels->playBtn->setActive(false);
    levels->leftBtn = &object("PreviousButton", panel);
    levels->rigthBtn = &object("NextButton", panel);
    levels->coinsTxt = &object("coinsTxt", panel).add<platform::Text>();
    frames(1);
  }

  void open() {
    panel->setActive(true);
    frames(1);
  }

  // A level counts as open only if its button reacts and its lock image is gone. One without the
  // other is reported as closed.
  bool isOpen(int level) const {
    return levels->levelsArrayBtn[static_cast<std::size_t>(level)]->get<platform::Button>()->interactable &&
           !levels->levelsLockImages[static_cast<std::size_t>(level)]->activeSelf();
  }

  int openCount() const {
    int count = 0;
    for (int level = 0; level < kButtons; ++level) count += isOpen(level) ? 1 : 0;
    return count;
  }

  // Returns the page whose group is active, or -1 if none is. On the way it checks that each
  // page's marker agrees with its group and that no second page is active. These are EXPECTs, so a
  // mismatch fails the test but still returns a page.
  int pageOnShow() const {
    int shown = -1;
    for (int page = 0; page < 3; ++page) {
      const bool group = levels->LevelGroup[static_cast<std::size_t>(page)]->activeSelf();
      EXPECT_EQ(group, levels->selectedImg[static_cast<std::size_t>(page)]->activeSelf()) << page;
      if (group) {
        EXPECT_EQ(shown, -1) << "two pages on show";
        shown = page;
      }
    }
    return shown;
  }

  int starsShown(int level) const {
    int shown = 0;
    for (const auto* star : levels->levelStars[static_cast<std::size_t>(level)]->transform().children()) {
      shown += star->object().activeSelf() ? 1 : 0;
    }
    return shown;
  }

  MainMenuHandler* menu = nullptr;
  platform::SceneObject* panel = nullptr;
  LevelSelectionHandler* levels = nullptr;
};

// Each card shows the stars its level earned in the mode on show; a level
// never completed since stars were kept shows none.
TEST_F(LevelSelectionTest, CardsShowTheStarsEarnedInTheModeOnShow) {
  // The key holds the mode and then the level, so level 4 has two separate counts here: 2 in mode
  // 0 and 1 in mode 1.
  PreferenceStore::setInt("Stars0_0", 3);
  PreferenceStore::setInt("Stars0_4", 2);
  PreferenceStore::setInt("Stars1_4", 1);
  PlayerPrefsHandler::SelectedMode(0);
  open();
  EXPECT_EQ(starsShown(0), 3);
  EXPECT_EQ(starsShown(4), 2);
  EXPECT_EQ(starsShown(1), 0);
  // The mode changes while the panel is closed. On reopening, level 0 must drop from three stars
  // to none, which shows that nothing is left over from the other mode.
  panel->setActive(false);
  PlayerPrefsHandler::SelectedMode(1);
  open();
  EXPECT_EQ(starsShown(0), 0);
  EXPECT_EQ(starsShown(4), 1);
}

// The best ride score shows on the card of a level that has one.
TEST_F(LevelSelectionTest, CardsShowTheBestRide) {
  PreferenceStore::setInt("Ride0_2", 94);
  // A stored score of 0 is not the same as no score: level 3 reads "Ride 0", while level 1, with
  // nothing stored, stays blank.
  PreferenceStore::setInt("Ride0_3", 0);
  PlayerPrefsHandler::SelectedMode(0);
  open();
  EXPECT_EQ(levels->levelRides[2]->text, "Ride 94");
  EXPECT_EQ(levels->levelRides[3]->text, "Ride 0");
  EXPECT_EQ(levels->levelRides[1]->text, "");
  panel->setActive(false);
  PlayerPrefsHandler::SelectedMode(1);
  open();
  EXPECT_EQ(levels->levelRides[2]->text, "");
}

TEST_F(LevelSelectionTest, OpensTheUnlockedLevelsOfTheMode) {
  struct Case {
    int mode;
    int unlocked;  // stored for that mode; 0 = nothing stored
    int open;
  };
  // The order matters, because the store lasts through the loop: both modes are tried with nothing
  // stored before a count is saved. With nothing stored one level is open, 4 opens four, and 20 is
  // cut to the 15 buttons there are.
  for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{0, 4, 4}, Case{1, 20, kButtons}}) {
    levels->BackBtnClick();
    panel->setActive(false);
    PlayerPrefsHandler::SelectedMode(c.mode);
    // Comes after the mode is selected, since the count is stored for the mode in force.
    if (c.unlocked) PlayerPrefsHandler::UnlockedLevel(c.unlocked);
    // Emptied so that the lines looked for below can come only from this opening.
    log.clear();
    open();
    EXPECT_EQ(openCount(), c.open) << c.mode << " " << c.unlocked;
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(logged("Mode NO:" + std::to_string(c.mode)));
    // The log gives the stored count and not the capped one: 20 in the last case, though 15 levels
    // open.
    EXPECT_TRUE(logged("Unlocked Level:" + std::to_string(c.unlocked ? c.unlocked : 1)));
    EXPECT_TRUE(logged("LevelNO NO:0"));
  }
  EXPECT_EQ(LevelSelectionHandler::instance(), levels);
}

TEST_F(LevelSelectionTest, PageButtonsStopAtTheEnds) {
  open();
  EXPECT_FALSE(levels->leftBtn->activeSelf());
  EXPECT_TRUE(levels->rigthBtn->activeSelf());

  // Called for its side effect: it stops the click source, so the next played() can answer only
  // for the press in between.
  played(sounds->btnClickSound);
  levels->PreviousButton();  // on page 0: only the click
  EXPECT_TRUE(played(sounds->btnClickSound));
  EXPECT_EQ(levels->levelGroupNo, 0);
  EXPECT_EQ(pageOnShow(), 0);

  levels->NextButton();
  levels->NextButton();
  frames(1);
  EXPECT_EQ(levels->levelGroupNo, 2);
  EXPECT_EQ(pageOnShow(), 2);
  EXPECT_TRUE(levels->leftBtn->activeSelf());
  EXPECT_FALSE(levels->rigthBtn->activeSelf());

  played(sounds->btnClickSound);
  levels->NextButton();  // on page 2: only the click
  EXPECT_TRUE(played(sounds->btnClickSound));
  EXPECT_EQ(levels->levelGroupNo, 2);
  EXPECT_EQ(pageOnShow(), 2);

  levels->PreviousButton();
  EXPECT_EQ(pageOnShow(), 1);
}

TEST_F(LevelSelectionTest, EveryVisitStartsOnTheFirstPage) {
  open();
  levels->NextButton();
  levels->NextButton();
  // The panel is closed directly and not through the back button, so the return to page 0 cannot
  // depend on the player leaving that way.
  panel->setActive(false);
  open();
  EXPECT_EQ(levels->levelGroupNo, 0);
  EXPECT_EQ(pageOnShow(), 0);
}

TEST_F(LevelSelectionTest, OneChosenLevelAtATime) {
  // This is a count, not an index: six unlocked levels are 0 to 5, so level 5 is the last one
  // open.
  PlayerPrefsHandler::UnlockedLevel(6);
  open();
  levels->SelectLevel(3);
  // The second choice has to take the outline and the shine away from level 3, which the loop
  // below checks for all the buttons.
  levels->SelectLevel(5);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 5);
  EXPECT_TRUE(levels->playBtn->activeSelf());
  for (int level = 0; level < kButtons; ++level) {
    EXPECT_EQ(levels->outlineImages[static_cast<std::size_t>(level)]->activeSelf(), level == 5) << level;
    EXPECT_EQ(levels->selectedLevelShiny[static_cast<std::size_t>(level)]->shine, level == 5) << level;
  }
}

TEST_F(LevelSelectionTest, VideoOpensALevelForThisVisitOnly) {
  open();
  // Both levels lie past the single one unlocked, and they sit on different pages: 7 on page 1 and
  // 12 on page 2. The lock goes when the video closes as completed.
  for (int level : {7, 12}) {
    levels->LockLevelButton(level);
    ads->closeVideo(true);
    EXPECT_TRUE(isOpen(level));
    EXPECT_TRUE(logged("Closed rewarded from: House -> Completed True"));
  }
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "true");
  // The stored count stays at 1, so the openings by video live only in the panel and end with the
  // visit.
  EXPECT_EQ(PlayerPrefsHandler::UnlockedLevel(), 1);
  levels->SelectLevel(12);

  menu->BackBtnLSP();
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  EXPECT_EQ(openCount(), 0) << "every button locks again, the ones past ten too";
  EXPECT_FALSE(levels->outlineImages[12]->activeSelf());
  EXPECT_FALSE(levels->selectedLevelShiny[12]->shine);
  EXPECT_FALSE(panel->activeSelf());
}

// Play is shown only for a level chosen in this visit: a choice left from an
// earlier visit may be locked in the mode now on show.
TEST_F(LevelSelectionTest, PlayWaitsForAChoiceInEachVisit) {
  PlayerPrefsHandler::UnlockedLevel(6);
  open();
  levels->SelectLevel(5);
  EXPECT_TRUE(levels->playBtn->activeSelf());
  menu->BackBtnLSP();
  EXPECT_FALSE(levels->playBtn->activeSelf());
  // Nothing is stored for mode 1, so only level 0 is open there, while the earlier choice, level
  // 5, was open in mode 0.
  PlayerPrefsHandler::SelectedMode(1);
  open();
  EXPECT_FALSE(isOpen(5));
  EXPECT_FALSE(levels->playBtn->activeSelf()) << "off-road level 5 is locked";

  menu->BackBtnLSP();
  open();
  levels->LockLevelButton(7);
  ads->closeVideo(true);
  levels->SelectLevel(7);
  EXPECT_TRUE(levels->playBtn->activeSelf());
  menu->BackBtnLSP();
  open();
  EXPECT_FALSE(isOpen(7));
  EXPECT_FALSE(levels->playBtn->activeSelf()) << "the video opening ended with the last visit";
}

// The flag tells the gameplay scene that the level played was opened by a
// video: it holds for that level only, and a second video moves it.
TEST_F(LevelSelectionTest, VideoMarkFollowsTheLevelItOpened) {
  PlayerPrefsHandler::UnlockedLevel(5);
  open();
  levels->LockLevelButton(7);
  ads->closeVideo(true);
  // Level 0 is open by progress, so choosing it takes the flag off. Choosing level 7 afterwards
  // puts it back, so the flag follows each choice and not just the video.
  levels->SelectLevel(0);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  levels->SelectLevel(7);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "true");

  levels->LockLevelButton(9);
  ads->closeVideo(true);
  // Level 7 had its own video earlier in this visit, yet it no longer sets the flag, because the
  // mark has moved on to level 9.
  levels->SelectLevel(7);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "false");
  levels->SelectLevel(9);
  EXPECT_EQ(PreferenceStore::getString("UnlockWithVideo"), "true");
}

TEST_F(LevelSelectionTest, UnfinishedOrMissingVideoLeavesTheLock) {
  open();
  levels->LockLevelButton(4);
  ads->closeVideo(false);
  EXPECT_TRUE(logged("Closed rewarded from: House -> Completed False"));
  EXPECT_FALSE(isOpen(4));
  // Compared with "true" and not with "false", because the key may never have been written in this
  // test.
  EXPECT_NE(PreferenceStore::getString("UnlockWithVideo"), "true");

  ads->available = false;
  levels->LockLevelButton(4);
  // The count is still 1 from the first request: with no advert available, the second request
  // shows none.
  EXPECT_EQ(ads->rewardedShown, 1);
}

TEST_F(LevelSelectionTest, PlayShowsTheLoadingScreenThenLoads) {
  auto& screen = object("loadingScreen");
  screen.setActive(false);
  auto& loader = screen.add<SceneLoader>();
  levels->loadingScreen = &screen;
  levels->loadingScene = &loader;
  open();
  // No level has been selected, so this plays the default choice. No frame runs afterwards either:
  // the screen, the advert and the scene name must all be set by the time the call returns.
  levels->PlayBtnCLick();
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_EQ(ads->interstitials, std::vector<int>{0});
  EXPECT_EQ(loader.sceneName, "GamePlay 2");
}

}  // namespace
