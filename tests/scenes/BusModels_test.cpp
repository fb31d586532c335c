/*
 * Checks that the model files and the buses built by BusModels agree with the geometry the rest of
 * the game relies on. The first test loads the catalogue and, for each entry, compares the nodes
 * of its model file with the wheel positions, door leaves and seats. The other two build a bus
 * from a hand-made geometry and look up its parts by name, once drawn and once headless. The
 * fixture resets the engine and the model library around each test, so no scene object or loaded
 * model carries over.
 */
#include "art/BusModels.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/ModelLibrary.h"
#include "scenes/VehicleCatalog.h"

using platform::SceneObject;

namespace {
class BusModelsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::Application::setDataDirectory(SD_SOURCE_DIR "/data");
    platform::ModelLibrary::reset();
  }
  void TearDown() override {
    // Put back here and not at the end of the headless test, so a failed ASSERT there cannot leave
    // later tests headless.
    platform::Application::setHeadless(false);
    platform::ModelLibrary::reset();
    platform::Engine::reset();
  }
};

// Recurses through the transforms, counting the object itself as well as all below it, so 0 means
// nothing in the whole tree has a renderer.
int renderers(const SceneObject& object) {
  int n = object.get<platform::MeshRenderer>() ? 1 : 0;
  for (const platform::Transform* child : object.transform().children()) n += renderers(child->object());
  return n;
}
}  // namespace

// The physics hangs the wheels and the boarding walks to the door where the
// catalogue says: each bus's model file must draw them there.
TEST_F(BusModelsTest, EveryModelFitsItsCataloguesGeometry) {
  const VehicleCatalog catalog = VehicleCatalog::load(SD_SOURCE_DIR "/data/vehicles.json");
  ASSERT_EQ(catalog.error(), "");
  for (const VehicleEntry& bus : catalog.vehicles()) {
    SCOPED_TRACE(bus.name);
    const auto file = platform::ModelFile::load(BusModels::modelPath(bus.model));
    ASSERT_EQ(file.error, "");
    int wheels = 0;
    // rfind with position 0 is a prefix test. Only nodes without a parent count, so a part inside
    // a wheel whose name also starts with "Wheel" would not raise the number.
    for (const auto& node : file.nodes) wheels += node.parent < 0 && node.name.rfind("Wheel", 0) == 0 ? 1 : 0;
    EXPECT_EQ(wheels, bus.geometry.wheelCount());
    for (int i = 0; i < bus.geometry.wheelCount(); ++i) {
      // Looked up by name, so the order of the nodes in the file does not matter, but the number
      // in the name must match the geometry's index.
      const int at = file.find("Wheel" + std::to_string(i));
      // Has to stop the test: a negative index cast to size_t would read far outside the nodes.
      ASSERT_GE(at, 0) << i;
      const glm::vec3 d = file.nodes[static_cast<std::size_t>(at)].position - bus.geometry.wheelPosition(i);
      EXPECT_LT(glm::length(d), 1e-3f) << "wheel " << i;
    }
    SceneObject& made = *BusModels::bus("Bus", bus.model, bus.colour, bus.geometry, nullptr).root;
    // Handed to the searches below, so that the leaves are looked for in relation to the body
    // node.
    const int body = file.find("Body");
    for (const char* leaf : {"DoorLeaf", "DoorLeaf2"}) {
      const int at = file.find(leaf, body);
      ASSERT_GE(at, 0) << leaf;
      const glm::vec3 d = file.nodes[static_cast<std::size_t>(at)].position -
                          made.child(std::string("Body/") + leaf)->transform().localPosition();
      EXPECT_LT(glm::length(d), 1e-3f) << leaf;
    }
    for (const char* seat : {"DriverSeat", "Seat0", "Seat1", "Seat2"}) {
      const int at = file.find(seat);
      ASSERT_GE(at, 0) << seat;
      EXPECT_LT(glm::length(file.nodes[static_cast<std::size_t>(at)].position -
                            made.child(seat)->transform().localPosition()),
                1e-3f)
          << seat;
    }
  }
}

TEST_F(BusModelsTest, TheFileDressesTheBusInItsCatalogueColour) {
  const glm::vec3 colour{0.1f, 0.7f, 0.2f};
  const auto geometry = platform::VehicleGeometry::bus(8.6f, 4, 0.42f);
  SceneObject& bus = *BusModels::bus("Bus", "shuttle", colour, geometry, nullptr).root;
  ASSERT_NE(bus.child("Body/BusBody"), nullptr);
  bool painted = false;
  for (const platform::Transform* part : bus.child("Body/BusBody")->transform().children()) {
    const auto* renderer = part->object().get<platform::MeshRenderer>();
    // One matching child is enough. The comparison is exact and drops the alpha, so the tint must
    // reach the material unchanged.
    painted = painted || (renderer && glm::vec3(renderer->material->color) == colour);
  }
  EXPECT_TRUE(painted) << "the parts tinted \"body\" wear the catalogue's colour";
  for (const char* lamp : {"HeadLights", "BrakeLights", "ReverseLights", "IndicatorLeft", "IndicatorRight"}) {
    const SceneObject* o = bus.child(std::string("Body/Lamps/") + lamp);
    ASSERT_NE(o, nullptr) << lamp;
    EXPECT_NE(o->get<platform::MeshRenderer>(), nullptr) << lamp << " draws the file's lamp";
  }
  EXPECT_NE(bus.child("Wheel0/Tyre"), nullptr);
  EXPECT_NE(bus.child("Body/DoorLeaf/DoorGlass"), nullptr);
  EXPECT_NE(bus.child("Body/Cab"), nullptr);
}

TEST_F(BusModelsTest, HeadlessTheBusIsAllThereUndrawn) {
  // Set before the bus is made, because the build is what must leave out the renderers.
  platform::Application::setHeadless(true);
  const auto geometry = platform::VehicleGeometry::bus(11.4f, 6, 0.46f);
  const BusModels::Bus bus = BusModels::bus("Bus", "troopCarrier", glm::vec3(0.5f), geometry, nullptr);
  EXPECT_EQ(bus.wheels.size(), 6u);
  ASSERT_NE(bus.doorLeaf, nullptr);
  ASSERT_NE(bus.doorLeaf2, nullptr);
  EXPECT_EQ(bus.seats.size(), 3u);
  EXPECT_NE(bus.root->child("Body/Lamps/HeadLights/BeamLeft"), nullptr);
  EXPECT_EQ(renderers(*bus.root), 0);
  // SetUp reset the library, so 0 shows that the wheels, leaves, seats and lamp beam above were
  // made without reading a model file.
  EXPECT_EQ(platform::ModelLibrary::filesOpened(), 0);
}
