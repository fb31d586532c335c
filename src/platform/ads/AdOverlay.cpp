/*
 * Builds a full-screen advert in the persistent scene and runs it until it closes. open hangs the
 * shade, card and buttons under one root, adds the overlay to that root and records it in shown(),
 * which current() reads. Each frame update adds unscaled time, and refresh works out from the
 * total which button is active. Both buttons end in close, which takes the root down and then
 * reports to the caller.
 */
#include "platform/ads/AdOverlay.h"
#include "platform/ui/Catalogue.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// An empty Ref here means that no advert is on screen.
Ref<AdOverlay>& shown() {
  static Ref<AdOverlay> overlay;
  return overlay;
}

Text& label(SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 offset, float size) {
  auto& t = Engine::get().persistentScene().create(name, &parent).add<Text>();
  t.text = text;
  t.fontSize = size;
  t.offset = offset;
  // The box height follows the font: size 40 gives a box 64 high.
  t.size = {900.0f, size * 1.6f};
  return t;
}

Button& button(SceneObject& parent, const std::string& name, const std::string& caption, glm::vec2 offset) {
  SceneObject& o = Engine::get().persistentScene().create(name, &parent);
  auto& b = o.add<Button>();
  b.color = {0.95f, 0.95f, 0.95f, 1.0f};
  b.cornerRadius = 8.0f;
  b.offset = offset;
  b.size = {180.0f, 56.0f};
  auto& t = Engine::get().persistentScene().create(name + "Label", &o).add<Text>();
  t.text = caption;
  t.fontSize = 24.0f;
  t.color = {0.1f, 0.1f, 0.1f, 1.0f};
  t.outline = false;
  t.stretch();
  return b;
}

}  // namespace

AdOverlay& AdOverlay::open(Kind kind, const std::string& about, const std::string& title, Closed closed,
                           std::shared_ptr<const Sprite> picture) {
  Scene& persistent = Engine::get().persistentScene();
  SceneObject& root = persistent.create("AdOverlay");
  auto& shade = root.add<Image>();
  shade.stretch();
  shade.color = {0.0f, 0.0f, 0.0f, 0.85f};
  shade.blocksPointer = true;
  shade.sortOrder = kLayer;

  SceneObject& cardObject = persistent.create("AdCard", &root);
  auto& card = cardObject.add<Image>();
  card.size = {960.0f, 540.0f};
  card.cornerRadius = 16.0f;
  card.color = kind == Kind::Rewarded ? glm::vec4{0.16f, 0.32f, 0.22f, 1.0f} : glm::vec4{0.18f, 0.24f, 0.36f, 1.0f};
  // Noted before the picture is moved away below, since the countdown's position still depends on
  // it: 210 with a picture, 120 without.
  const bool pictured = picture != nullptr;
  if (pictured) {
    auto& image = persistent.create("AdPicture", &cardObject).add<Image>();
    image.sprite = std::move(picture);
    image.size = {560.0f, 280.0f};
    image.offset = {0.0f, -10.0f};
    image.cornerRadius = 10.0f;
    label(cardObject, "AdTitle", title, {0.0f, -200.0f}, 40.0f);
    label(cardObject, "AdAbout", about, {0.0f, 165.0f}, 26.0f);
  } else {
    label(cardObject, "AdTitle", title, {0.0f, -60.0f}, 48.0f);
    label(cardObject, "AdAbout", about, {0.0f, 20.0f}, 26.0f);
  }

  auto& overlay = root.add<AdOverlay>();
  overlay.kind_ = kind;
  overlay.closed_ = std::move(closed);
  overlay.closeButton_ = &button(cardObject, "AdCloseButton", tr("Close"), {380.0f, -230.0f});
  // Capturing the overlay by reference works because the button sits under the same root and goes
  // down with it.
  overlay.closeButton_->onClick.push_back([&overlay] { overlay.close(true); });
  // Must start hidden: for an interstitial, refresh only ever turns this button on.
  overlay.closeButton_->object().setActive(false);
  if (kind == Kind::Rewarded) {
    overlay.countdown_ = &label(cardObject, "AdCountdown", "", {0.0f, pictured ? 210.0f : 120.0f}, 32.0f);
    overlay.skipButton_ = &button(cardObject, "AdSkipButton", tr("Skip"), {380.0f, 230.0f});
    overlay.skipButton_->onClick.push_back([&overlay] { overlay.close(false); });
  }
  // Keys and pads reach it too: focus on close once it shows, back closes.
  auto& focus = root.add<FocusPanel>();
  focus.mainButton = overlay.closeButton_;
  focus.backButton = overlay.closeButton_;
  // Run once by hand so that the countdown has its text from the start. For a rewarded video it
  // needs countdown_ and skipButton_, so it comes after both are set.
  overlay.refresh();
  shown() = Ref<AdOverlay>(overlay);
  return overlay;
}

AdOverlay* AdOverlay::current() { return shown().get(); }

void AdOverlay::update() {
  shownFor_ += Time::unscaledDeltaTime();
  refresh();
}

void AdOverlay::refresh() {
  // An interstitial has no countdown or skip button, and those pointers stay null, so it must
  // return before they are used.
  if (kind_ == Kind::Interstitial) {
    if (shownFor_ >= kCloseDelay) closeButton_->object().setActive(true);
    return;
  }
  const bool finished = shownFor_ >= kRewardLength;
  // Rounds up so that the count never reads 0 while time remains: 3.2 seconds in, 1.8 are left and
  // it says 2.
  const long left = static_cast<long>(std::ceil(kRewardLength - shownFor_));
  countdown_->text = finished ? tr("Reward earned") : trn("Reward in {n} second", "Reward in {n} seconds", left);
  closeButton_->object().setActive(finished);
  skipButton_->object().setActive(!finished);
}

void AdOverlay::close(bool completed) {
  if (closing_) return;  // a second tap in the same frame
  closing_ = true;
  // Moved into a local because the overlay is on its way out. The callback runs last, after
  // shown() is cleared, so it finds no current advert and may open another.
  Closed closed = std::move(closed_);
  // Clears the record only if it still points here, so closing this advert can't wipe out a newer
  // one's entry.
  if (shown().get() == this) shown() = Ref<AdOverlay>();
  object().destroy();
  if (closed) closed(completed);
}

}  // namespace platform
