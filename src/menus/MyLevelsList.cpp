/*
 * Lists the level files of a folder in a page of rows and starts the one whose row is pressed.
 * onEnable reads the folder through entries and keeps the result in shown_, where an entry's index
 * is also its row's index; PlayMyLevel depends on that match. Each file is opened once to describe
 * it and again at the press, so a file that changed in between is judged as it is then.
 */
#include "menus/MyLevelsList.h"

#include <fmt/format.h>

#include <algorithm>

#include "gameplay/CustomLevel.h"
#include "levels/LevelSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

using platform::tr;

namespace {
platform::Text* captionOf(platform::Button& button) {
  for (const platform::Transform* child : button.object().transform().children()) {
    if (auto* t = child->object().get<platform::Text>()) return t;
  }
  return nullptr;
}
}  // namespace

std::vector<MyLevelsList::Entry> MyLevelsList::entries(const std::filesystem::path& folder, glm::vec3 largestBus,
                                                       std::size_t most) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    if (item.path().extension() == ".json") files.push_back(item.path());
  }
  // Directory order is unspecified, so sorting comes before the cut: otherwise the files kept
  // could differ from one run to the next.
  std::sort(files.begin(), files.end());
  if (files.size() > most) files.resize(most);
  std::vector<Entry> out;
  for (const std::filesystem::path& file : files) {
    Entry e{file, "", false};
    std::string error;
    if (const std::optional<CustomLevel> level = CustomLevel::open(file, largestBus, error)) {
      const LevelSource source = LevelSource::parse(level->text, file.string(), level->mode);
      const CustomLevel::Record record = level->record();
      // A negative time means no finish yet; 125 seconds reads "2:05".
      const std::string best =
          record.bestSeconds < 0
              ? tr("not yet completed")
              : tr("best {time}",
                   {{"time", fmt::format("{}:{:02}", record.bestSeconds / 60, record.bestSeconds % 60)}});
      // Two stars read "**-". The count must stay within 0 to 3, as a negative length would turn
      // into a huge unsigned one.
      e.line = fmt::format("{}  ({})  {}  {}", source.name, level->mode == 1 ? tr("off-road") : tr("city"), best,
                           std::string(static_cast<std::size_t>(record.stars), '*') +
                               std::string(static_cast<std::size_t>(3 - record.stars), '-'));
      e.playable = true;
    } else {
      e.line = tr("{name}: cannot be played", {{"name", file.stem().string()}});
    }
    out.push_back(std::move(e));
  }
  return out;
}

void MyLevelsList::onEnable() {
  shown_ = entries(CustomLevel::folder(), largestBus, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    platform::Button& b = *rows[i];
    b.object().setActive(i < shown_.size());
    if (i >= shown_.size()) continue;
    b.interactable = shown_[i].playable;
    if (platform::Text* caption = captionOf(b)) {
      caption->text = shown_[i].line;
      caption->fontSize = 22.0f;
    }
  }
  if (emptyTxt) emptyTxt->object().setActive(shown_.empty());
}

void MyLevelsList::PlayMyLevel(std::size_t row) {
  if (row >= shown_.size() || !shown_[row].playable) return;
  std::string error;
  // The listing kept no level data, and the file may have gone since; a failed open leaves the
  // player on this page.
  std::optional<CustomLevel> level = CustomLevel::open(shown_[row].file, largestBus, error);
  if (!level) return;
  CustomLevel::play(std::move(*level));
  platform::Engine::get().loadScene("GamePlay 2");
}

void MyLevelsList::BackBtnMyLevels() {
  object().setActive(false);
  if (modeSelectionPanel) modeSelectionPanel->setActive(true);
}
