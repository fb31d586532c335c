/*
 * Puts a randomly drawn sprite on the target's image, first after one second and then on a
 * repeating timer.
 */
#include "ads/RandomArrow.h"

#include "platform/core/Random.h"
#include "platform/ui/Image.h"

void RandomArrow::onFirstFrame() {
  invokeRepeating([this] { ChangingImage(); }, 1.0f, 2.2f);
}

void RandomArrow::ChangingImage() {
  if (randomImages.empty()) return;
  // The index is used unchecked, so this relies on range leaving out its upper bound.
  const int a = platform::Random::range(0, static_cast<int>(randomImages.size()));
  if (auto* image = randomImage ? randomImage->get<platform::Image>() : nullptr) {
    image->sprite = randomImages[static_cast<std::size_t>(a)];
  }
}

platform::SceneReferences RandomArrow::references() const {
  return platform::SceneReferences("RandomArrow").add("randomImages", randomImages, 1).add("randomImage", randomImage);
}
