#include "gameplay/LevelRecords.h"

#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"

using platform::PreferenceStore;

namespace {
class LevelRecordsTest : public testing::Test {
 protected:
  void SetUp() override { PreferenceStore::openInMemory(); }
  void TearDown() override { PreferenceStore::close(); }
};

TEST_F(LevelRecordsTest, StarsByTheShareOfTheClockLeft) {
  struct Case {
    float play, allowance;
    int stars;
  };
  // The limits are inclusive: 100 of 200 s leaves exactly half and earns 3 stars, 150 leaves a
  // quarter and earns 2, and anything slower gets 1.
  for (const Case c : {Case{50.0f, 200.0f, 3}, Case{100.0f, 200.0f, 3}, Case{100.5f, 200.0f, 2},
                       Case{150.0f, 200.0f, 2}, Case{150.5f, 200.0f, 1}, Case{199.0f, 200.0f, 1}}) {
    EXPECT_EQ(LevelRecords::starsFor(c.play, c.allowance), c.stars) << c.play;
  }
}

TEST_F(LevelRecordsTest, ReplaysKeepTheBestTimeAndTheMostStars) {
  // A best time of -1 means none recorded, which keeps it apart from a real 0.
  EXPECT_EQ(LevelRecords::of(0, 3).bestSeconds, -1);
  EXPECT_EQ(LevelRecords::of(0, 3).stars, 0);
  // City level 3 allows 183 s: 120 s leaves a third (2 stars).
  LevelRecords::Record r = LevelRecords::complete(0, 3, 120.7f);
  EXPECT_EQ(r.bestSeconds, 120);
  EXPECT_EQ(r.stars, 2);
  r = LevelRecords::complete(0, 3, 160.0f);  // slower: the record stands
  EXPECT_EQ(r.bestSeconds, 120);
  EXPECT_EQ(r.stars, 2);
  // Leaves 103 of 183 s, more than half, so both the time and the stars improve.
  r = LevelRecords::complete(0, 3, 80.0f);
  EXPECT_EQ(r.bestSeconds, 80);
  EXPECT_EQ(r.stars, 3);
  EXPECT_EQ(PreferenceStore::getInt("BestTime0_3"), 80);
  EXPECT_EQ(PreferenceStore::getInt("Stars0_3"), 3);
  // Kept per mode.
  EXPECT_EQ(LevelRecords::of(1, 3).bestSeconds, -1);
}

// Runs on the longer clock keep their own best time and stars, counted
// against that clock, and leave the others' records (the ride's too) alone.
TEST_F(LevelRecordsTest, MoreTimeRunsKeepRecordsOfTheirOwn) {
  LevelRecords::complete(0, 3, 150.0f, 60);
  // Level 3 allows 183 s, 274.5 s with the assist: 130 s leaves over half.
  const LevelRecords::Record r = LevelRecords::complete(0, 3, 130.0f, 95, true);
  EXPECT_EQ(r.bestSeconds, 130);
  EXPECT_EQ(r.stars, 3);
  EXPECT_EQ(r.ride, -1);
  EXPECT_EQ(PreferenceStore::getInt("BestTimeAssist0_3"), 130);
  EXPECT_EQ(PreferenceStore::getInt("StarsAssist0_3"), 3);
  const LevelRecords::Record plain = LevelRecords::of(0, 3);
  EXPECT_EQ(plain.bestSeconds, 150);
  EXPECT_EQ(plain.stars, 1);
  EXPECT_EQ(plain.ride, 60);
  // A plain run does not touch the assisted records either.
  LevelRecords::complete(0, 3, 100.0f);
  EXPECT_EQ(LevelRecords::of(0, 3, true).bestSeconds, 130);
  EXPECT_EQ(LevelRecords::of(1, 3, true).bestSeconds, -1);
}

TEST_F(LevelRecordsTest, TheBestRideIsKeptApartFromTheFastestRun) {
  EXPECT_EQ(LevelRecords::of(0, 4).ride, -1);
  struct Step {
    float seconds;
    std::optional<int> ride;
    int kept;
  };
  // A smoother run that is slower still raises the ride; an unscored one leaves it.
  for (const Step s : {Step{90.0f, 71, 71}, Step{120.0f, 93, 93}, Step{60.0f, 80, 93}, Step{50.0f, std::nullopt, 93}}) {
    EXPECT_EQ(LevelRecords::complete(0, 4, s.seconds, s.ride).ride, s.kept) << s.seconds;
  }
  EXPECT_EQ(PreferenceStore::getInt("Ride0_4"), 93);
  EXPECT_EQ(LevelRecords::of(0, 4).bestSeconds, 50);
  EXPECT_EQ(LevelRecords::of(1, 4).ride, -1);
}

TEST_F(LevelRecordsTest, ADamagedStarCountReadsInRange) {
  PreferenceStore::setInt("Stars1_2", 99);
  EXPECT_EQ(LevelRecords::of(1, 2).stars, 3);
}
}  // namespace
