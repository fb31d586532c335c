#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Sprite.h"

// Changes a picture at random every 2.2 seconds, with no link behind it.
class RandomArrow : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  std::vector<std::shared_ptr<const platform::Sprite>> randomImages;
  platform::SceneObject* randomImage = nullptr;  // carries the image whose sprite changes

  void ChangingImage();

  void onFirstFrame() override;
};
