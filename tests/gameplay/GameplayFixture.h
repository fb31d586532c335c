/*
 * Prepares the engine for a test and builds the small scene the test plays in. SetUp registers the
 * scenes but loads none: a test first stores the progress it wants, then calls loadGameplay and
 * moves time on with step or run. Each load runs build, which fills scene anew, so pointers taken
 * before a load are stale after it. The build steps depend on one another, because the HUD is
 * wired to a bus that must already stand in the row.
 */
#pragma once
// A small "GamePlay 2" for the game's tests: the game's own HUD (with the
// clock, the refill offer and the buttons' handlers), sound registry and
// buses from the scene builders, parked in a row, and small hand-placed
// levels, passengers and radio, so each test knows where every bay and bus
// stands. Switched in through a real scene load.
// Header-only, so the gameplay, vehicle and audio test programs share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManagerRadio.h"
#include "audio/IndicatorController.h"
#include "boarding/DoorAnimation.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/FuelHandling.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/TimeUPHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RecordingAds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/Animator.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameHud.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/VehicleCatalog.h"
#include "vehicle/PassengerController.h"
#include "vehicle/PlayerHandler.h"

// The objects of one load that tests reach for besides the single instances.
struct GameplayObjects {
  // None of these pointers owns its object: the objects belong to the loaded scene and go with it.
  // Buses are in catalogue order, levels in order of their index from 0 to 14.
  std::vector<platform::SceneObject*> buses;
  std::vector<platform::SceneObject*> cityLevels;
  std::vector<platform::SceneObject*> offroadLevels;
  platform::SceneObject* parkingPoint = nullptr;
  platform::SceneObject* driver = nullptr;
  platform::SceneObject* dummyDriver = nullptr;
  platform::SceneObject* drivingCam = nullptr;
  // The entering camera of the selected bus, not an object made by the fixture.
  platform::SceneObject* cutSceneCam = nullptr;
  platform::SceneObject* mapCam = nullptr;
  TimeUPHandler* timer = nullptr;
  FuelHandling* fuelHandling = nullptr;
  GameButtonController* buttons = nullptr;
  AudioManagerRadio* radio = nullptr;
  platform::Text* clock = nullptr;
  // Two separate empty materials, so a test can tell by the pointer which sky is in use.
  std::shared_ptr<platform::Material> citySky = std::make_shared<platform::Material>();
  std::shared_ptr<platform::Material> offroadSky = std::make_shared<platform::Material>();
};

// Derived fixtures load the scene themselves, because the build reads the preferences as they
// stand at that moment; a bus selected later has no effect on the wiring until the next load.
class GameplayFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr int kBuses = 3;
  static constexpr int kPassengers = 3;

  // Owned by the ad service once installed, so it may be used only until TearDown installs
  // another.
  RecordingAds* ads = nullptr;
  std::vector<std::string> logLines;
  GameplayObjects scene;
  // Runs at the end of each build, for objects a single test needs.
  std::function<void(platform::Scene&)> extraObjects;

  void SetUp() override {
    // Comes first, because the scenes below are registered with the engine that this leaves.
    platform::Engine::reset();
    // Keeps tests away from a player's saved data and from each other's.
    platform::PreferenceStore::openInMemory();
    auto recording = std::make_unique<RecordingAds>();
    // Taken before the move below, which leaves the unique pointer empty.
    ads = recording.get();
    platform::AdService::install(std::move(recording));
    platform::Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    platform::AudioListener::setVolume(1.0f);
    platform::Engine::get().registerScene("GamePlay 2",
                                          {nullptr, [this](platform::Scene& s, std::shared_ptr<void>) { build(s); }});
    // The menu is an empty scene; it only has to exist so that the home button has somewhere to
    // go.
    platform::Engine::get().registerScene("MainMenu", {nullptr, [](platform::Scene&, std::shared_ptr<void>) {}});
  }

  void TearDown() override {
    // The engine goes first, while the log, the ads and the preferences that its objects may use
    // are still in place.
    platform::Engine::reset();
    // The sink holds this fixture's address, so it must not outlast the test.
    platform::Log::setSink({});
    platform::AdService::install(std::make_unique<platform::NoAdService>());
    platform::PreferenceStore::close();
  }

  // Switches "GamePlay 2" in with the progress stored now.
  void loadGameplay() {
    // This only asks for the switch; the next line carries it out without running a frame, so a
    // test can still change the new scene before its first frame.
    platform::Engine::get().loadScene("GamePlay 2");
    platform::Engine::get().applySceneSwitch();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) platform::Engine::get().frame(kFrame);
  }
  // Frames for this many seconds of game time at time scale 1.
  void run(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // These accessors follow the instance pointer without a check, so a gameplay scene has to be
  // loaded before they are called.
  static UiObjectController& ui() { return *UiObjectController::Instance(); }
  static AudioManagerMM& sounds() { return *AudioManagerMM::Instance(); }
  static LevelControlling& level() { return *LevelControlling::Instance(); }
  static LevelWiseControllingCity& layout() { return *LevelWiseControllingCity::Instance(); }
  static PlayerHandler& bus() { return *PlayerHandler::Instance(); }
  // The index is the place in the row, below kBuses, and 0 is the first bus whichever one is
  // selected.
  platform::VehicleController& vehicle(int index = 0) const {
    return *scene.buses[static_cast<std::size_t>(index)]->get<platform::VehicleController>();
  }
  // A null pointer counts as hidden. Only the object's own flag is read, so a panel under a hidden
  // parent can still count as shown.
  static bool shown(const platform::SceneObject* o) { return o && o->activeSelf(); }
  static bool shown(const platform::Behaviour* b) { return b && b->object().activeSelf(); }
  // The whole line has to match, not just a part of it.
  bool logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
  }
  long logCount(const std::string& line) const { return std::count(logLines.begin(), logLines.end(), line); }

  // A trigger volume with a tag, as coin boxes, checkpoints and zones are.
  static platform::Collider& trigger(const std::string& name, const std::string& tag) {
    // Tests hand the collider straight to a handler's onTriggerEnter, so it needs no position and
    // does not have to touch a bus.
    platform::SceneObject& o = platform::SceneObject::create(name);
    o.setTag(tag);
    auto& collider = o.add<platform::Collider>();
    collider.isTrigger = true;
    return collider;
  }

 private:
  static platform::SceneObject& make(platform::Scene& s, const std::string& name, platform::SceneObject* parent,
                                     bool active = true) {
    // The active state is set before the caller adds components, so those of a hidden object are
    // added while it is already hidden.
    platform::SceneObject& o = s.create(name, parent);
    o.setActive(active);
    return o;
  }
  // Ten seconds of silence: sources play only with a clip.
  static std::shared_ptr<platform::AudioClip> clip(const std::string& name) {
    auto made = std::make_shared<platform::AudioClip>();
    made->name = name;
    // 1000 samples at 100 a second make the ten seconds while keeping the clip tiny.
    made->sampleRate = 100;
    made->samples.assign(1000, 0);
    return made;
  }
  void build(platform::Scene& s) {
    // The lists are filled by appending, so without this a second load would keep the dead buses
    // and levels of the first at the front.
    scene = GameplayObjects{};
    // The controller comes first, so it reaches the HUD before the HUD's own onCreate.
    platform::SceneObject& controller = make(s, "LevelControlling", nullptr);
    auto& lc = controller.add<LevelControlling>();
    // Has to run before buildHud, which looks up the selected bus in scene.buses.
    buildBuses(s, lc);
    buildHud(s, lc);
    makeSoundRegistry(s);
    buildLevels(s, lc);

    platform::SceneObject& radio = make(s, "Radio", nullptr);
    scene.radio = &radio.add<AudioManagerRadio>();
    scene.radio->radioMusicSourceGP = &radio.add<platform::AudioSource>();
    for (int i = 0; i < 5; ++i) scene.radio->radioMusicClipGP.push_back(clip("radio" + std::to_string(i)));
    // Runs last, so extra objects can rely on everything above being there.
    if (extraObjects) extraObjects(s);
  }

  // The game's own HUD, as the gameplay scene builds it, wired to the
  // selected bus; its handlers sit on one manager object.
  void buildHud(platform::Scene& s, LevelControlling& lc) {
    platform::SceneObject& manager = make(s, "GameManager", nullptr);
    auto& hud = manager.add<UiObjectController>();
    // The clock and button handlers are added before the HUD is built, because the builder takes
    // them as arguments and wires them up.
    scene.timer = &manager.add<TimeUPHandler>();
    scene.buttons = &manager.add<GameButtonController>();
    // A stored selection past the row is held to the last bus, so 5 becomes 2. buildBuses clamps
    // in the same way, and the two must agree, or the HUD and the entering camera would belong to
    // different buses.
    const int selected = std::clamp(PlayerPrefsHandler::VehicleSelected(), 0, kBuses - 1);
    platform::SceneObject& music = make(s, "musicContainer", nullptr, false);
    GameHud::build(s, {&hud, scene.buttons, scene.timer, &vehicle(selected), &music, &lc});
    // Read only after the HUD is built, since the builder fills in both the clock's text and the
    // fuel panel.
    scene.clock = scene.timer->timetext;
    scene.fuelHandling = hud.fuelPanel->get<FuelHandling>();
  }

  void buildBuses(platform::Scene& s, LevelControlling& lc) {
    platform::SceneObject& ground = make(s, "Ground", nullptr);
    // The box is 1 high and centred at -0.5, so its top lies at height 0.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.add<platform::Collider>().size = {400.0f, 1.0f, 400.0f};

    scene.drivingCam = &make(s, "drivingCam", nullptr, false);
    scene.mapCam = &make(s, "mapCamOffroad", nullptr);
    scene.mapCam->transform().setPosition({0.0f, 50.0f, 0.0f});
    scene.driver = &make(s, "driver", nullptr);
    scene.dummyDriver = &make(s, "dummyDriver", nullptr, false);
    // The dummy driver gets the same three components as the passengers below.
    scene.dummyDriver->add<platform::PathMover>();
    scene.dummyDriver->add<platform::Animator>();
    scene.dummyDriver->add<PassengerController>();
    lc.driver = scene.driver;
    lc.dummyDriver = scene.dummyDriver;
    lc.drivingCam = scene.drivingCam;
    lc.mapCamOffroad = scene.mapCam;

    // The catalogue's first buses as the game builds them, parked in a row.
    platform::SceneObject& players = make(s, "playerContainer", nullptr);
    const int selected = std::clamp(PlayerPrefsHandler::VehicleSelected(), 0, kBuses - 1);
    // The catalogue must hold at least kBuses vehicles, as the entries are taken by index without
    // a check.
    for (int i = 0; i < kBuses; ++i) {
      BusParts parts = gamePlayBus(players, i, VehicleCatalog::get().vehicles()[static_cast<std::size_t>(i)]);
      platform::SceneObject& b = *parts.model.root;
      // The buses stand 10 apart, at x 0, 10 and 20, and start 1 above the ground.
      b.transform().setPosition({10.0f * static_cast<float>(i), 1.0f, 0.0f});
      for (int p = 0; p < kPassengers; ++p) {
        // The passenger's number is its lane: the paths start side by side at x 0, 1 and 2, run
        // from z 5 to z 1 and then meet at one point.
        const float lane = static_cast<float>(p);
        parts.handler->pathForPassenger.push_back(
            platform::Path{{{lane, 0.0f, 5.0f}, {lane, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}});
      }
      if (i == selected) scene.cutSceneCam = parts.handler->cutSceneCamEntering;
      lc.playerContainer.push_back(&b);
      scene.buses.push_back(&b);
    }
  }

  void buildLevels(platform::Scene& s, LevelControlling& lc) {
    lc.cityMode = &make(s, "cityMode", nullptr, false);
    lc.citySkyBoxMat = scene.citySky;
    lc.offRoadSkyBoxMat = scene.offroadSky;
    platform::SceneObject& park = make(s, "parkingPointObject", nullptr, false);
    park.setTag("Park");
    park.add<platform::Collider>().isTrigger = true;
    lc.parkingPointObject = &park.transform();
    scene.parkingPoint = &park;
    platform::SceneObject& civilians = make(s, "civilianParent", nullptr);

    // Mode 0 is the city and mode 1 offroad, with 15 levels each. The containers all start hidden,
    // so a level found active was switched on after the build.
    for (int mode = 0; mode < 2; ++mode) {
      for (int index = 0; index < 15; ++index) {
        const std::string name = (mode == 0 ? "City" : "Offroad") + std::to_string(index);
        platform::SceneObject& container = make(s, name, nullptr, false);
        auto& plan = container.add<LevelWiseControllingCity>();
        plan.startPos = &make(s, "startPos", &container).transform();
        // The x position carries the index, so level 4 starts at 104 and a test can tell whose
        // start was used.
        plan.startPos->setPosition({100.0f + index, 0.0f, 20.0f});
        plan.driverPos = &make(s, "driverPos", &container).transform();
        plan.driverPos->setPosition({95.0f, 0.0f, 20.0f});
        // The shipped files' plans: single-stop city levels list two bays.
        const bool singleStop = (0x5359u >> index) & 1u;  // city 0, 3, 4, 6, 8, 9, 12, 14
        // Bit number index of the mask marks a single stop: bit 3 is set, so city 3 gets two bays,
        // while bit 1 is clear and city 1 gets three. Offroad levels have one bay whatever the
        // mask says.
        const int bays = mode == 1 ? 1 : (singleStop ? 2 : 3);
        for (int k = 0; k < bays; ++k) {
          platform::Transform& bay = make(s, "bay" + std::to_string(k), &container).transform();
          // Bays lie 50 apart in a line, at z -50, -100 and -150.
          bay.setPosition({100.0f, 0.0f, -50.0f * static_cast<float>(k + 1)});
          plan.vehicleParkPos.push_back(&bay);
          // Added in step with the bays, so one index finds both a bay and its arrows.
          plan.arrowsPickPointWise.push_back(&make(s, "arrows" + std::to_string(k), &container, false));
        }
        // The test of the mode in the loop condition leaves offroad levels without passengers.
        for (int p = 0; mode == 0 && p < kPassengers; ++p) {
          platform::SceneObject& soldier = make(s, "passenger" + std::to_string(p), &container, false);
          soldier.add<platform::PathMover>();
          soldier.add<platform::Animator>();
          auto& passenger = soldier.add<PassengerController>();
          passenger.setEnabled(false);  // waiting until released at its bay
          // One parent serves the passengers of all the levels.
          passenger.civilianParent = &civilians.transform();
          passenger.check = &make(s, "tick" + std::to_string(p), &container);
          passenger.check->transform().setLocalScale(glm::vec3(0.2f));
          // Each passenger gets its own set of tick objects, although tick1 and tick2 carry the
          // same names for all of them, so a search by name would not tell them apart.
          passenger.check1 = &make(s, "tick1", &container);
          passenger.check1->transform().setLocalScale(glm::vec3(0.2f));
          passenger.check2 = &make(s, "tick2", &container);
          passenger.check2->transform().setLocalScale(glm::vec3(0.2f));
          passenger.anim = &make(s, "okAnim", &container).add<platform::Animator>();
          plan.civilainsToPick.push_back(&soldier);
          platform::Transform& wait = make(s, "pick" + std::to_string(p), &container).transform();
          // Waiting places are 1 apart, at x 90, 91 and 92, and share their index with the
          // passenger added above.
          wait.setPosition({90.0f + p, 0.0f, -40.0f});
          plan.passengerPickPos.push_back(&wait);
        }
        (mode == 0 ? lc.levelsContainerCity : lc.levelsContainerOffroad).push_back(&container);
        (mode == 0 ? scene.cityLevels : scene.offroadLevels).push_back(&container);
      }
    }
  }
};
