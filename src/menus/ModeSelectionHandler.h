#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Image.h"

// City or off-road, stored at once; then on to the level selection.
class ModeSelectionHandler : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  platform::SceneObject* playBtn = nullptr;
  platform::Image* cityOutline = nullptr;
  platform::Image* offroadOutline = nullptr;

  void SelectedMode(int modeNo);
  void PlayBtn();
};
