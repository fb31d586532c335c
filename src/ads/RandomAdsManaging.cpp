/*
 * Swaps a card's picture on a timer and keeps the drawn index in linkNo, so that a tap opens the
 * link at the same index. Until the first swap, after one second, linkNo is 0.
 */
#include "ads/RandomAdsManaging.h"

#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/prefs/Settings.h"
#include "platform/ui/Image.h"

void RandomAdsManaging::onFirstFrame() {
  invokeRepeating([this] { ChangingImage(); }, 1.0f, 2.2f);
}

void RandomAdsManaging::ChangingImage() {
  if (promImages.empty()) return;  // a card without pictures keeps its scene picture
  const int a = platform::Random::range(0, static_cast<int>(promImages.size()));
  if (auto* image = randomImage ? randomImage->get<platform::Image>() : nullptr) {
    image->sprite = promImages[static_cast<std::size_t>(a)];
  }
  linkNo = a;
}

void RandomAdsManaging::linkButtonClick() {
  const auto& links = platform::Settings::get().promotionLinks;
  // Pictures and links are separate lists: with 4 pictures but 3 links, a tap on picture 3 does
  // nothing.
  if (linkNo < 0 || linkNo >= static_cast<int>(links.size())) return;
  platform::Application::openUrl(links[static_cast<std::size_t>(linkNo)]);
}

platform::SceneReferences RandomAdsManaging::references() const {
  return platform::SceneReferences("RandomAdsManaging")
      .add("promImages", promImages, 1)
      .add("randomImage", randomImage);
}
