/*
 * Puts house adverts on screen: a corner banner that is built once and then reused, and
 * full-screen cards opened through AdOverlay. Until initialize has run, requests to show anything
 * are ignored. In flaky mode readiness is a random draw, so a request may also come to nothing. A
 * card is picked by number, and that one number selects its title, its line and its picture. The
 * answer of a rewarded video's availability check is kept in rewardedReady_ for the show call that
 * follows.
 */
#include "platform/ads/LocalAdService.h"
#include "platform/ui/Catalogue.h"

#include "platform/ads/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
// One below the overlay's layer, so that a full-screen advert sorts above the banner.
constexpr int kBannerLayer = AdOverlay::kLayer - 1;

SceneObject& makeBanner() {
  Scene& persistent = Engine::get().persistentScene();
  SceneObject& root = persistent.create("AdBanner");
  auto& image = root.add<Image>();
  image.color = {0.96f, 0.93f, 0.80f, 1.0f};
  image.blocksPointer = true;
  image.sortOrder = kBannerLayer;
  auto& picture = persistent.create("AdBannerPicture", &root).add<Image>();
  picture.sortOrder = kBannerLayer;
  auto& text = persistent.create("AdBannerText", &root).add<Text>();
  text.stretch();
  text.fontSize = 20.0f;
  text.color = {0.2f, 0.2f, 0.2f, 1.0f};
  text.outline = false;
  return root;
}
}  // namespace

const std::vector<std::string>& LocalAdService::advertisers() {
  static const std::vector<std::string> names = {"House",  "Meadow", "Harbour",  "Summit",
                                                 "Beacon", "Falcon", "Sandstone"};
  return names;
}

const std::vector<std::string>& LocalAdService::houseGames() {
  static const std::vector<std::string> games = {"Desert Convoy", "Harbour Tug Master", "Mountain Rescue Heli",
                                                 "Cargo Train Pilot"};
  return games;
}

void LocalAdService::initialize() { initialized_ = true; }

// In flaky mode each call draws afresh, 0 or 1 with 1 meaning ready, so two calls in a row can
// disagree; a caller that needs a steady answer has to keep it.
bool LocalAdService::ready() {
  if (!initialized_) return false;
  return mode_ == Mode::All || Random::range(0, 2) == 1;
}

// The lines stand in the order of houseGames, so a game added there needs its line at the same
// place here; at() throws for a number that has none.
std::string LocalAdService::aboutHouseGame(int game) {
  static const std::vector<const char*> lines = {trMark("Advert for our game: lead a supply convoy across the dunes"),
                                                 trMark(
                                                     "Advert for our game: berth container ships with a harbour tug"),
                                                 trMark("Advert for our game: fly rescue missions in the mountains"),
                                                 trMark("Advert for our game: drive freight trains through the hills")};
  return tr(lines.at(static_cast<std::size_t>(game)));
}

int LocalAdService::houseCard() { return Random::range(0, static_cast<int>(houseGames().size())); }

// Null when fewer pictures were set than there are games: with two set, games 2 and 3 have none.
std::shared_ptr<const Sprite> LocalAdService::pictureOf(int game) const {
  return game < static_cast<int>(gamePictures_.size()) ? gamePictures_[static_cast<std::size_t>(game)] : nullptr;
}

void LocalAdService::showBanner(BannerPosition position, BannerType) {
  if (!initialized_) return;
  if (!banner_) banner_ = Ref<SceneObject>(makeBanner());
  auto* image = banner_->get<Image>();
  const bool topRight = position == BannerPosition::TopRight;
  image->setAnchor(topRight ? glm::vec2{1.0f, 0.0f} : glm::vec2{0.0f, 0.0f});
  // With the pivot equal to the anchor and no offset, the banner's own corner lies on the anchored
  // one: (1, 0) for the top right, (0, 0) otherwise.
  image->pivot = image->anchorMin;
  image->size = topRight ? glm::vec2{468.0f, 60.0f} : glm::vec2{300.0f, 250.0f};
  image->offset = glm::vec2{0.0f};
  auto* picture = banner_->child("AdBannerPicture")->get<Image>();
  auto* text = banner_->child("AdBannerText")->get<Text>();
  if (houseAdverts_.empty()) {
    // The banner is reused, so whatever layout an earlier house advert left is undone here:
    // picture hidden, text stretched again.
    picture->object().setActive(false);
    text->stretch();
    text->offset = glm::vec2{0.0f};
    text->text = tr("Ad: {game}", {{"game", houseGames()[static_cast<std::size_t>(houseCard())]}});
  } else {
    // The picture at the left of the strip, or over the line in the box.
    const HouseAdvert& advert =
        houseAdverts_[static_cast<std::size_t>(Random::range(0, static_cast<int>(houseAdverts_.size())))];
    picture->object().setActive(true);
    picture->sprite = topRight ? advert.strip : advert.box;
    picture->setAnchor({0.0f, 0.0f});
    picture->pivot = {0.0f, 0.0f};
    picture->offset = {4.0f, 4.0f};
    // In the strip the picture ends at 4 + 156 = 160 and the text runs from 166 to 462 of 468; in
    // the box the picture ends at 4 + 180 = 184 and the text runs from 188 to 246 of 250.
    picture->size = topRight ? glm::vec2{156.0f, 52.0f} : glm::vec2{292.0f, 180.0f};
    text->setAnchor({0.0f, 0.0f});
    text->pivot = {0.0f, 0.0f};
    text->offset = topRight ? glm::vec2{166.0f, 4.0f} : glm::vec2{6.0f, 188.0f};
    text->size = topRight ? glm::vec2{296.0f, 52.0f} : glm::vec2{288.0f, 58.0f};
    text->text = advert.line;
  }
  banner_->setActive(true);
}

void LocalAdService::hideBanner() {
  if (banner_) banner_->setActive(false);
}

void LocalAdService::showInterstitial(int advertiser) {
  if (AdOverlay::current()) return;
  const auto& names = advertisers();
  std::string from;
  // The one asked for when it has an advert ready, else any that has.
  if (advertiser >= 0 && advertiser < static_cast<int>(names.size()) && ready()) {
    from = names[static_cast<std::size_t>(advertiser)];
  } else {
    // Each name gets a draw of its own, so in flaky mode an advertiser just found not ready has a
    // second chance here.
    for (const auto& name : names) {
      if (ready()) {
        from = name;
        break;
      }
    }
  }
  if (from.empty()) return;
  const int game = houseCard();
  AdOverlay::open(AdOverlay::Kind::Interstitial, aboutHouseGame(game), houseGames()[static_cast<std::size_t>(game)],
                  nullptr, pictureOf(game));
}

bool LocalAdService::isRewardVideoAvailable() {
  rewardedReady_ = ready();
  return rewardedReady_;
}

void LocalAdService::showRewardedVideo(RewardCallback callback) {
  // In flaky mode a show without a successful check before it does nothing, and the callback is
  // not called; the other mode needs only initialize.
  const bool loaded = mode_ == Mode::All ? initialized_ : rewardedReady_;
  if (!loaded || AdOverlay::current()) return;
  rewardedReady_ = false;  // one video per availability check
  const std::string advertiser = advertisers().front();
  const int game = houseCard();
  AdOverlay::open(
      AdOverlay::Kind::Rewarded, aboutHouseGame(game), houseGames()[static_cast<std::size_t>(game)],
      [callback = std::move(callback), advertiser](bool completed) {
        if (callback) callback(completed, advertiser);
      },
      pictureOf(game));
}

}  // namespace platform
