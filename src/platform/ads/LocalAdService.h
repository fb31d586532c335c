#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Sprite;

// The desktop's advertising service: shows its own adverts on screen, so the
// flows around them can be played and scripted. Its adverts are house
// content, the cards of the maker's other games. In "flaky" mode adverts are
// sometimes not ready, the way a real network runs dry.
class LocalAdService : public AdService {
 public:
  enum class Mode { All, Flaky };

  // The service's advertisers, by number (the game asks for 0, 4 and 6).
  static const std::vector<std::string>& advertisers();
  // The maker's other games, shown as house cards.
  static const std::vector<std::string>& houseGames();
  // What a full-screen card of house game `game` says it advertises.
  static std::string aboutHouseGame(int game);

  // A banner of the game's own content: its line, and its picture for the
  // strip (156 x 52) and for the box (292 x 180).
  struct HouseAdvert {
    std::string line;
    std::shared_ptr<const Sprite> strip;
    std::shared_ptr<const Sprite> box;
  };

  explicit LocalAdService(Mode mode) : mode_(mode) {}

  // What the banners show, one drawn at random per banner; without any a
  // banner names one of the house games.
  void setHouseAdverts(std::vector<HouseAdvert> adverts) { houseAdverts_ = std::move(adverts); }
  // Picture i of house game i, for the full-screen cards.
  void setHouseGamePictures(std::vector<std::shared_ptr<const Sprite>> pictures) {
    gamePictures_ = std::move(pictures);
  }

  void initialize() override;
  void showBanner(BannerPosition position, BannerType type) override;
  void hideBanner() override;
  void showInterstitial(int advertiser) override;
  bool isRewardVideoAvailable() override;
  bool mayHaveVideo() const override { return initialized_; }
  void showRewardedVideo(RewardCallback callback) override;

  // The banner on screen, if any ("AdBanner").
  SceneObject* banner() const { return banner_.get(); }

 private:
  bool ready();
  int houseCard();  // a house game, by number
  std::shared_ptr<const Sprite> pictureOf(int game) const;

  Mode mode_;
  bool initialized_ = false;
  bool rewardedReady_ = false;  // the answer of the last availability check
  Ref<SceneObject> banner_;
  std::vector<HouseAdvert> houseAdverts_;
  std::vector<std::shared_ptr<const Sprite>> gamePictures_;
};

}  // namespace platform
