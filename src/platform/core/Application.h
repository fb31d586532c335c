#pragma once
#include <functional>
#include <string>

namespace platform {

// Process-wide facts and requests: quit, headless, and opening outward pages.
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

  static void reset();
};

}  // namespace platform
