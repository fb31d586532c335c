#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

// City or off-road, stored at once; then on to the level selection.
class ModeSelectionHandler : public platform::Behaviour {
 public:
  platform::SceneObject* playBtn = nullptr;
  platform::Image* cityOutline = nullptr;
  platform::Image* offroadOutline = nullptr;

  void SelectedMode(int modeNo);
  void PlayBtn();
};
