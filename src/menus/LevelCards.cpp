/*
 * Fills the level cards from level files, records and painted pictures. onEnable() sets the texts
 * for the selected mode and starts its pictures on the worker pool; update() collects finished
 * ones without waiting, and showPictures() puts them on the cards. Names, pictures and pending
 * jobs are kept per mode, so coming back to a mode reuses them.
 */
#include "menus/LevelCards.h"

#include <fmt/format.h>

#include "gameplay/LevelRecords.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "platform/core/Application.h"
#include "platform/core/WorkerPool.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using platform::tr;

namespace {
constexpr float kDimmed = 0.35f;  // alpha of an advert offer with no video to show
}

std::string LevelCards::minutesText(float seconds) {
  // The fraction is cut off and a negative time counts as 0: 82.9 becomes 82, then 82 / 60 = 1 and
  // 82 % 60 = 22 give "1:22".
  const int whole = static_cast<int>(std::max(seconds, 0.0f));
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::array<float, 2> LevelCards::targetSeconds(int level) {
  // LevelRecords::starsFor: three with half the clock left, two with a quarter.
  const float clock = LevelRules::clockAllowance(level);
  // A clock of 200 s gives 100 s for three stars and 150 s for two.
  return {clock * 0.5f, clock * 0.75f};
}

std::string LevelCards::modeTitle(int mode) { return mode == 1 ? tr("Off-road levels") : tr("City levels"); }

void LevelCards::onEnable() {
  // Any value but 1 becomes 0, so mode_ can index the two-element arrays.
  mode_ = PlayerPrefsHandler::SelectedMode() == 1 ? 1 : 0;
  if (modeTxt) modeTxt->text = modeTitle(mode_);
  std::vector<std::string>& names = names_[static_cast<std::size_t>(mode_)];
  const std::string root = platform::Application::dataDirectory() + "/";
  if (names.empty()) {
    for (std::size_t level = 0; level < cards.size(); ++level) {
      names.push_back(LevelLibrary::name(root + LevelLibrary::relativePath(mode_, static_cast<int>(level)), mode_));
    }
  }
  for (std::size_t level = 0; level < cards.size(); ++level) {
    const Card& card = cards[level];
    const int l = static_cast<int>(level);
    if (card.name)
      card.name->text = names[level].empty()
                            ? tr("Level {level}", {{"level", platform::Catalogue::current().number(l + 1)}})
                            : names[level];
    const LevelRecords::Record record = LevelRecords::of(mode_, l);
    if (card.best)
      card.best->text =
          record.bestSeconds < 0
              ? tr("Best -")
              : tr("Best {time}", {{"time", platform::Catalogue::current().digits(minutesText(record.bestSeconds))}});
    const auto targets = targetSeconds(l);
    for (std::size_t k = 0; k < targets.size(); ++k) {
      if (card.targets[k])
        card.targets[k]->text =
            tr("under {time}", {{"time", platform::Catalogue::current().digits(minutesText(targets[k]))}});
    }
  }
  requestPictures(mode_);
  // Needed even when no job has finished, as the cards may still carry the other mode's pictures.
  showPictures();
  update();
}

void LevelCards::requestPictures(int mode) {
  auto& pending = pending_[static_cast<std::size_t>(mode)];
  // Finished futures stay in the list, so a list with entries means this mode was already
  // requested.
  if (!picture || !pending.empty()) return;
  const std::string root = platform::Application::dataDirectory() + "/";
  pictures_[static_cast<std::size_t>(mode)].assign(cards.size(), nullptr);
  for (std::size_t level = 0; level < cards.size(); ++level) {
    // The path, mode and painter are copied into the job, so it does not read this object's fields
    // on the worker.
    pending.push_back(platform::WorkerPool::instance().submit(
        [path = root + LevelLibrary::relativePath(mode, static_cast<int>(level)), mode, paint = picture] {
          return paint(path, mode);
        }));
  }
}

void LevelCards::showPictures() {
  const auto m = static_cast<std::size_t>(mode_);
  for (std::size_t level = 0; level < cards.size(); ++level) {
    platform::Image* image = cards[level].picture;
    if (!image) continue;
    const Picture picture = level < pictures_[m].size() ? pictures_[m][level] : nullptr;
    image->sprite = picture;
    image->object().setActive(picture != nullptr);
  }
}

void LevelCards::update() {
  bool arrived = false;
  for (std::size_t m = 0; m < pending_.size(); ++m) {
    auto& pending = pending_[m];
    for (std::size_t level = 0; level < pending.size(); ++level) {
      // valid() is tested first because get() leaves a future with nothing to wait on; the zero
      // timeout keeps the frame from blocking.
      if (!pending[level].valid() || pending[level].wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        continue;
      }
      pictures_[m][level] = pending[level].get();
      // Pictures of the mode not on show are stored too, but they need no refresh of the cards.
      arrived = arrived || static_cast<int>(m) == mode_;
    }
  }
  if (arrived) showPictures();
  const float alpha = videoToShow && videoToShow() ? 1.0f : kDimmed;
  for (const Card& card : cards) {
    for (platform::Image* badge : card.offer) badge->color.a = alpha;
    for (platform::Text* text : card.offerText) text->color.a = alpha;
  }
}
