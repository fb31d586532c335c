/*
 * Checks that the caption follows the showroom's vehicleNumber: the matching name is written and
 * the matching button takes the on-show colour while the others take the normal one.
 */
#include "menus/ShowroomCaption.h"

#include <gtest/gtest.h>

#include "menus/VehicleSelectionHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using platform::SceneObject;

// Whichever way a bus comes on show, its name is written and its button lit.
TEST(ShowroomCaption, NamesAndLightsTheBusOnShow) {
  platform::Engine::reset();
  SceneObject& stage = SceneObject::create("showroom");
  // The stage stays inactive and no frames are stepped, so the direct update call below is what
  // drives the caption.
  stage.setActive(false);
  auto& showroom = stage.add<VehicleSelectionHandler>();
  auto& caption = stage.add<ShowroomCaption>();
  caption.showroom = &showroom;
  caption.nameTxt = &SceneObject::create("vehicleNameTxt").add<platform::Text>();
  caption.names = {"Shuttle", "Troop Carrier", "Commander"};
  caption.normalColour = {0.5f, 0.5f, 0.5f, 1.0f};
  caption.onShowColour = {1.0f, 0.8f, 0.2f, 1.0f};
  for (int i = 0; i < 3; ++i) caption.busButtons.push_back(&SceneObject::create("b").add<platform::Button>());
  // Goes up and then back down, so a button lit in one pass has to return to the normal colour in
  // the next.
  for (int onShow : {0, 2, 1}) {
    showroom.vehicleNumber = onShow;
    caption.update();
    EXPECT_EQ(caption.nameTxt->text, caption.names[static_cast<std::size_t>(onShow)]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(caption.busButtons[static_cast<std::size_t>(i)]->color,
                i == onShow ? caption.onShowColour : caption.normalColour)
          << "button " << i << " with bus " << onShow << " on show";
    }
  }
  platform::Engine::reset();
}
