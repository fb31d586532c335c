#include <gtest/gtest.h>

#include "platform/render/GraphicsQuality.h"

using namespace platform;

namespace {
class GraphicsQualityTest : public testing::Test {
 protected:
  // The level is shared by the whole process, so each test puts Medium back for whichever runs
  // next; the test of the default depends on it.
  void TearDown() override { GraphicsQuality::setQuality(Quality::Medium); }
};
}  // namespace

TEST_F(GraphicsQualityTest, MediumIsTheDefault) { EXPECT_EQ(GraphicsQuality::current().level, Quality::Medium); }

TEST_F(GraphicsQualityTest, EachLevelBuysMoreThanTheOneBelow) {
  const GraphicsQuality& low = GraphicsQuality::of(Quality::Low);
  const GraphicsQuality& medium = GraphicsQuality::of(Quality::Medium);
  const GraphicsQuality& high = GraphicsQuality::of(Quality::High);
  for (const auto& [lower, higher] : {std::pair{&low, &medium}, std::pair{&medium, &high}}) {
    SCOPED_TRACE(static_cast<int>(higher->level));
    EXPECT_LT(lower->resolutionScale, higher->resolutionScale);
    EXPECT_LT(lower->shadowSize, higher->shadowSize);
    EXPECT_LT(lower->textureSize, higher->textureSize);
    EXPECT_LT(lower->surfaceSize, higher->surfaceSize);
    EXPECT_LE(lower->anisotropy, higher->anisotropy);
    EXPECT_LT(lower->drawDistance, higher->drawDistance);
    EXPECT_LE(lower->shadowTaps, higher->shadowTaps);
  }
  EXPECT_LE(high.resolutionScale, 1.0f);
  EXPECT_GT(low.resolutionScale, 0.0f);
  // Edges are smoothed from medium up; multisampling only where it is dear enough to be worth it.
  EXPECT_FALSE(low.edgeFilter);
  EXPECT_TRUE(medium.edgeFilter);
  EXPECT_EQ(medium.samples, 0);
  EXPECT_GT(high.samples, 0);
  // Highlights from medium up; the lowest level draws every material matte.
  EXPECT_FALSE(low.glossy);
  EXPECT_TRUE(medium.glossy);
  EXPECT_EQ(low.textureSize, 256);
  EXPECT_EQ(medium.textureSize, 1024);
  EXPECT_EQ(high.textureSize, 2048);
  // Side views (the side mirrors) are the first thing the lowest level gives up.
  EXPECT_FALSE(low.extraViews);
  EXPECT_TRUE(medium.extraViews);
  EXPECT_TRUE(high.extraViews);
}

TEST_F(GraphicsQualityTest, SettingALevelMakesItCurrent) {
  // Starting from Medium, this order makes every call a real change and ends on Medium again.
  for (const Quality level : {Quality::Low, Quality::High, Quality::Medium}) {
    GraphicsQuality::setQuality(level);
    EXPECT_EQ(GraphicsQuality::current().level, level);
    // Comparing addresses shows that current() hands out the same object as of(), not an equal
    // copy.
    EXPECT_EQ(&GraphicsQuality::current(), &GraphicsQuality::of(level));
  }
}
