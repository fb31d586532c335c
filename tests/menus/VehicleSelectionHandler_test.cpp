/*
 * Checks the vehicle showroom: browsing buses, buying them with coins, earning coins from videos
 * and storing the choice. The fixture wires a handler with three buses on a closed panel, and a
 * test sets its preferences, calls open and then presses buttons by calling the handler's methods.
 * Results are read from the scene objects, the stored preferences, and the fake ads and sounds of
 * the menu fixture. Ownership lives in the preferences under UnlockSingleVehicle plus the bus
 * number, and bus 0 needs no such entry.
 */
#include "menus/VehicleSelectionHandler.h"

#include "gameplay/PlayerPrefsHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuFixture.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/ui/Button.h"

using platform::PreferenceStore;

namespace {

class ShowroomTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    auto& menuObject = object("MainMenuHandler");
    menu = &menuObject.add<MainMenuHandler>();
    menu->sideBanner = &object("sideBanner");
    menu->TopBanner = &object("TopBanner");

    panel = &object("vehicleSelectionPanel");
    // Stays closed during wiring, so the handler does not open with null pointers and a test can
    // still store preferences first.
    panel->setActive(false);
    vs = &panel->add<VehicleSelectionHandler>();
    for (int i = 0; i < 3; ++i) {
      auto& bus = object("Vehicle" + std::to_string(i), panel);
      // Bus 0 starts as the one on show.
      bus.setActive(i == 0);
      vs->vehiclesArray.push_back(&bus);
    }
    vs->nextVehicleBtn = &button("NextVehicleBtn");
    vs->prevVehicleBtn = &button("PreviousVehicleBtn");
    vs->buyBtn = &button("BuySingleVehicleBtn");
    vs->playBtn = &button("SelectedVehicle");
    vs->unlockVehicleDialog = &object("unlockVehicleDialog", panel);
    vs->unlockVehicleDialog->setActive(false);
    vs->vehicleObjectP = &object("vehicleObjectP", panel);
    vs->conectionError = &object("conectionError", panel);
    vs->conectionError->setActive(false);
    vs->coinsTxt = &object("coinsTxt", panel).add<platform::Text>();
    vs->vehiclePriceTxt = &object("vehiclePriceTxt", panel).add<platform::Text>();
    // Prices and the rating lists below share the index of vehiclesArray, so a fourth bus would
    // need an entry in every one of them.
    vs->vehiclesPrice = {0, 1000, 2500};
    vs->lockImg = &object("lockImg", panel).add<platform::Image>();
    // Holds the addresses of the handler's own image fields, so the loop can fill them in.
    platform::Image** bars[] = {&vs->speedImg, &vs->accelerationImg, &vs->brakingImg, &vs->handlingImg, &vs->gripImg};
    for (auto* bar : bars) *bar = &object("bar", panel).add<platform::Image>();
    vs->speedValue = {0.1f, 0.5f, 0.9f};
    vs->accelerationValue = {0.2f, 0.6f, 0.8f};
    vs->brakingValue = {0.3f, 0.4f, 0.7f};
    vs->handlingValue = {0.4f, 0.3f, 0.6f};
    vs->gripValue = {0.5f, 0.2f, 0.5f};
    vs->particlesEffect = &object("particlesEffect", panel);
    vs->particlesEffect->setActive(false);
    vs->Smokeparticle = &object("Smokeparticle", panel);
    smoke = &vs->Smokeparticle->add<platform::ParticleSystem>();
    smoke->looping = false;
    frames(1);  // the menu registers itself
  }

  platform::SceneObject& button(const std::string& name) {
    auto& o = object(name, panel);
    o.add<platform::Button>();
    return o;
  }

  void open() {
    panel->setActive(true);
    frames(1);
  }

  // Reads and then stops the smoke, so the next call reports a new puff and not the tail of the
  // last one.
  bool smokePuffed() {
    const bool playing = smoke->isPlaying();
    smoke->stop();
    return playing;
  }

  MainMenuHandler* menu = nullptr;
  platform::SceneObject* panel = nullptr;
  VehicleSelectionHandler* vs = nullptr;
  platform::ParticleSystem* smoke = nullptr;
};

TEST_F(ShowroomTest, PurchaseDisplayFollowsOwnership) {
  // Stored before open, so bus 2 is already owned when the panel first appears.
  PreferenceStore::setInt("UnlockSingleVehicle2", 1);
  open();
  struct Case {
    int bus;
    bool owned;
    std::string price;
  };
  // Bus 1 comes back after the owned bus 2, so price, buttons and lock have to switch in both
  // directions. An owned bus shows " 0 " with its spaces.
  for (const Case& c : {Case{1, false, "1000"}, Case{2, true, " 0 "}, Case{1, false, "1000"}}) {
    vs->SelectedBuses(c.bus);
    EXPECT_EQ(vs->vehicleNumber, c.bus);
    EXPECT_EQ(vs->currentVehicle, c.bus);
    EXPECT_TRUE(vs->vehiclesArray[static_cast<std::size_t>(c.bus)]->activeSelf());
    EXPECT_EQ(vs->vehiclePriceTxt->text, c.price) << c.bus;
    EXPECT_EQ(vs->buyBtn->activeSelf(), !c.owned) << c.bus;
    EXPECT_EQ(vs->playBtn->activeSelf(), c.owned) << c.bus;
    EXPECT_EQ(vs->lockImg->enabled(), !c.owned) << c.bus;
    EXPECT_FLOAT_EQ(vs->speedImg->fillAmount(), vs->speedValue[static_cast<std::size_t>(c.bus)]);
    EXPECT_FLOAT_EQ(vs->gripImg->fillAmount(), vs->gripValue[static_cast<std::size_t>(c.bus)]);
  }
  // Counts the visible buses, as the loop above checks just the selected one and would miss an old
  // bus left on.
  int shown = 0;
  for (auto* bus : vs->vehiclesArray) shown += bus->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(ShowroomTest, BusZeroIsShownAsOwnedEveryFrame) {
  open();
  // Puts the display into a wrong state on purpose. One frame must repair the buttons and the lock
  // for bus 0 but leave the price text alone.
  vs->vehiclePriceTxt->text = "untouched";
  vs->buyBtn->setActive(true);
  vs->playBtn->setActive(false);
  vs->lockImg->setEnabled(true);
  frames(1);
  EXPECT_TRUE(vs->playBtn->activeSelf());
  EXPECT_FALSE(vs->buyBtn->activeSelf());
  EXPECT_FALSE(vs->lockImg->enabled());
  EXPECT_EQ(vs->vehiclePriceTxt->text, "untouched");
  EXPECT_FALSE(vs->prevVehicleBtn->get<platform::Button>()->interactable);
  EXPECT_TRUE(vs->nextVehicleBtn->get<platform::Button>()->interactable);

  // Bus 2 is the last of three, so the arrows swap roles: next is disabled and previous works.
  vs->SelectedBuses(2);
  frames(1);
  EXPECT_TRUE(vs->prevVehicleBtn->get<platform::Button>()->interactable);
  EXPECT_FALSE(vs->nextVehicleBtn->get<platform::Button>()->interactable);
}

TEST_F(ShowroomTest, EndsOnlyPuffSmoke) {
  open();
  played(sounds->btnClickSound);
  // Already at bus 0: the press puffs smoke but makes no click and does not move or wrap round to
  // the last bus.
  vs->PreviousVehicleBtn();
  EXPECT_TRUE(smokePuffed());
  EXPECT_FALSE(played(sounds->btnClickSound));
  EXPECT_EQ(vs->vehicleNumber, 0);

  vs->NextVehicleBtn();
  EXPECT_TRUE(smokePuffed());
  EXPECT_TRUE(played(sounds->btnClickSound));
  EXPECT_EQ(vs->vehicleNumber, 1);
  vs->NextVehicleBtn();
  // Clears the click of the step to bus 2, so the check below concerns the press at the end of the
  // list.
  played(sounds->btnClickSound);
  vs->NextVehicleBtn();  // already the last bus
  EXPECT_TRUE(smokePuffed());
  EXPECT_FALSE(played(sounds->btnClickSound));
  EXPECT_EQ(vs->vehicleNumber, 2);
  EXPECT_TRUE(vs->vehiclesArray[2]->activeSelf());
  EXPECT_FALSE(vs->vehiclesArray[1]->activeSelf());
}

TEST_F(ShowroomTest, ExactBalanceBuysOneCoinShortOpensTheDialog) {
  open();
  vs->SelectedBuses(1);
  // One coin short of the price of 1000. The purchase must leave both the coins and the unlock
  // entry untouched.
  PlayerPrefsHandler::CoinsEarned(999);
  vs->BuySingleVehicleBtn();
  EXPECT_TRUE(vs->unlockVehicleDialog->activeSelf());
  // While the dialog is open, the side banner replaces the top one and the ad moves to
  // topLeftRect. OKUnlockDialogBtn brings the top banner back.
  EXPECT_TRUE(menu->sideBanner->activeSelf());
  EXPECT_FALSE(menu->TopBanner->activeSelf());
  EXPECT_EQ(ads->banners.back(), platform::BannerPosition::topLeftRect);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 999);
  EXPECT_FALSE(PreferenceStore::hasKey("UnlockSingleVehicle1"));

  vs->OKUnlockDialogBtn();
  EXPECT_FALSE(vs->unlockVehicleDialog->activeSelf());
  EXPECT_TRUE(menu->TopBanner->activeSelf());
  EXPECT_EQ(ads->banners.back(), platform::BannerPosition::TopRight);

  // Passing a value replaces the balance and does not add to it: 1000 minus the price leaves 0,
  // where a sum with the earlier 999 would leave 999.
  PlayerPrefsHandler::CoinsEarned(1000);
  played(sounds->unlockTruckSound);
  vs->BuySingleVehicleBtn();
  EXPECT_TRUE(played(sounds->unlockTruckSound));
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 0);
  EXPECT_EQ(vs->coinsTxt->text, "0");
  EXPECT_EQ(vs->vehiclePriceTxt->text, " 0 ");
  EXPECT_TRUE(vs->playBtn->activeSelf());
  EXPECT_FALSE(vs->buyBtn->activeSelf());
  EXPECT_FALSE(vs->lockImg->enabled());
  EXPECT_EQ(PreferenceStore::getInt("UnlockSingleVehicle1"), 1);
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 0) << "buying does not choose";
  EXPECT_TRUE(vs->particlesEffect->activeSelf());
  // The unlock effect turns itself off again within these 75 frames.
  frames(75);
  EXPECT_FALSE(vs->particlesEffect->activeSelf());

  // Leaving the bus and returning shows that ownership is read back from the store and was not
  // just painted by the purchase.
  vs->NextVehicleBtn();
  vs->PreviousVehicleBtn();
  EXPECT_EQ(vs->vehiclePriceTxt->text, " 0 ");
  EXPECT_TRUE(vs->playBtn->activeSelf());
}

// Bus 2 is owned and bus 1 is not, so a reopened panel that looked at the wrong bus would show the
// play button here.
TEST_F(ShowroomTest, ReopeningKeepsTheDisplayOfABusNotOwned) {
  PreferenceStore::setInt("UnlockSingleVehicle2", 1);
  open();
  vs->SelectedBuses(1);
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(vs->vehicleNumber, 1);
  EXPECT_EQ(vs->vehiclePriceTxt->text, "1000");
  EXPECT_TRUE(vs->buyBtn->activeSelf());
  EXPECT_TRUE(vs->lockImg->enabled());
}

TEST_F(ShowroomTest, EachCompletedVideoPaysFiveHundred) {
  open();
  vs->WatchVideoFunc();
  // True reports a video watched to the end. Two of them pay 500 each, and the one closed early
  // with false pays nothing.
  ads->closeVideo(true);
  vs->WatchVideoFunc();
  ads->closeVideo(true);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 1000);
  EXPECT_EQ(vs->coinsTxt->text, "1000");
  vs->WatchVideoFunc();
  ads->closeVideo(false);
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 1000);
}

TEST_F(ShowroomTest, NoVideoShowsTheConnectionErrorForOneSecond) {
  open();
  ads->available = false;
  vs->WatchVideoFunc();
  EXPECT_EQ(ads->rewardedShown, 0);
  EXPECT_TRUE(vs->conectionError->activeSelf());
  // Frames 55 and 65 bracket the one second: the message must last to the first and be gone by the
  // second, with no exact frame fixed.
  frames(55);
  EXPECT_TRUE(vs->conectionError->activeSelf());
  frames(10);
  EXPECT_FALSE(vs->conectionError->activeSelf());
  EXPECT_EQ(PlayerPrefsHandler::CoinsEarned(), 0);
}

TEST_F(ShowroomTest, PlayStoresTheBusOnShow) {
  open();
  vs->SelectedBuses(2);
  // Browsing does not store the choice; this call does.
  vs->SelectedVehicle();
  EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), 2);
  // Pressing hides vehicleObjectP and releasing shows it again.
  vs->PointerDownClick();
  EXPECT_FALSE(vs->vehicleObjectP->activeSelf());
  vs->PointerUpClick();
  EXPECT_TRUE(vs->vehicleObjectP->activeSelf());
}

}  // namespace
