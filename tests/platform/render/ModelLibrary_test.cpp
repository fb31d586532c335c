/*
 * Checks that models are shared, loaded once and left unopened in headless mode. The library's
 * models and its count of opened files are static, as is the headless flag, so the fixture resets
 * them around each test.
 */
#include "platform/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"

using platform::Application;
using platform::ModelLibrary;

namespace {
const std::string kShuttle = SD_SOURCE_DIR "/data/models/shuttle.glb";
const std::string kCommander = SD_SOURCE_DIR "/data/models/commander.glb";

class ModelLibraryTest : public testing::Test {
 protected:
  void SetUp() override { ModelLibrary::reset(); }
  void TearDown() override {
    Application::setHeadless(false);
    ModelLibrary::reset();
  }
};
}  // namespace

TEST_F(ModelLibraryTest, HeadlessOpensNoFile) {
  // Set before the prefetch, which would otherwise be free to open the files.
  Application::setHeadless(true);
  ModelLibrary::prefetch({kShuttle, kCommander});
  const auto model = ModelLibrary::get(kShuttle);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->nodes.empty());
  EXPECT_EQ(model->error, "") << "an empty model, not a failed one";
  EXPECT_EQ(ModelLibrary::filesOpened(), 0);
}

TEST_F(ModelLibraryTest, EachFileIsReadOnceOnThePool) {
  ModelLibrary::prefetch({kShuttle, kCommander});
  const auto first = ModelLibrary::get(kShuttle);
  const auto again = ModelLibrary::get(kShuttle);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_FALSE(first->nodes.empty());
  EXPECT_FALSE(ModelLibrary::get(kCommander)->nodes.empty());
  // Two prefetched paths and three get calls still open two files, one for each path.
  EXPECT_EQ(ModelLibrary::filesOpened(), 2);
}

TEST_F(ModelLibraryTest, AMissingFileIsEmptyWithItsReason) {
  // Asked for without a prefetch, so get has to deal with the path by itself.
  const auto model = ModelLibrary::get(SD_SOURCE_DIR "/data/models/no-such-bus.glb");
  EXPECT_TRUE(model->nodes.empty());
  EXPECT_NE(model->error.find("no-such-bus.glb"), std::string::npos) << model->error;
}
