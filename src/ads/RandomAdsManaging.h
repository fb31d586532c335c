#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Sprite.h"

// A promotion card: shows a random picture of the maker's other games every
// 2.2 seconds; a tap opens the store page of the game on show.
class RandomAdsManaging : public platform::Behaviour {
 public:
  // The scene references it reads, each listed once: the scene check and
  // the tests walk this list.
  platform::SceneReferences references() const;

  std::vector<std::shared_ptr<const platform::Sprite>> promImages;  // picture i belongs to link i
  platform::SceneObject* randomImage = nullptr;                     // the card's button
  int linkNo = 0;

  void ChangingImage();
  void linkButtonClick();

  void onFirstFrame() override;
};
