/*
 * Presses the indicator buttons and checks that the HUD lamps, the ticking sound and the vehicle's
 * indicator state change together. A table covers the switches between off, left, right and
 * hazard. Two more tests go through the vehicle's own buttons and through a disabled vehicle.
 */
#include "gameplay/GameplayFixture.h"

using Indicator = platform::VehicleController::Indicator;

class IndicatorControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
  }
  IndicatorController& lamps() { return *scene.buses[0]->get<IndicatorController>(); }
  // The five HUD lamps in the order left, right, hazard, left arrow, right arrow.
  std::vector<bool> lit() {
    return {shown(ui().leftIndicator), shown(ui().rightIndicator), shown(ui().hazardImg), shown(ui().leftArrowInd),
            shown(ui().rightArrowInd)};
  }
};

// Pressing the active button turns it off, and pressing another one switches straight over. For
// example, hazard followed by Right puts out the hazard lamp and the left arrow, and leaves the
// right lamp, right arrow and ticking on.
TEST_F(IndicatorControllerTest, Table) {
  enum Button { Left, Right, Hazard };
  struct Case {
    Indicator before;
    Button button;
    std::vector<bool> lampsBefore;
    std::vector<bool> lampsAfter;
    bool ticking;
    Indicator after;
  };
  const std::vector<bool> off{false, false, false, false, false};
  const std::vector<bool> left{true, false, false, true, false};
  const std::vector<bool> right{false, true, false, false, true};
  // Hazard lights its own lamp and both arrows, but not the separate left and right lamps.
  const std::vector<bool> hazard{false, false, true, true, true};
  const Case cases[] = {
      {Indicator::Off, Left, off, left, true, Indicator::Left},
      {Indicator::Left, Left, left, off, false, Indicator::Off},
      {Indicator::Left, Right, left, right, true, Indicator::Right},
      {Indicator::Right, Right, right, off, false, Indicator::Off},
      {Indicator::All, Right, hazard, right, true, Indicator::Right},
      {Indicator::Off, Hazard, off, hazard, true, Indicator::All},
      {Indicator::Left, Hazard, left, hazard, true, Indicator::All},
      {Indicator::All, Hazard, hazard, off, false, Indicator::Off},
      {Indicator::Right, Left, right, left, true, Indicator::Left},
  };
  for (const Case& c : cases) {
    // Labels a failure with its row: the last digit is the button, 0 for Left, 1 for Right and 2
    // for Hazard, and the part before it is the starting state.
    SCOPED_TRACE(static_cast<int>(c.before) * 10 + c.button);
    vehicle().setIndicator(c.before);
    // Must be in the same order as lit(), because the rows' lamp lists are used both to set the
    // lamps here and to compare them afterwards.
    platform::Image* images[] = {ui().leftIndicator, ui().rightIndicator, ui().hazardImg, ui().leftArrowInd,
                                 ui().rightArrowInd};
    for (std::size_t i = 0; i < 5; ++i) images[i]->object().setActive(c.lampsBefore[i]);
    // Rows share one scene, so the sound is stopped first; otherwise ticking left by the previous
    // row could carry over into a row that starts from Off.
    sounds().indicatorSound->stop();
    if (c.before != Indicator::Off) sounds().indicatorSound->play();
    switch (c.button) {
      case Left: lamps().LeftIndicatorBtn(); break;
      case Right: lamps().RightIndicatorBtn(); break;
      case Hazard: lamps().HazardBtn(); break;
    }
    EXPECT_EQ(lit(), c.lampsAfter);
    EXPECT_EQ(sounds().indicatorSound->isPlaying(), c.ticking);
    EXPECT_EQ(vehicle().indicator(), c.after);
  }
}

// No call is made to the indicator controller here, so lamps that follow the vehicle's buttons
// show that the two are connected. The steps build on each other: left, then hazard, then right.
TEST_F(IndicatorControllerTest, DashboardButtonsOfTheVehicleGoThroughIt) {
  vehicle().leftIndicatorButton();
  EXPECT_EQ(vehicle().indicator(), Indicator::Left);
  EXPECT_TRUE(shown(ui().leftIndicator));
  vehicle().hazardButton();
  EXPECT_EQ(vehicle().indicator(), Indicator::All);
  EXPECT_TRUE(shown(ui().hazardImg));
  vehicle().rightIndicatorButton();
  EXPECT_EQ(vehicle().indicator(), Indicator::Right);
  EXPECT_FALSE(shown(ui().hazardImg));
}

// The bus object and its controller remain, but with the vehicle component disabled a press must
// change neither state, lamp nor sound.
TEST_F(IndicatorControllerTest, NothingWithoutALivePlayerVehicle) {
  vehicle().setEnabled(false);
  lamps().LeftIndicatorBtn();
  EXPECT_EQ(vehicle().indicator(), Indicator::Off);
  EXPECT_FALSE(shown(ui().leftIndicator));
  EXPECT_FALSE(sounds().indicatorSound->isPlaying());
}
