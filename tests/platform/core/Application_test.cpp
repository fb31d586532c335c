/*
 * Checks which addresses openUrl accepts and that headless mode logs an address instead of opening
 * it. Lambdas stand in for the opener and the log sink and collect what they are given, so no
 * browser starts; both are removed at the end because they outlive the test.
 */
#include "platform/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

using namespace platform;

namespace {

TEST(UrlTest, OnlyHttpAndHttpsPagesOpen) {
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.org/games", true},
      {"HTTP://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a.org/$(reboot)", true},
      {"https://a.org/x y", false},
      {"https://a.org/\n", false},
      {"market://details?id=x", false},
      {"", false},
  };
  std::vector<std::string> lines;
  Log::setSink([&](const std::string& l) { lines.push_back(l); });
  std::vector<std::string> opened;
  Application::setUrlOpener([&](const std::string& a) { opened.push_back(a); });
  Application::setHeadless(false);
  for (const Case& c : cases) {
    EXPECT_EQ(Application::openUrl(c.address), c.opens) << c.address;
  }
  // Only the two example.org pages and the one with $(reboot) get through. The scheme matches in
  // either case, a host is required, and spaces or line breaks are refused.
  EXPECT_EQ(opened.size(), 3u);
  Application::setHeadless(true);
  Application::openUrl("https://example.org/");
  EXPECT_EQ(opened.size(), 3u) << "headless logs instead of opening";
  EXPECT_EQ(lines.back(), "Open address: https://example.org/");
  Application::setUrlOpener(nullptr);
  Application::setHeadless(false);
  Log::setSink(nullptr);
}

}  // namespace
