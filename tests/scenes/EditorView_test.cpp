#include "scenes/EditorView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/LevelEditing.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "scenes/EditorScene.h"

namespace {
constexpr glm::vec3 kBus{2.5f, 2.6f, 11.0f};
// A straight road north from (0, 10): 310 m, places along it easy to tell.
const std::string kLevel = R"({"mode": "city", "name": "Straight", "district": "suburb",
  "theme": {"time": "noon", "weather": "clear"},
  "route": [[0, 10], [0, -300]], "bays": [100, 200],
  "passengers": [[6, -3], [6, 3], [6, 0]], "coinBoxes": [[150, 40]],
  "water": [{"at": 60, "side": 30, "size": [16, 16]}]})";

TEST(EditorView, EachProblemStandsAtItsEntry) {
  const auto built = EditorView::build(kLevel, 0, kBus);
  ASSERT_TRUE(built->ok);
  ASSERT_EQ(built->problems.size(), 1u) << built->problems.front();
  const std::vector<EditorView::Handle> handles = EditorView::handles(*built);
  // The coin box 150 m along and 40 m right: 150 m north of the start, 40 m east.
  const glm::vec3 at = EditorView::placeOf(built->problems.front(), handles, glm::vec3(-1.0f));
  EXPECT_NEAR(at.x, 40.0f, 0.01f);
  EXPECT_NEAR(at.z, -140.0f, 0.01f);
  struct Case {
    const char* problem;
    glm::vec3 at;
  };
  const Case cases[] = {
      {"bays[1]: does not hold the bus", {0.0f, 0.0f, -190.0f}},
      {"water[0].size[0]: too small", {30.0f, 0.0f, -50.0f}},
      {"route: needs a bend", {0.0f, 0.0f, 10.0f}},
      {"roadActors[3]: is not closed", glm::vec3(-1.0f)},
  };
  for (const Case& c : cases) {
    const glm::vec3 found = EditorView::placeOf(c.problem, handles, glm::vec3(-1.0f));
    EXPECT_NEAR(glm::distance(found, c.at), 0.0f, 0.01f) << c.problem;
  }
}

TEST(EditorView, APlaceClickedLiesAlongTheRouteFromTheNearestPoint) {
  const auto built = EditorView::build(kLevel, 0, kBus);
  struct Case {
    const char* field;
    glm::vec3 ground;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"bays", {3.0f, 0.0f, -50.0f}, {"60"}},
      // A coin box stays on the road: 10 m wide, a metre in from each edge.
      {"coinBoxes", {9.0f, 0.0f, -90.0f}, {"100", "4"}},
      {"water", {-25.0f, 0.0f, -150.0f}, {"at=160", "side=-25", "size=16,16"}},
      // Mud lies on the road, as wide as it.
      {"mud", {2.0f, 0.0f, -50.0f}, {"at=60", "side=2", "size=10,16"}},
      {"route", {12.4f, 0.0f, -401.0f}, {"12", "-401", "20"}},
      {"roundabout", {5.0f, 0.0f, -50.0f}, {"roundabout=5,-50", "radius=16"}},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorView::valueAt(*built, c.field, 0, c.ground, false), c.words) << c.field;
  // A water moved keeps its size.
  EXPECT_EQ(EditorView::valueAt(*built, "water", 0, {-20.0f, 0.0f, -100.0f}, true),
            (std::vector<std::string>{"at=110", "side=-20", "size=16,16"}));
}

TEST(EditorView, ARefusedFileShowsItsProblemAndNoLevel) {
  const auto built = EditorView::build("{\"mode\": \"city\"}", 0, kBus);
  EXPECT_FALSE(built->ok);
  EXPECT_EQ(built->problems, std::vector<std::string>{"name: is missing"});
  EXPECT_TRUE(EditorView::handles(*built).empty());
}

// An edit is taken up by the view once the workers have rebuilt it, and the
// frames go on meanwhile.
TEST(EditorView, RebuildsAfterAnEditWithoutHoldingTheFrame) {
  platform::Engine::reset();
  platform::Input::reset();
  LevelEditing::start(LevelDraft(kLevel, 0));
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("Editor", editorScene());
  engine.loadScene("Editor");
  engine.applySceneSwitch();
  const auto view = [] { return platform::SceneObject::findObjectOfType<EditorView>(); };
  ASSERT_NE(view(), nullptr);
  // Frames as a window would run them, while the workers rebuild.
  const auto settle = [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      engine.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while ((view()->rebuilding() || !view()->shown() || view()->shown()->text != LevelEditing::draft()->text()) &&
             std::chrono::steady_clock::now() < until);
  };
  settle();
  ASSERT_NE(view()->shown(), nullptr);
  EXPECT_EQ(view()->shown()->problems.size(), 1u);
  view()->edit({"move", "coinBoxes", "0", "150", "2"});
  settle();
  EXPECT_EQ(view()->shown()->text, LevelEditing::draft()->text());
  EXPECT_TRUE(view()->shown()->problems.empty());
  platform::Engine::reset();
}
}  // namespace
