/*
 * Runs a small generated level through LevelLibrary::parse for each kind that
 * LevelElements::kinds() lists, so a kind added there is tested without a new case. The kind's own
 * field, height and limit supply both the input and the expected result. A second test looks for
 * each kind's row in docs/levels.md, found through SD_SOURCE_DIR.
 */
#include "levels/LevelElements.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "levels/LevelLibrary.h"

namespace {
// A valid off-road level with one patch of `field` at 100 m along the route.
std::string levelWith(const std::string& field, const std::string& patches) {
  // Doubled braces are fmt's escape for literal ones; the two single pairs take the field name and
  // its raw JSON list.
  return fmt::format(R"({{
    "name": "Test Track", "district": "hills", "theme": {{"time": "noon", "weather": "clear"}},
    "route": [[0, 10], [0, -300]],
    "bays": [250],
    "{}": {}
  }})",
                     field, patches);
}

std::string docs() {
  std::ifstream in(std::string(SD_SOURCE_DIR) + "/docs/levels.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

TEST(LevelElementsTest, EachKindIsReadPlacedAndLimitedAsDeclared) {
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    SCOPED_TRACE(kind.field);
    const Level level =
        LevelLibrary::parse(levelWith(kind.field, R"([{"at": 100, "side": 0, "size": [8, 12]}])"), "t.json", 1);
    ASSERT_TRUE(level.ok()) << level.error;
    ASSERT_EQ(level.elements.count(kind.field), 1U);
    const auto& areas = level.elements.at(kind.field);
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_EQ(areas[0].size, glm::vec3(8.0f, kind.height, 12.0f));
    EXPECT_LT(level.route.distanceTo(areas[0].pose.position), 0.01f) << "on the route";

    // The route runs from z = 10 to z = -300, so it is 310 m long and 900 lies past it. Only the
    // start of the message is matched.
    const Level past = LevelLibrary::parse(levelWith(kind.field, R"([{"at": 900, "size": [8, 12]}])"), "t.json", 1);
    EXPECT_NE(past.error.find(fmt::format("t.json: {}[0].at: 900 m is past the end of the route", kind.field)),
              std::string::npos)
        << past.error;

    std::string many = "[";
    // Counting up to and including the limit makes limit + 1 entries, the shortest list that must
    // be refused.
    for (std::size_t i = 0; i <= kind.limit; ++i) many += std::string(i ? ", " : "") + R"({"at": 100})";
    const Level tooMany = LevelLibrary::parse(levelWith(kind.field, many + "]"), "t.json", 1);
    EXPECT_EQ(tooMany.error,
              fmt::format("t.json: {}: may hold at most {} entries, found {}", kind.field, kind.limit, kind.limit + 1));
  }
}

TEST(LevelElementsTest, EachKindHasItsRowInTheDesignersGuide) {
  const std::string guide = docs();
  ASSERT_FALSE(guide.empty());
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    // The added newline ties the match to the end of the row, so a row with extra text after it
    // fails.
    EXPECT_NE(guide.find(std::string(kind.docsRow) + "\n"), std::string::npos) << kind.docsRow;
  }
}
