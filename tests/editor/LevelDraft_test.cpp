/*
 * Edits level drafts and checks the outcome in three ways: the message an edit returns (empty for
 * success), the raw text, and the JSON parsed from it. Drafts start either from `fresh` or from a
 * hand-formatted text whose odd spacing makes rewriting visible. `problems` is asked separately,
 * since an edit can succeed and still leave a level with problems.
 */
#include "editor/LevelDraft.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {
constexpr glm::vec3 kBus{2.5f, 2.6f, 11.0f};
using json = nlohmann::json;

// A file as a person writes it: spacing and key order no writer would repeat.
const char* const kHandWritten = R"({"name":   "Hand Made", "district": "dock",
  "theme": {"weather": "clear", "time": "dusk"},
  "route": [[0, 10], [0, -300, 25], [-200, -300]], "bays": [100, 200],
  "passengers": [[6, -3], [6, 3], [6, 0]]}
)";

// The two-bay city level the editor's tests build from nothing.
void buildTwoBays(LevelDraft& draft) {
  // ASSERT here only leaves this helper, so after a failure the calling test goes on with a
  // half-built draft.
  ASSERT_EQ(draft.add("route", {"0", "10"}), "");
  ASSERT_EQ(draft.add("route", {"0", "-300", "25"}), "");
  ASSERT_EQ(draft.add("route", {"-200", "-300"}), "");
  ASSERT_EQ(draft.add("bays", {"100"}), "");
  ASSERT_EQ(draft.add("bays", {"200"}), "");
  for (const char* right : {"-3", "3", "0"}) ASSERT_EQ(draft.add("passengers", {"6", right}), "");
}

TEST(LevelDraft, BuildsAPlayableCityLevelFromNothing) {
  // The argument picks the kind of level: 0 is read as city, and 1, used further down, as offroad.
  LevelDraft draft = LevelDraft::fresh(0);
  EXPECT_FALSE(draft.problems(kBus).empty()) << "an empty map has no route";
  buildTwoBays(draft);
  EXPECT_EQ(draft.problems(kBus), std::vector<std::string>{});
  const json level = json::parse(draft.text());
  EXPECT_EQ(level["mode"], "city");
  EXPECT_EQ(level["route"][1], json::parse("[0, -300, 25]"));
}

TEST(LevelDraft, UndoingEveryEditGivesBackTheFileByteForByte) {
  LevelDraft draft(kHandWritten, 0);
  // The words are joined with a space, giving "Two Words". This and the six edits after it each
  // count as one undo step; together they touch lists, plain values, a nested key and fields the
  // text lacks.
  ASSERT_EQ(draft.set("name", {"Two", "Words"}), "");
  ASSERT_EQ(draft.set("theme.time", {"night"}), "");
  ASSERT_EQ(draft.insert("route", 1, {"0", "-150"}), "");
  ASSERT_EQ(draft.move("bays", 0, {"120"}), "");
  ASSERT_EQ(draft.remove("passengers", 2), "");
  ASSERT_EQ(draft.add("water", {"at=60", "side=30", "size=16,16"}), "");
  ASSERT_EQ(draft.set("clock", {"183"}), "");
  const std::string edited = draft.text();
  EXPECT_EQ(draft.undoable(), 7u);
  while (draft.undo()) {
  }
  // Compared as text, not as parsed JSON, because parsing would hide changes of spacing or key
  // order.
  EXPECT_EQ(draft.text(), kHandWritten);
  while (draft.redo()) {
  }
  EXPECT_EQ(draft.text(), edited);
  const json level = json::parse(edited);
  EXPECT_EQ(level["name"], "Two Words");
  EXPECT_EQ(level["theme"]["time"], "night");
  EXPECT_EQ(level["route"].size(), 4u);
  EXPECT_EQ(level["bays"][0], 120);
  EXPECT_EQ(level["passengers"].size(), 2u);
  EXPECT_EQ(level["water"][0], json::parse(R"({"at": 60, "side": 30, "size": [16, 16]})"));
  EXPECT_EQ(level["clock"], 183);
}

TEST(LevelDraft, AnEditAfterAnUndoDropsWhatCouldBeRedone) {
  LevelDraft draft(kHandWritten, 0);
  ASSERT_EQ(draft.add("bays", {"300"}), "");
  ASSERT_TRUE(draft.undo());
  ASSERT_EQ(draft.add("checkpoints", {"50"}), "");
  // The undone bay is gone for good: redo has nothing to give back and the bays remain the
  // original two.
  EXPECT_EQ(draft.redoable(), 0u);
  EXPECT_FALSE(draft.redo());
  EXPECT_EQ(json::parse(draft.text())["bays"].size(), 2u);
}

TEST(LevelDraft, ARefusedEditChangesNothing) {
  struct Case {
    const char* what;
    // The edits are captureless lambdas, which convert to plain function pointers; each runs on a
    // new draft, so no case can depend on another.
    std::string (*edit)(LevelDraft&);
    const char* why;
  };
  const Case cases[] = {
      {"remove past the end", [](LevelDraft& d) { return d.remove("bays", 2); }, "bays: has no entry 2 (it has 2)"},
      {"move in an empty list", [](LevelDraft& d) { return d.move("checkpoints", 0, {"5"}); },
       "checkpoints: has no entry 0 (it has 0)"},
      {"insert past the end",
       [](LevelDraft& d) {
         return d.insert("route", 4, {"1", "2"});
       },
       "route: has no entry 4 (it has 3)"},
      {"add to a text", [](LevelDraft& d) { return d.add("name", {"1"}); }, "name: is not a list"},
      {"no value", [](LevelDraft& d) { return d.add("bays", {}); }, "bays: give a value"},
      {"numbers mixed with words",
       [](LevelDraft& d) {
         return d.add("route", {"1", "x"});
       },
       "route: \"x\" is not a number"},
      {"half an object",
       [](LevelDraft& d) {
         return d.add("water", {"at=5", "side"});
       },
       "water: \"side\" is not key=value"},
      {"through a number", [](LevelDraft& d) { return d.set("bays.0.at", {"5"}); },
       "bays.0.at: no such place in the level"},
  };
  for (const Case& c : cases) {
    LevelDraft draft(kHandWritten, 0);
    EXPECT_EQ(c.edit(draft), c.why) << c.what;
    EXPECT_EQ(draft.text(), kHandWritten) << c.what;
    EXPECT_EQ(draft.undoable(), 0u) << c.what;
  }
}

TEST(LevelDraft, AProblemAppearsAndGoes) {
  LevelDraft draft(kHandWritten, 0);
  // Starting from a draft without problems proves that the one found next comes from the coin box;
  // its second number then changes from 40 to 2 and the problem goes.
  ASSERT_EQ(draft.problems(kBus), std::vector<std::string>{});
  ASSERT_EQ(draft.add("coinBoxes", {"150", "40"}), "");
  ASSERT_EQ(draft.problems(kBus).size(), 1u);
  ASSERT_EQ(draft.move("coinBoxes", 0, {"150", "2"}), "");
  EXPECT_EQ(draft.problems(kBus), std::vector<std::string>{});
}

TEST(LevelDraft, ProblemsNameTheFieldNotAFile) {
  LevelDraft draft = LevelDraft::fresh(1);
  EXPECT_EQ(draft.problems(kBus), std::vector<std::string>{"route: needs at least 2 points, found 0"});
  // The mode is checked against the kind the draft was made with, and a mismatch is reported
  // alone: the missing route is no longer listed.
  ASSERT_EQ(draft.set("mode", {"city"}), "");
  EXPECT_EQ(draft.problems(kBus), std::vector<std::string>{"mode: is \"city\" but the level is read as offroad"});
}
}  // namespace
