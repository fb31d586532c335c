#pragma once
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
class Sprite;
class Text;
}  // namespace platform

// What the level selection's cards tell besides the buttons' states: the
// mode on show, and per card the level's name from its file, a picture of
// the level (painted on the worker pool and kept in the cache folder; the
// plain card until it is ready), the best time and the star targets. A
// locked card's advert offer is dimmed while the advert service has no
// video to show (pressing it still does what it always does).
class LevelCards : public platform::Behaviour {
 public:
  struct Card {
    platform::Image* picture = nullptr;  // hidden until painted
    platform::Text* name = nullptr;
    platform::Text* best = nullptr;
    // Beside a star picture each: "under 4:16" for three stars, then for two.
    std::array<platform::Text*, 2> targets{};
    std::vector<platform::Image*> offer;  // the lock's advert badge, dimmed without a video
    std::vector<platform::Text*> offerText;
  };

  platform::Text* modeTxt = nullptr;
  std::vector<Card> cards;  // by level
  using Picture = std::shared_ptr<const platform::Sprite>;
  // Paints (or reads back) the picture of a level file, on a worker; unset:
  // plain cards (a headless run draws nothing).
  std::function<Picture(const std::string& path, int mode)> picture;
  std::function<bool()> videoToShow;

  // "1:22": whole seconds in minutes of 60 s.
  static std::string minutesText(float seconds);
  // The play times that earn three and two stars on a level's clock.
  static std::array<float, 2> targetSeconds(int level);
  static std::string modeTitle(int mode);

  void onEnable() override;
  void update() override;

 private:
  void requestPictures(int mode);
  void showPictures();

  std::array<std::vector<std::future<Picture>>, 2> pending_;
  std::array<std::vector<Picture>, 2> pictures_;
  std::array<std::vector<std::string>, 2> names_;
  int mode_ = 0;
};
