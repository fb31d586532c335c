/*
 * Fails the level by three routes, a water trigger, a failure zone and a drained tank, and reads
 * the reason label after each. The failures follow one another in one loaded scene, so each starts
 * from the state the last one left.
 */
#include <functional>

#include "gameplay/GameplayFixture.h"
#include "gameplay/LevelFailed.h"
#include "platform/ui/Text.h"

// Each way of failing writes its own reason into the failed dialog, and a
// failure after another shows the latest.
class FailureReasonTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    loadGameplay();
    step();
    vehicle().setEnabled(false);  // the test decides the tank level
    level().failureReasonTxt = &platform::SceneObject::create("lfReasonTxt").add<platform::Text>();
  }
  const std::string& reason() const { return level().failureReasonTxt->text; }

 public:
  void water() { bus().onTriggerEnter(trigger("lake", "Water")); }
  void zone() {
    auto& failure = trigger("zone", "Untagged").object().add<LevelFailed>();
    failure.onTriggerEnter(*scene.buses[0]->get<platform::Collider>());
  }
  void emptyTank() {
    // Clears the once-only flag that an earlier failure may have set, so that the empty tank can
    // fail as well.
    level().oneTimeFail = false;
    vehicle().fuelTank = 10.0f;
    step();
    // The tank falls from 10 litres to almost nothing; two frames let the gauge take the new level
    // and then be compared.
    vehicle().fuelTank = 0.01f;
    step(2);
  }
};

TEST_F(FailureReasonTest, EachRaiserShowsItsReasonAndTheLatestWins) {
  struct Case {
    const char* name;
    std::function<void(FailureReasonTest&)> fail;
    const char* text;
  };
  const Case cases[] = {
      {"water", &FailureReasonTest::water, "The bus went into the water"},
      {"failure zone", &FailureReasonTest::zone, "The bus hit an obstacle"},
      {"empty tank", &FailureReasonTest::emptyTank, "Out of fuel"},
      {"water again", &FailureReasonTest::water, "The bus went into the water"},
  };
  EXPECT_EQ(reason(), "");
  for (const Case& c : cases) {
    c.fail(*this);
    EXPECT_TRUE(shown(ui().levelFailPanel)) << c.name;
    EXPECT_EQ(reason(), c.text) << c.name;
  }
}
