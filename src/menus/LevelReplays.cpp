/*
 * Offers a replay tab on completed levels and lists, plays or exports the runs behind it through
 * callbacks set from outside. OpenReplays() stores the level in listLevel_, and fileOf() combines
 * that with the selected mode to find the file for later watch and export presses. CloseReplays()
 * sets it back to -1, after which those presses find no file.
 */
#include "menus/LevelReplays.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <optional>

#include "gameplay/LevelControlling.h"
#include "gameplay/LevelRecords.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/SceneRefs.h"
#include "menus/MenuSounds.h"
#include "platform/core/FileExport.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

using platform::tr;

namespace {
namespace fs = std::filesystem;

std::string modeName(int mode) { return mode == 1 ? tr("Off-road") : tr("City"); }

// When the file was written, in the player's local time.
std::string writtenOn(const fs::path& file) {
  // With an error code the call reports a failure here instead of throwing, and the date is left
  // blank.
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(file, ec);
  if (ec) return "";
  // The file clock may count from another epoch, so the time is converted before the system clock
  // turns it into time_t.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  if (!localtime_r(&t, &local)) return "";
  return fmt::format("{:%d %b %Y  %H:%M}", local);
}
}  // namespace

void LevelReplays::onEnable() {
  const int mode = PlayerPrefsHandler::SelectedMode();
  for (std::size_t level = 0; level < replaysTabs.size(); ++level) {
    const int l = static_cast<int>(level);
    const bool completed = LevelRecords::of(mode, l).stars > 0;
    bool kept = false;
    for (bool best : {true, false}) {
      const fs::path file = keptFile ? keptFile(mode, l, best) : fs::path();
      std::error_code ec;
      // One kept file of the two is enough, and once it is found the other is not checked on disk.
      kept = kept || (!file.empty() && fs::exists(file, ec));
    }
    refs::setShown(replaysTabs[level], completed && kept);
  }
  // A list that was open is left as it was when the object is enabled again.
  if (listLevel_ < 0) refs::hide(replaysList);
}

fs::path LevelReplays::fileOf(int kind) const {
  if (!keptFile || listLevel_ < 0) return {};
  // Any kind other than kBest means the last run.
  return keptFile(PlayerPrefsHandler::SelectedMode(), listLevel_, kind == kBest);
}

void LevelReplays::OpenReplays(int level) {
  menuSounds::click();
  // Set before the rows are filled, because fileOf() reads it.
  listLevel_ = level;
  const int mode = PlayerPrefsHandler::SelectedMode();
  if (listTitleTxt) listTitleTxt->text = fmt::format("{} level {}: replays", modeName(mode), level + 1);
  bool any = false;
  for (int kind : {kBest, kLast}) {
    if (static_cast<std::size_t>(kind) >= rows.size()) break;
    Row& row = rows[static_cast<std::size_t>(kind)];
    const fs::path file = fileOf(kind);
    // An empty path or an unset reader is treated like an unreadable file: no run, so the row is
    // hidden.
    const std::optional<Run> run = !file.empty() && readRun ? readRun(file) : std::nullopt;
    refs::setShown(row.row, run.has_value());
    if (!run) continue;
    any = true;
    if (row.timeTxt)
      row.timeTxt->text = run->completed ? LevelControlling::playTimeText(run->playTime) : tr("unfinished");
    if (row.dateTxt) row.dateTxt->text = writtenOn(file);
  }
  refs::setShown(noneTxt, !any);
  // Clears what an earlier export said.
  if (messageTxt) messageTxt->text = "";
  refs::show(replaysList);
}

void LevelReplays::WatchReplay(int kind) {
  menuSounds::click();
  const fs::path file = fileOf(kind);
  if (!file.empty() && watch) watch(file);
}

void LevelReplays::ExportReplay(int kind) {
  menuSounds::click();
  const fs::path file = fileOf(kind);
  if (file.empty() || !exportFolder) return;
  std::string error;
  const std::optional<fs::path> to = platform::FileExport::copyInto(file, exportFolder(), error);
  platform::Log::line(to ? "Exported to " + to->string() : "Could not export the replay: " + error);
  if (messageTxt) {
    messageTxt->text = to ? tr("Exported to {file}", {{"file", to->string()}})
                          : tr("Could not export the replay: {reason}", {{"reason", error}});
  }
}

void LevelReplays::CloseReplays() {
  menuSounds::click();
  listLevel_ = -1;
  refs::hide(replaysList);
}
