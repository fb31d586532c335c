#include "art/BusModels.h"

#include "art/BodyRoll.h"
#include "art/BusLamps.h"
#include "art/ModelPlacer.h"
#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/PointLight.h"

using platform::SceneObject;
using platform::VehicleGeometry;

namespace {
// Headlight beams: low and nearly flat on the road, so they need to be bright.
constexpr float kBeamIntensity = 9.0f;
constexpr float kBeamRange = 38.0f;  // metres

// The lamps the lamp code switches, under "Body/Lamps"; their glowing
// shapes come from the model file.
void lamps(SceneObject& body, const VehicleGeometry& g, BusLamps& lamp) {
  SceneObject& holder = SceneObject::create("Lamps", &body);
  const auto make = [&holder](const char* name) {
    SceneObject& o = SceneObject::create(name, &holder);
    o.setActive(false);
    return &o;
  };
  lamp.headLights = make("HeadLights");
  // The beams that light the road ahead, on and off with the lamps (at night).
  const float hw = BusModels::kWidth * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    auto& beam = SceneObject::create(side < 0 ? "BeamLeft" : "BeamRight", lamp.headLights).add<platform::PointLight>();
    beam.color = {1.0f, 0.95f, 0.82f};
    beam.intensity = kBeamIntensity;
    beam.range = kBeamRange;
    beam.spotAngle = 32.0f;
    beam.alwaysLit = true;
    beam.transform().setLocalPosition({side * (hw - 0.32f), 1.0f, g.front() - 0.2f});
    beam.transform().setLocalRotation(glm::angleAxis(glm::radians(-6.0f), platform::kRight));  // dipped
  }
  lamp.brakeLights = make("BrakeLights");
  lamp.reverseLights = make("ReverseLights");
  lamp.leftIndicator = make("IndicatorLeft");
  lamp.rightIndicator = make("IndicatorRight");
}
}  // namespace

std::string BusModels::modelPath(const std::string& model) {
  return platform::Application::dataDirectory() + "/models/" + model + ".glb";
}

void BusModels::prefetch(const std::vector<std::string>& models) {
  std::vector<std::string> paths;
  paths.reserve(models.size());
  for (const auto& model : models) paths.push_back(modelPath(model));
  platform::ModelLibrary::prefetch(paths);
  // Read side by side, then waited for here, so that building the scene never waits on a file.
  for (const auto& path : paths) platform::ModelLibrary::get(path);
}

BusModels::Bus BusModels::bus(const std::string& name, const std::string& model, glm::vec3 colour,
                              const VehicleGeometry& g, SceneObject* parent) {
  // What the game moves and finds by name is made here, where the catalogue's
  // geometry puts it, headless or not; the model file only dresses it.
  Bus made;
  SceneObject& root = SceneObject::create(name, parent);
  made.root = &root;
  // The body, glass, doors and lamps lean together on the springs; the wheels stay.
  SceneObject& sprung = SceneObject::create("Body", &root);
  root.add<BodyRoll>().body = &sprung;
  for (int i = 0; i < g.wheelCount(); ++i) {
    SceneObject& wheel = SceneObject::create("Wheel" + std::to_string(i), &root);
    wheel.transform().setLocalPosition(g.wheelPosition(i));
    made.wheels.push_back(&wheel);
  }

  // Two leaves slide apart along the outside of the right wall.
  const float leafX = kWidth * 0.5f + 0.06f, leafY = kFloorHeight + 1.05f;
  made.doorClosed = {leafX, leafY, kDoorCentre.z - 0.32f};
  made.doorClosed2 = {leafX, leafY, kDoorCentre.z + 0.32f};
  made.doorOpen = {leafX + 0.05f, leafY, kDoorCentre.z - 0.95f};
  made.doorOpen2 = {leafX + 0.05f, leafY, kDoorCentre.z + 0.95f};
  made.doorLeaf = &SceneObject::create("DoorLeaf", &sprung);
  made.doorLeaf->transform().setLocalPosition(made.doorClosed);
  made.doorLeaf2 = &SceneObject::create("DoorLeaf2", &sprung);
  made.doorLeaf2->transform().setLocalPosition(made.doorClosed2);

  made.driverSeat = &SceneObject::create("DriverSeat", &root);
  made.driverSeat->transform().setLocalPosition(kDriverSeat);
  for (int i = 0; i < 3; ++i) {
    SceneObject& seat = SceneObject::create("Seat" + std::to_string(i), &root);
    seat.transform().setLocalPosition(kSeats[i]);
    made.seats.push_back(&seat);
  }
  lamps(sprung, g, root.add<BusLamps>());
  ModelPlacer::place(*platform::ModelLibrary::get(modelPath(model)), root, {{"body", colour}});
  return made;
}
