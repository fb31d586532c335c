// Any bytes as progress.sqlite: the store opens it (or moves it aside and
// starts afresh) and every row it holds reads safely.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("sd-store-fuzz-" + std::to_string(::getpid()));
  static const bool quiet = [] {
    platform::Log::setSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "progress.sqlite", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::PreferenceStore::open(dir);
  for (const auto& entry : platform::PreferenceStore::entries()) {
    platform::PreferenceStore::getInt(entry.key);
    platform::PreferenceStore::getString(entry.key);
  }
  platform::PreferenceStore::setInt("Coins", 1);
  platform::PreferenceStore::close();
  return 0;
}
