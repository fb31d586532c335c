/*
 * Checks that scenery is split into meshes by square ground cells without losing geometry. The
 * first test places two boxes and counts the cells they fill; the second builds a real level's
 * scenery unsplit and compares its triangle totals with those of the split meshes. Totals can be
 * compared because splitting moves whole parts between meshes.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/LevelLibrary.h"
#include "platform/render/Mesh.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Models.h"

namespace {
std::size_t triangles(const std::vector<std::shared_ptr<platform::Mesh>>& meshes) {
  std::size_t total = 0;
  for (const auto& mesh : meshes) total += mesh->indices.size() / 3;
  return total;
}
}  // namespace

TEST(SceneryCells, PartsGoToTheCellOfTheGroundTheyStandOn) {
  struct Case {
    const char* name;
    glm::vec3 a, b;
    std::size_t cells;
  };
  for (const Case& c :
       {Case{"same cell", {10, 0, 10}, {70, 5, 70}, 1}, Case{"next cell east", {10, 0, 10}, {90, 0, 10}, 2},
        Case{"either side of zero", {-10, 0, 10}, {10, 0, 10}, 2},
        Case{"height does not matter", {10, 0, 10}, {10, 300, 10}, 1}}) {
    SCOPED_TRACE(c.name);
    // With 80 m cells, x = 10 and 70 share cell 0 while 90 falls in cell 1. -10 must round down to
    // cell -1; cutting towards zero would merge it with 10.
    Models::Cells cells(80.0f);
    Models::addBox(cells.at(c.a), c.a, glm::vec3(1.0f), glm::vec3(1.0f));
    Models::addBox(cells.at(c.b), c.b, glm::vec3(1.0f), glm::vec3(1.0f));
    EXPECT_EQ(cells.meshes().size(), c.cells);
    // A box has 12 triangles, so two make 24 however many cells they fill.
    EXPECT_EQ(triangles(cells.meshes()), 24u);
  }
}

TEST(SceneryCells, ALevelsSceneryIsSplitWithNothingLost) {
  const Level level = LevelLibrary::load(std::string(SD_SOURCE_DIR) + "/data/" + LevelLibrary::relativePath(0, 1), 0);
  ASSERT_TRUE(level.ok()) << level.error;
  // The unsplit reference, filled with the same Models calls for each kind of building and prop.
  platform::Mesh painted, walls, roofs;
  for (const Level::Building& b : level.buildings) {
    if (b.plain) {
      Models::addBox(painted, b.pose.position, b.size, b.colour);
    } else {
      Models::addBuilding(walls, roofs, painted, b.pose.position, b.pose.heading, b.size, b.colour);
    }
  }
  for (const Level::Prop& t : level.trees) Models::addTree(painted, t.position, t.scale);
  unsigned seed = 1;
  // The seeds run 13, 26, 39 and so on, one per rock.
  for (const Level::Prop& r : level.rocks) Models::addRock(painted, r.position, r.scale, seed++ * 13u);

  const LevelBuilder::Scenery scenery = LevelBuilder::sceneryMeshes(level);
  // More than three meshes shows that the level really was split.
  EXPECT_GT(scenery.painted.size(), 3u);
  EXPECT_EQ(triangles(scenery.painted), painted.indices.size() / 3);
  // Walls and roofs are split by the same cells, each on its own surface.
  ASSERT_GT(walls.indices.size(), 0u);
  EXPECT_GT(scenery.facades.size(), 3u);
  EXPECT_EQ(scenery.roofs.size(), scenery.facades.size());
  EXPECT_EQ(triangles(scenery.facades), walls.indices.size() / 3);
  EXPECT_EQ(triangles(scenery.roofs), roofs.indices.size() / 3);
  // Trees are round: their cells can be drawn thinner from afar.
  bool anyDistant = false;
  for (const auto& mesh : scenery.painted) anyDistant = anyDistant || mesh->distant != nullptr;
  EXPECT_EQ(anyDistant, !level.trees.empty());
}
