#include "platform/input/DriveControl.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
std::vector<DriveControl*>& listening() {
  static std::vector<DriveControl*> controls;
  return controls;
}
}  // namespace

DriveControl::~DriveControl() { listen(false); }

void DriveControl::addAll(DriveInput& drive) {
  for (const DriveControl* control : listening()) control->addTo(drive);
}

void DriveControl::listen(bool on) {
  auto& controls = listening();
  const auto it = std::find(controls.begin(), controls.end(), this);
  if (on && it == controls.end()) controls.push_back(this);
  if (!on && it != controls.end()) controls.erase(it);
}

}  // namespace platform
