#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace platform {

class Button;
class Sprite;
class Text;

// A full-screen advert on the top canvas layer, kept across scene loads:
// the card of one advertiser with a close button that appears after a delay,
// or, for a rewarded video, a countdown with a skip button. It counts
// unscaled time, since the game may sit at time scale 0 underneath.
// One full-screen advert at a time; `closed` runs once, when it goes.
class AdOverlay : public Behaviour {
 public:
  enum class Kind { Interstitial, Rewarded };
  using Closed = std::function<void(bool completed)>;

  static constexpr float kCloseDelay = 2.0f;    // seconds before an interstitial can be closed
  static constexpr float kRewardLength = 5.0f;  // seconds a rewarded video plays
  static constexpr int kLayer = 1000;           // canvas sort order, over every HUD

  // `about` is the line under the title saying what is advertised. With a
  // picture, the card shows it under the title.
  static AdOverlay& open(Kind kind, const std::string& about, const std::string& title, Closed closed,
                         std::shared_ptr<const Sprite> picture = nullptr);
  // The advert on screen, if any.
  static AdOverlay* current();

  Kind kind() const { return kind_; }
  // Skip (not completed) or close (completed once a rewarded video has run out).
  void close(bool completed);

  void update() override;

 private:
  void refresh();

  Kind kind_ = Kind::Interstitial;
  Closed closed_;
  float shownFor_ = 0.0f;
  bool closing_ = false;
  Button* closeButton_ = nullptr;
  Button* skipButton_ = nullptr;
  Text* countdown_ = nullptr;
};

}  // namespace platform
