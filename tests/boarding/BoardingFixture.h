/*
 * Gives the boarding tests a small hand-built scene in place of the full level. SetUp opens an
 * in-memory preference store, captures the log and registers the scene builder; load() then picks
 * the vehicle and switches to the scene, which runs the builder and fills the pointers in `o`. A
 * test therefore calls load() before it touches `o` or the accessors, and afterwards either moves
 * the soldier onto the entry point or calls touchEntryPoint().
 */
#pragma once
#include <string>
#include <vector>

#include "boarding/BusInsideControlling.h"
#include "boarding/DoorAnimation.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenery/FrameFixture.h"
#include "vehicle/PlayerHandler.h"

// The few objects boarding touches: HUD, sound registry, level controller and
// layout, the bus with its door, the soldier with its entry-point trigger.
class BoardingTest : public FrameTest {
 protected:
  // Borrowed pointers into the loaded scene; the scene owns the objects, so nothing here is
  // deleted.
  struct Objects {
    platform::SceneObject* joystickPanel;
    platform::SceneObject* controlsPanel;
    platform::AudioSource* doorOpen;
    platform::SceneObject* dummyDriver;
    platform::SceneObject* drivingCam;
    platform::SceneObject* parkingPoint;
    platform::SceneObject* bay0;
    platform::SceneObject* arrows0;
    platform::SceneObject* otherBus;
    platform::SceneObject* bus;
    platform::SceneObject* leaf;
    platform::SceneObject* leaf2;
    platform::SceneObject* cutSceneCam;
    platform::SceneObject* busSounds;
    platform::SceneObject* soldier;
    platform::SceneObject* soldierModel;
    platform::SceneObject* robotCam;
    platform::SceneObject* footSound;
    platform::Collider* entryPoint;
  };
  static constexpr glm::vec3 kEntryPoint{10.0f, 0.0f, 0.0f};
  // Value-initialised, so every pointer is null until load() has run.
  Objects o{};
  std::vector<std::string> log;

  void SetUp() override {
    platform::PreferenceStore::openInMemory();
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    platform::Log::setSink([this](const std::string& line) { log.push_back(line); });
    // The name has to match the one load() asks for, since that is how the builder is found.
    platform::Engine::get().registerScene("GamePlay 2", {nullptr, [this](platform::Scene& scene,
                                                                         std::shared_ptr<void>) { build(scene); }});
  }
  void TearDown() override {
    // The sink goes first, so lines written during the base teardown no longer reach `log`; the
    // preference store stays open until that teardown is over.
    platform::Log::setSink({});
    FrameTest::TearDown();
    platform::PreferenceStore::close();
  }
  // The bus in play is vehicle 1; vehicle 0 stands by, switched off.
  void load() {
    // Chosen before the scene loads, so the selection is already in place when the scene's
    // components start.
    PlayerPrefsHandler::VehicleSelected(1);
    platform::Engine::get().loadScene("GamePlay 2");
    // Applied by hand instead of waiting for a frame, because the next line already needs the
    // `o.bus` that build() sets.
    platform::Engine::get().applySceneSwitch();
    // build() makes no child of this name, so it is looked up once the scene is in place.
    o.busSounds = o.bus->child("All Audio Sources");
  }
  // Dereferences without a check, as busBody() does, so load() must come first.
  BusInsideControlling& boarding() const { return *o.soldier->get<BusInsideControlling>(); }
  platform::RigidBody& busBody() const { return *o.bus->get<platform::RigidBody>(); }
  // What the soldier's trigger reports when it meets the entry point.
  void touchEntryPoint() { boarding().onTriggerEnter(*o.entryPoint); }

 private:
  // Creates the object and sets its active flag before the caller adds components; without a
  // parent it becomes a root object.
  static platform::SceneObject& make(platform::Scene& scene, const char* name, bool active,
                                     platform::SceneObject* parent = nullptr) {
    auto& made = scene.create(name, parent);
    made.setActive(active);
    return made;
  }

  void build(platform::Scene& scene) {
    auto& ui = scene.create("ui").add<UiObjectController>();
    // The double assignment gives the component and `o` the same object, so a test sees exactly
    // what the game code switches.
    o.joystickPanel = ui.leftJoyStickPanel = &make(scene, "leftJoyStickPanel", true);
    o.controlsPanel = ui.gamePlayControlsPanel = &make(scene, "gamePlayControlsPanel", false);
    ui.distRemaining = &make(scene, "distRemaining", true).add<platform::Text>();

    auto& sounds = scene.create("sounds").add<AudioManagerMM>();
    o.doorOpen = sounds.doorOpen = &make(scene, "doorOpen", true).add<platform::AudioSource>();
    o.doorOpen->clip = platform::SoundBank::get("door-open");

    // Vehicle 0 has a body and a controller but no PlayerHandler and no door, so code that picked
    // entry 0 by mistake would show up in the tests.
    o.otherBus = &make(scene, "otherBus", false);
    o.otherBus->add<platform::RigidBody>();
    o.otherBus->add<platform::VehicleController>();
    o.bus = &make(scene, "bus", false);
    o.bus->setTag("Player");
    o.bus->add<platform::RigidBody>();
    o.bus->add<platform::VehicleController>();
    auto& handler = o.bus->add<PlayerHandler>();
    handler.driverPath.waypoints = {{0, 0, 0}, {0, 0, -3}};
    o.cutSceneCam = handler.cutSceneCamEntering = &make(scene, "cutSceneCamEntering", false);
    handler.dummyDriverPos = &make(scene, "dummyDriverPos", true, o.bus);
    auto& door = o.bus->add<DoorAnimation>();
    o.leaf = door.Door = &make(scene, "Door", true, o.bus);
    o.leaf2 = door.door2 = &make(scene, "door2", true, o.bus);
    // Only the open positions are set. The closed ones keep their defaults, and the timeline test
    // expects the leaf back at zero after closing.
    door.DoorOpenn = {1.0f, 0.0f, 0.0f};
    door.DoorOpenn2 = {-1.0f, 0.0f, 0.0f};

    auto& level = scene.create("level").add<LevelControlling>();
    level.setEnabled(false);  // its frame loop (fuel, play time) is not under test here
    // The order matters: index 1 must be `o.bus`, to agree with VehicleSelected(1) in load().
    level.playerContainer = {o.otherBus, o.bus};
    o.dummyDriver = level.dummyDriver = &make(scene, "dummyDriver", false);
    o.dummyDriver->add<platform::PathMover>();
    o.drivingCam = level.drivingCam = &make(scene, "drivingCam", false);
    o.drivingCam->add<platform::VehicleCamera>();
    o.parkingPoint = &make(scene, "parkingPoint", false);
    level.parkingPointObject = &o.parkingPoint->transform();

    auto& layout = scene.create("layout").add<LevelWiseControllingCity>();
    o.bay0 = &make(scene, "bay0", true);
    // Away from the origin, so a test can tell that the parking marker was really moved to the
    // bay.
    o.bay0->transform().setPosition({5.0f, 0.0f, -20.0f});
    layout.vehicleParkPos = {&o.bay0->transform()};
    o.arrows0 = &make(scene, "arrows0", false);
    layout.arrowsPickPointWise = {o.arrows0};

    o.soldier = &make(scene, "driver", true);
    // Child order matters here. Boarding hides the soldier's second child, so "Body" has to be
    // created first and "Gun" directly after it; the foot sound and the feet follow.
    make(scene, "Body", true, o.soldier);
    o.soldierModel = &make(scene, "Gun", true, o.soldier);
    auto& inside = o.soldier->add<BusInsideControlling>();
    o.robotCam = inside.robotCam = &make(scene, "robotCam", true);
    o.footSound = inside.footSound = &make(scene, "footSound", true, o.soldier);
    auto& steps = o.footSound->add<platform::AudioSource>();
    steps.clip = platform::SoundBank::get("footstep");
    steps.loop = true;
    o.soldier->add<platform::RigidBody>().setKinematic(true);
    o.soldier->add<platform::Collider>();
    // A second collider on the soldier, so that walking into the entry point can raise the trigger
    // twice in one physics step. Boarding has to cope with that and still run once.
    make(scene, "Feet", true, o.soldier).add<platform::Collider>().center = {0.0f, -0.4f, 0.0f};

    auto& entry = make(scene, "BusEnterPoint", true);
    // Ten units from where the soldier starts, so nothing touches the trigger until a test moves
    // him there.
    entry.transform().setPosition(kEntryPoint);
    entry.setTag("BusEnterPoint");
    o.entryPoint = &entry.add<platform::Collider>();
    o.entryPoint->isTrigger = true;
  }
};
