#pragma once
#include <string>
#include <vector>

namespace platform {

// The build's outward addresses and advert settings. Read once, on first use,
// from Application::dataDirectory()/settings.json, then from the player's own
// UserDirectories::config()/settings.json, whose fields win. A file that
// fails a check is reported (file, field, reason) and ignored as a whole, so a
// typo never leaves half a configuration.
struct Settings {
  std::string storePage;      // this game's own store page (rate us)
  std::string developerPage;  // the maker's page in the store (more games)
  std::string privacyPolicy;
  std::string facebookPage;
  std::string youtubePage;
  std::string instagramPage;
  // Store pages of the maker's other games; picture i of a promotion card
  // belongs to link i, so the order is fixed.
  std::vector<std::string> promotionLinks;
  std::string levelSelectionCardLink;
  std::string appOpenUnitId;
  bool isTest = true;  // use the ad SDK's test unit instead of appOpenUnitId

  static constexpr int kPromotionLinks = 4;

  // Safe to call from a loading thread.
  static const Settings& get();
  static Settings defaults();
  // `base` with the fields `path` gives. A missing file is no error (empty
  // message); a bad one returns `base` and a message.
  static Settings merge(const std::string& path, const Settings& base, std::string& error);
  // The player's override file.
  static std::string userFile();
  // Forgets what get() read, so the next call reads again (tests).
  static void reset();
};

}  // namespace platform
