#pragma once
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Image.h"

// The loading screen: loads a scene in the background behind a progress bar
// and switches only when the player taps to continue.
class SceneLoader : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  std::shared_ptr<platform::SceneLoad> asyncOperation;
  platform::Image* fillImageBar = nullptr;
  platform::SceneObject* tapToContinueBtn = nullptr;
  std::string sceneName;

  // The caller shows the loading screen first: the sequence runs only while
  // its object is active.
  void LoadScene(std::string sceneName);
  void TabToContinue();

 private:
  platform::Routine loading();
};
