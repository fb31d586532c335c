#include "platform/input/DriveControl.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
// Never freed: controls of an engine torn down at exit may unlisten after
// function statics are gone.
std::vector<DriveControl*>& listening() {
  static auto* controls = new std::vector<DriveControl*>();
  return *controls;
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
