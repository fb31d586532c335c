/*
 * Polls the showroom's vehicle number each frame, so no browsing method has to notify the caption.
 */
#include "menus/ShowroomCaption.h"

#include "menus/VehicleSelectionHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void ShowroomCaption::update() {
  if (!showroom) return;
  const int onShow = showroom->vehicleNumber;
  // A number without a name leaves the previous text standing.
  if (nameTxt && onShow >= 0 && onShow < static_cast<int>(names.size())) {
    nameTxt->text = names[static_cast<std::size_t>(onShow)];
  }
  for (std::size_t i = 0; i < busButtons.size(); ++i) {
    busButtons[i]->color = static_cast<int>(i) == onShow ? onShowColour : normalColour;
  }
}
