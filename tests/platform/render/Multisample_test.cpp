/*
 * Opens one window at High and one at Medium quality and asks GL how many samples each really has.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "platform/render/GraphicsQuality.h"

using namespace platform;

// High quality asks the window for multisampling; a driver that refuses it
// still gets a window, and says so once.
TEST(Multisampling, HighQualityWindowsMultisampleOrSayWhyNot) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: window tests need a display (make test runs Xvfb)";
  // Installed before the window opens, so that a refusal logged while opening is caught.
  std::vector<std::string> lines;
  Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
  GraphicsQuality::setQuality(Quality::High);
  {
    Window window;
    ASSERT_TRUE(window.open({160, 120, false, false}));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // rfind with position 0 matches only at the start, so this tests for a prefix of the first
    // logged line.
    const bool refused = !lines.empty() && lines.front().rfind("No 4x multisampling", 0) == 0;
    EXPECT_TRUE(samples >= GraphicsQuality::of(Quality::High).samples || refused) << samples;
  }
  GraphicsQuality::setQuality(Quality::Medium);
  {
    Window window;
    ASSERT_TRUE(window.open({160, 120, false, false}));
    // Starting at -1 makes the check for 0 fail if the query writes nothing.
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
  }
  Log::setSink({});
}
