/*
 * Opens a store written by another program and checks that its odd rows come through
 * PreferenceStore: raw bytes are kept, numbers past an int are clamped, and a row without a key is
 * skipped with one log line.
 */
#include <algorithm>
#include <limits>

#include "platform/prefs/ForeignStore.h"
#include "platform/prefs/StoreTest.h"

using platform::PreferenceStore;

namespace {

using ForeignRowsTest = StoreTest;

TEST_F(ForeignRowsTest, EveryRowIsReadAndAKeylessOneSkippedWithOneLine) {
  ASSERT_TRUE(writeForeignStore(file()));
  PreferenceStore::open(dir);
  const auto entries = PreferenceStore::entries();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.find("with no key") != std::string::npos; }),
            1);
  // Nine rows are inserted and the one with a NULL key is dropped.
  ASSERT_EQ(entries.size(), 8u);
  const auto find = [&](const std::string& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
  };
  ASSERT_NE(find("Coins"), entries.end());
  EXPECT_TRUE(find("Coins")->isInt);
  EXPECT_EQ(find("Coins")->intValue, 70);
  ASSERT_NE(find("Name"), entries.end());
  // Split in two because a hex escape takes every hex digit after it, and B is one.
  EXPECT_EQ(find("Name")->stringValue,
            "A\xff"
            "B")
      << "the stored bytes, as they are";
  EXPECT_NE(find("K\xc3"), entries.end());
  // The length is given since the literal would otherwise end at its first NUL.
  ASSERT_NE(find(std::string("a\0b\0", 4)), entries.end()) << "a NUL in a key keeps the bytes after it";
  ASSERT_NE(find("Blob"), entries.end());
  EXPECT_EQ(find("Blob")->stringValue, std::string("\0\xff", 2));
  EXPECT_EQ(find("Real")->stringValue, "1.5");
  EXPECT_EQ(PreferenceStore::getInt("Coins"), 70);
  // 5000000000 is above 2147483647, the top of a 32-bit int.
  EXPECT_EQ(PreferenceStore::getInt("Big"), std::numeric_limits<int>::max()) << "past an int reads as the nearest";
  EXPECT_EQ(PreferenceStore::getInt("Low"), std::numeric_limits<int>::min());
}

}  // namespace
