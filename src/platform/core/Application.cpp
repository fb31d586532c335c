/*
 * Keeps process-wide state in file-local variables behind static functions. openUrl() first checks
 * an address with isOpenableUrl(), then hands it to the installed opener, or logs it when there is
 * none or the run is headless.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

namespace platform {
namespace {
bool quitFlag = false;
bool headlessFlag = false;
// A function-local static is built on first use, so even another file's static initialiser can
// install an opener.
Application::UrlOpener& opener() {
  static Application::UrlOpener current;
  return current;
}

std::optional<WindowSize> screen;

std::string& dataDir() {
  static std::string directory = "data";
  return directory;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}
}  // namespace

void Application::quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag; }
bool Application::headless() { return headlessFlag; }
void Application::setHeadless(bool headless) { headlessFlag = headless; }

bool Application::isOpenableUrl(const std::string& address) {
  const bool http = startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
  const auto hostStart = address.find("//") + 2;
  const bool hasHost = http && address.size() > hostStart && address[hostStart] != '/';
  const bool clean = std::none_of(address.begin(), address.end(),
                                  [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
  return hasHost && clean;
}

bool Application::openUrl(const std::string& address) {
  if (!isOpenableUrl(address)) {
    Log::line("Refused to open address (only http and https pages open): " + address);
    return false;
  }
  if (opener() && !headlessFlag) {
    opener()(address);
  } else {
    Log::line("Open address: " + address);
  }
  // Logging the address counts as success too; false means only that it was refused.
  return true;
}

void Application::setUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

const std::string& Application::dataDirectory() { return dataDir(); }
void Application::setDataDirectory(std::string directory) { dataDir() = std::move(directory); }

std::optional<WindowSize> Application::screenSize() { return screen; }
void Application::setScreenSize(std::optional<WindowSize> size) { screen = size; }

// Clears only the quit request; headless mode, the opener, the data directory and the screen size
// stay.
void Application::reset() { quitFlag = false; }

}  // namespace platform
