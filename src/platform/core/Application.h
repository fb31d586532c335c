#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/WindowSize.h"

namespace platform {

// Process-wide facts and requests: quit, headless, the screen, and opening
// outward pages.
class Application {
 public:
  using UrlOpener = std::function<void(const std::string&)>;

  static void quit();
  static bool quitRequested();
  static bool headless();
  static void setHeadless(bool headless);

  // Opens an http or https page in the platform's browser. Anything else is
  // refused with a log line; nothing ever goes through a shell.
  static bool openUrl(const std::string& address);
  static bool isOpenableUrl(const std::string& address);
  // The window build installs the browser opener; headless runs log the address.
  static void setUrlOpener(UrlOpener opener);

  // Where data/ (levels, vehicles, settings) is read from.
  static const std::string& dataDirectory();
  static void setDataDirectory(std::string directory);

  // The size of the screen the window shows on; none without a window. The
  // window sets it when it opens.
  static std::optional<WindowSize> screenSize();
  static void setScreenSize(std::optional<WindowSize> size);

  static void reset();
};

}  // namespace platform
