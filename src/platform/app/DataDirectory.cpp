/*
 * Finds the folder with the game's data, known by its vehicles.json. The environment variable is
 * looked at first, then places relative to the binary; when none fits, the result is empty and the
 * error says where it looked.
 */
#include "platform/app/DataDirectory.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {
namespace fs = std::filesystem;

// A data folder is one with the bus list in it.
bool holdsData(const fs::path& dir) {
  std::error_code ignored;
  // The error_code overload does not throw, so a folder that cannot be examined simply counts as
  // holding no data.
  return fs::is_regular_file(dir / "vehicles.json", ignored);
}
}  // namespace

std::optional<std::string> DataDirectory::find(std::string& error) {
  std::string binaryDir;
  if (char* base = SDL_GetBasePath()) {
    binaryDir = base;
    SDL_free(base);
  }
  return find(std::getenv("SHUTTLE_DUTY_DATA"), binaryDir, error);
}

std::optional<std::string> DataDirectory::find(const char* override, const std::string& binaryDir, std::string& error) {
  // An empty variable counts as unset, but a wrong one is an error and does not fall back to the
  // other places.
  if (override && *override) {
    if (holdsData(override)) return std::string(override);
    error = "SHUTTLE_DUTY_DATA: " + std::string(override) + " holds no game data (no vehicles.json)";
    return std::nullopt;
  }
  if (binaryDir.empty()) {
    error = "No game data: the game cannot tell where its binary is; set SHUTTLE_DUTY_DATA";
    return std::nullopt;
  }
  // From /usr/bin/ the candidates are /usr/share/shuttle-duty, /usr/share/games/shuttle-duty and
  // /usr/data, tried in that order.
  const fs::path up = fs::path(binaryDir) / "..";
  const fs::path installed = (up / "share" / "shuttle-duty").lexically_normal();
  const fs::path installedAsGame = (up / "share" / "games" / "shuttle-duty").lexically_normal();  // as Debian has it
  const fs::path buildTree = (up / "data").lexically_normal();
  for (const fs::path& dir : {installed, installedAsGame, buildTree}) {
    if (holdsData(dir)) return dir.string();
  }
  error = "No game data in " + installed.string() + ", " + installedAsGame.string() + " or " + buildTree.string() +
          "; set SHUTTLE_DUTY_DATA";
  return std::nullopt;
}

}  // namespace platform
