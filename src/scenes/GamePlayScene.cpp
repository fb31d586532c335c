#include "scenes/GamePlayScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <future>
#include <mutex>
#include <string>

#include "art/BusModels.h"
#include "art/SignalColours.h"
#include "art/Surfaces.h"
#include "art/WetRoads.h"
#include "art/WheelEffects.h"
#include "audio/AudioManagerRadio.h"
#include "audio/IndicatorController.h"
#include "audio/MusicDucking.h"
#include "audio/Sparrows.h"
#include "audio/WorldSounds.h"
#include "boarding/BusInsideControlling.h"
#include "boarding/DoorAnimation.h"
#include "boarding/LeftJoystickPlayerController.h"
#include "boarding/MouseOrbitImproved.h"
#include "boarding/StoppingPointHandler.h"
#include "boarding/WayPointHandler.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/BackToRoad.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/LevelWiseControllingCity.h"
#include "gameplay/MiniMap.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/RouteGuide.h"
#include "gameplay/TimeUPHandler.h"
#include "gameplay/UiObjectController.h"
#include "levels/LevelLibrary.h"
#include "levels/LevelRules.h"
#include "levels/LevelTheme.h"
#include "levels/RouteTurns.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorkerPool.h"
#include "platform/input/Joystick.h"
#include "platform/motion/Animator.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/UiElement.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/CockpitMirrors.h"
#include "scenes/GameHud.h"
#include "scenes/GhostBus.h"
#include "scenes/HouseAdverts.h"
#include "scenes/HudPictures.h"
#include "scenes/LevelBuilder.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Models.h"
#include "scenes/VehicleCatalog.h"
#include "scenes/Wiring.h"
#include "vehicle/PassengerController.h"
#include "vehicle/PlayerHandler.h"
#include "vehicle/RideMonitor.h"
#include "vehicle/RoadFeel.h"

using platform::SceneObject;

namespace {
constexpr int kLevels = LevelRules::kLevelsPerMode;
constexpr int kModes = LevelRules::kModes;
constexpr float kJogSpeed = 5.0f;  // m/s, the keys' and the pad's walk

// What the worker pool reads and makes before the objects are built.
struct GamePlayData {
  VehicleCatalog catalog;
  // Only the level being played is derived; every other file is only
  // read and checked, so start-up stays fast.
  Level played;
  LevelBuilder::Scenery scenery;
  std::array<std::array<std::string, kLevels>, kModes> problems;  // each file's, empty when fine
  std::vector<std::shared_ptr<platform::Mesh>> skyline;
};

// The city's distant towers, a mesh a cell. Looks only: a headless run,
// which draws nothing, goes without.
std::vector<std::shared_ptr<platform::Mesh>> skylineMeshes() {
  if (platform::Application::headless()) return {};
  Models::Cells skyline(150.0f);
  for (int i = 0; i < 48; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
    const float height = 40.0f + 30.0f * static_cast<float>((i * 7) % 5);
    const glm::vec3 at = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 520.0f;
    Models::addBox(skyline.at(at), at + glm::vec3(0.0f, height * 0.5f, 0.0f), {50.0f, height, 40.0f},
                   glm::vec3(0.62f, 0.64f, 0.66f), platform::fromHeading(glm::degrees(a)));
  }
  return skyline.meshes();
}

std::shared_ptr<GamePlayData> prepare(const platform::SceneDefinition::Progress& progress) {
  auto data = std::make_shared<GamePlayData>();
  data->catalog = VehicleCatalog::get();
  // Sounds are synthesized once for the run, here rather than on the main
  // thread; they and the levels are made side by side. The radio's tunes
  // play once they are made, so the load waits for none of them.
  auto& pool = platform::WorkerPool::instance();
  auto sounds = pool.submit([] { platform::SoundBank::prefetch(platform::SoundBank::effectsMadeAhead()); });
  auto pictures = pool.submit(HudPictures::prepare);
  auto skyline = pool.submit(skylineMeshes);
  const std::string root = platform::Application::dataDirectory() + "/";
  // Only the level about to be played is derived and drawn; see build().
  const int playedMode = PlayerPrefsHandler::SelectedMode() == 1 ? 1 : 0;
  const int playedLevel = std::clamp(PlayerPrefsHandler::SelectedLevel(), 0, kLevels - 1);
  std::mutex progressMutex;  // the bar only ever moves forward
  int done = 0;
  std::vector<std::future<void>> levels;
  for (int mode = 0; mode < kModes; ++mode) {
    for (int level = 0; level < kLevels; ++level) {
      levels.push_back(pool.submit([&, mode, level] {
        const std::string path = root + LevelLibrary::relativePath(mode, level);
        if (mode == playedMode && level == playedLevel) {
          // A level of the player's own takes the place of the one its mode starts with.
          const CustomLevel* custom = CustomLevel::playing();
          data->played = custom ? LevelLibrary::parse(custom->text, custom->fileName, custom->mode)
                                : LevelLibrary::load(path, mode);
          data->problems[mode][level] = data->played.error;
          // Scenery is only looks: a headless run, which draws nothing, goes without.
          if (data->played.ok() && !platform::Application::headless()) {
            data->scenery = LevelBuilder::sceneryMeshes(data->played);
          }
        } else {
          data->problems[mode][level] = LevelLibrary::problem(path, mode);
        }
        std::lock_guard lock(progressMutex);
        ++done;
        if (progress) progress(static_cast<float>(done) / (kModes * kLevels));
      }));
    }
  }
  // The buses' model files, read here while the levels are derived.
  BusModels::prefetch(data->catalog.models());
  for (auto& l : levels) pool.wait(l);
  pool.wait(sounds);
  pool.wait(pictures);
  data->skyline = pool.wait(skyline);
  return data;
}

std::shared_ptr<platform::Material> sky(const char* name, glm::vec3 horizon, glm::vec3 zenith) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->isSky = true;
  m->skyHorizon = horizon;
  m->skyZenith = zenith;
  return m;
}

platform::AudioSource& sound(SceneObject& on, const char* clip, bool loop, float volume = 1.0f) {
  auto& s = on.add<platform::AudioSource>();
  s.clip = platform::SoundBank::getSoon(clip);  // the radio's tune may still be in the making
  s.loop = loop;
  s.volume = volume;
  return s;
}

platform::Camera& camera(platform::Scene& scene, const char* name, SceneObject* parent = nullptr) {
  SceneObject& o = parent ? SceneObject::create(name, parent) : scene.create(name);
  auto& c = o.add<platform::Camera>();
  c.farPlane = 1500.0f;
  return c;
}

// The map at the HUD's left, under the coins (the right side takes the
// banner and the passenger list): the map camera draws in its square, the
// markers go over it.
void miniMap(SceneObject& hud, platform::Camera& view, RouteGuide& guide) {
  using platform::Image;
  constexpr float kSize = 118.0f;
  SceneObject& root = SceneObject::create("miniMap", &hud);
  auto& frame = root.add<platform::UiElement>();
  frame.setAnchor({0.0f, 0.0f});
  frame.pivot = {0.0f, 0.0f};
  frame.offset = {15.0f, 64.0f};
  frame.size = {kSize, kSize};
  const auto element = [&root](const char* name, glm::vec2 offset, glm::vec2 size, glm::vec4 colour,
                               std::shared_ptr<const platform::Sprite> sprite) -> Image& {
    auto& image = SceneObject::create(name, &root).add<Image>();
    image.offset = offset;
    image.size = size;
    image.color = colour;
    image.sprite = std::move(sprite);
    return image;
  };
  const glm::vec4 rim{0.1f, 0.1f, 0.1f, 0.9f};
  element("Rim", {0.0f, -kSize * 0.5f}, {kSize + 4.0f, 4.0f}, rim, nullptr);
  element("Rim", {0.0f, kSize * 0.5f}, {kSize + 4.0f, 4.0f}, rim, nullptr);
  element("Rim", {-kSize * 0.5f, 0.0f}, {4.0f, kSize + 4.0f}, rim, nullptr);
  element("Rim", {kSize * 0.5f, 0.0f}, {4.0f, kSize + 4.0f}, rim, nullptr);
  auto& map = root.add<MiniMap>();
  map.camera = &view;
  map.frame = &frame;
  const SignalColours& signal = SignalColours::current();
  const auto dot = platform::SpriteFactory::circle(16, glm::vec4(1.0f));
  for (int i = 0; i < 24; ++i) {
    map.routeDots.push_back(&element("RouteDot", {0.0f, 0.0f}, {7.0f, 7.0f}, {signal.route, 1.0f}, dot));
  }
  map.bayMarker = &element("BayMarker", {0.0f, 0.0f}, {14.0f, 14.0f}, {signal.bay, 1.0f},
                           platform::SpriteFactory::circle(32, glm::vec4(1.0f)));
  map.doorMarker = &element("DoorMarker", {0.0f, 0.0f}, {13.0f, 13.0f}, {signal.door, 1.0f},
                            platform::SpriteFactory::ring(32, 7.0f, glm::vec4(1.0f)));
  map.busMarker = &element("BusMarker", {0.0f, 0.0f}, {16.0f, 16.0f}, {signal.bus, 1.0f},
                           platform::SpriteFactory::arrow(48, glm::vec4(1.0f)));
  Image& back = element("RouteArrow", {0.0f, 0.0f}, {22.0f, 22.0f}, {signal.route, 1.0f},
                        platform::SpriteFactory::arrow(48, glm::vec4(1.0f)));
  back.object().setActive(false);
  guide.mapArrow = &back;
}

// What the bus's route guide knows of the level: the route, and the places
// Back to the road must not put the bus past.
void routeGuide(RouteGuide& guide, const Level& level) {
  guide.route = level.route;
  guide.roadWidth = level.roadWidth;
  guide.reverseFrom = level.reverseFrom;
  for (const Level::Pose& p : level.checkpoints) guide.addPlace(p.position, "CheckPoint");
  for (const glm::vec3& p : level.coinBoxes) guide.addPlace(p, "CoinBox");
  for (const Level::Pose& p : level.checkposts) guide.addPlace(p.position, "checkpost");
  for (const Level::Pose& p : level.bays) guide.addPlace(p.position, RouteGuide::kBay);
}

// The precipitation emitter, riding above the bus (particles stay in the world).
void weather(SceneObject& bus, LevelTheme::Precipitation kind) {
  SceneObject& air = SceneObject::create("Weather", &bus);
  auto& p = air.add<platform::ParticleSystem>();
  if (kind == LevelTheme::Precipitation::Rain) {
    air.transform().setLocalPosition({0.0f, 14.0f, -10.0f});
    air.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), platform::kRight));  // emits downwards
    p.rate = 1400.0f;
    p.speed = 16.0f;
    p.spread = 0.02f;
    p.lifetime = 1.1f;
    p.size = 0.03f;
    p.streak = 0.05f;
    p.color = {0.75f, 0.8f, 0.9f, 0.55f};
    p.glow = 0.5f;  // drops catch the light of the whole sky, not only the sun's
    p.gravity = {0.0f, -6.0f, 0.0f};
    p.emitBox = {28.0f, 2.0f, 28.0f};
  } else {
    air.transform().setLocalPosition({0.0f, 2.5f, -10.0f});
    air.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), platform::kForward));  // blows across
    p.rate = 500.0f;
    p.speed = 11.0f;
    p.spread = 0.25f;
    p.lifetime = 2.0f;
    p.size = 0.12f;
    p.color = {0.85f, 0.7f, 0.48f, 0.5f};
    p.gravity = {0.0f, -0.3f, 0.0f};
    p.emitBox = {26.0f, 2.5f, 26.0f};
  }
  p.play();
}

// The sky, light and air of the level being played (its theme).
LevelTheme environment(platform::Scene& scene, LevelControlling& level, const Level& played, int mode,
                       const std::vector<std::shared_ptr<platform::Mesh>>& skyline) {
  const LevelTheme look = LevelTheme::of(played.theme);
  level.citySkyBoxMat = sky("city sky", look.skyHorizon, look.skyZenith);
  level.offRoadSkyBoxMat = sky("off-road sky", look.skyHorizon, look.skyZenith);
  platform::RenderSettings::setAmbient(look.ambient);
  platform::RenderSettings::setFog(look.fogColour, look.fogDensity);
  platform::RenderSettings::setNight(look.night);
  SceneObject& sun = scene.create("Sun");
  auto& light = sun.add<platform::Light>();
  light.intensity = look.sunIntensity;
  light.color = look.sunColour;
  sun.transform().setRotation(platform::fromHeading(35.0f) *
                              glm::angleAxis(glm::radians(look.sunPitch), platform::kRight));

  // One solid ground under both environments.
  SceneObject& ground = scene.create("Ground");
  auto& floor = ground.add<platform::Collider>();
  floor.size = {4000.0f, 1.0f, 4000.0f};
  floor.center = {0.0f, -0.5f, 0.0f};

  SceneObject& city = scene.create("cityMode");
  // Only a city level shows the city, and only there is its hum made.
  if (mode == 0) sound(city, "city-ambience", true, 0.3f).playOnEnable = true;
  SceneObject& birds = SceneObject::create("sparrows", &city);
  auto& sparrows = birds.add<Sparrows>();
  sparrows.voice = &birds.add<platform::AudioSource>();
  for (int i = 0; i < WorldSounds::kSparrowPhrases; ++i) {
    sparrows.phrases.push_back(platform::SoundBank::get("sparrows-" + std::to_string(i)));
  }
  Models::meshObject("CityGround", &city, platform::Mesh::plane({2400.0f, 2400.0f}), Surfaces::get(Surface::Grass),
                     false);
  SceneObject& towers = SceneObject::create("Skyline", &city);
  for (const auto& mesh : skyline) {
    Models::meshObject("SkylineCell", &towers, mesh, Surfaces::get(Surface::Facade), false);
  }
  city.setActive(false);
  level.cityMode = &city;
  if (mode == 1) sound(scene.create("offRoadAmbience"), "wind", true, 0.2f).playOnEnable = true;
  return look;
}

}  // namespace

BusParts gamePlayBus(SceneObject& players, int index, const VehicleEntry& entry) {
  BusParts parts;
  parts.model = BusModels::bus("Bus" + std::to_string(index), entry.model, entry.colour, entry.geometry, &players);
  SceneObject& root = *parts.model.root;
  root.setTag("Player");
  root.add<platform::RigidBody>().mass = entry.tuning.mass;
  auto& box = root.add<platform::Collider>();
  box.size = entry.geometry.bodySize;
  box.center = entry.geometry.bodyCentre;
  auto& vehicle = root.add<platform::VehicleController>();
  vehicle.tuning = entry.tuning;
  vehicle.geometry = entry.geometry;
  vehicle.wheelVisuals = parts.model.wheels;
  parts.vehicle = &vehicle;
  root.add<WheelEffects>();
  auto& handler = root.add<PlayerHandler>();
  parts.handler = &handler;
  auto& door = root.add<DoorAnimation>();
  door.Door = parts.model.doorLeaf;
  door.door2 = parts.model.doorLeaf2;
  door.DoorOpenn = parts.model.doorOpen;
  door.DoorOpenn2 = parts.model.doorOpen2;
  door.DoorClose = parts.model.doorClosed;
  door.DoorClose2 = parts.model.doorClosed2;
  parts.door = &door;
  root.add<IndicatorController>();

  // The soldier boards when he walks into this, just outside the door.
  SceneObject& enter = SceneObject::create("BusEnterPoint", &root);
  enter.setTag("BusEnterPoint");
  enter.transform().setLocalPosition(Level::kEntryPoint);
  auto& zone = enter.add<platform::Collider>();
  zone.isTrigger = true;
  zone.size = {2.2f, 2.4f, 2.6f};
  zone.center = {0.0f, 1.2f, 0.0f};
  // Shown while he is on foot; it goes with the entry point as he boards.
  Models::entryMarker("EntryMarker", &enter, {BusModels::kDoorCentre.x + 0.45f - Level::kEntryPoint.x, 2.3f, 0.0f});

  // The cut-scene view: outside, ahead of the door, looking at it.
  SceneObject& cut = SceneObject::create("cutSceneCamEntering", &root);
  cut.add<platform::Camera>().farPlane = 1500.0f;
  cut.transform().setLocalPosition({8.0f, 3.4f, -11.0f});
  cut.transform().lookAt(glm::vec3(BusModels::kDoorCentre.x, 1.6f, BusModels::kDoorCentre.z + 1.0f));
  cut.setActive(false);
  handler.cutSceneCamEntering = &cut;
  handler.dummyDriverPos = &SceneObject::create("dummyDriverPos", &root);
  SceneObject& seated = Models::soldier("dummyDriverSit", &root);
  seated.transform().setLocalPosition(parts.model.driverSeat->transform().localPosition());
  seated.add<platform::Animator>().setBool("sitt", true);
  seated.setActive(false);
  handler.dummyDriverSit = &seated;
  handler.driverPath = LevelBuilder::driverPath();
  root.setActive(false);
  return parts;
}

namespace {

// The soldier on foot: child 0 carries the footsteps, child 1 is the model
// (hidden as the dummy driver takes over at the door).
SceneObject& driverOnFoot(platform::Scene& scene, float heading, platform::Joystick* stick) {
  SceneObject& soldier = scene.create("driver");
  soldier.add<platform::RigidBody>().setKinematic(true);
  auto& capsule = soldier.add<platform::Collider>();
  capsule.shape = platform::Collider::Shape::Capsule;
  capsule.radius = 0.35f;
  capsule.height = 1.8f;
  capsule.center = {0.0f, 0.9f, 0.0f};
  SceneObject& steps = SceneObject::create("footSound", &soldier);
  platform::AudioSource& footsteps = sound(steps, "footstep", true, 0.6f);
  SceneObject& model = Models::soldier("SoldierModel", &soldier);
  auto& animator = model.add<platform::Animator>();

  auto& walker = soldier.add<LeftJoystickPlayerController>();
  walker.leftJoystick = stick;
  // Keys and the pad jog him at 5 m/s (the walker squares its speed
  // factor) and run him at its whole reach, as the on-screen stick does.
  if (stick) stick->jogReach = kJogSpeed / (walker.moveSpeed * walker.moveSpeed);
  walker.rotationTarget = &model.transform();
  walker.animator = &animator;
  walker.walkingsound = &footsteps;

  // The orbit camera circles his shoulders and starts behind him, looking
  // the way he faces, down enough that the door shows over his head.
  SceneObject& shoulders = SceneObject::create("CameraTarget", &soldier);
  shoulders.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
  platform::Camera& view = camera(scene, "robotCam");
  view.object().transform().setRotation(platform::fromHeading(heading) *
                                        glm::angleAxis(glm::radians(-20.0f), platform::kRight));
  auto& orbit = view.object().add<MouseOrbitImproved>();
  orbit.target = &shoulders.transform();
  orbit.distance = 6.0f;

  auto& boarding = soldier.add<BusInsideControlling>();
  boarding.robotCam = &view.object();
  boarding.footSound = &steps;
  return soldier;
}

// Every reference the behaviours read, checked once the scene is made.
void check(const LevelControlling& l, const UiObjectController& u, const AudioManagerMM* sounds,
           const AudioManagerRadio& radio, const TimeUPHandler& clock, const std::vector<BusParts>& buses, bool city,
           bool levelLoaded) {
  Wiring::require(l.references());
  Wiring::require(u.references());
  Wiring::require(sounds, "Scene", "AudioManagerMM");
  if (sounds) Wiring::require(sounds->references());
  Wiring::require(radio.references());
  Wiring::require(clock.references());

  for (const BusParts& b : buses) {
    Wiring::require(b.handler->references());
    if (b.handler->driverPath.waypoints.empty()) Wiring::missing("PlayerHandler", "driverPath", "is not set");
    if (city && levelLoaded && b.handler->pathForPassenger.size() < 3) {
      Wiring::missing("PlayerHandler", "pathForPassenger", "needs 3 paths in city levels");
    }
    Wiring::require(b.door->references());
  }
  if (!l.drivingCam || !l.driver) return;
  if (const auto* follow = l.drivingCam->get<platform::VehicleCamera>()) {
    Wiring::require(follow->target.get(), "VehicleCamera", "target");
  }
  const auto& driverObject = *l.driver;
  Wiring::require(driverObject.get<LeftJoystickPlayerController>()->references());
  Wiring::require(driverObject.get<BusInsideControlling>()->references());
}

// The selected level's layout must be complete; the others are checked
// only as far as their files went.
void checkLayout(const SceneObject& container) {
  const auto* layout = container.get<LevelWiseControllingCity>();
  if (!layout) return;
  Wiring::require(layout->references());
  for (const SceneObject* passenger : layout->civilainsToPick) {
    Wiring::require(passenger->get<PassengerController>()->references());
  }
  for (const platform::Transform* child : container.transform().children()) {
    if (const auto* actor = child->object().get<WayPointHandler>()) Wiring::require(actor->references());
    if (const auto* stop = child->object().get<StoppingPointHandler>()) Wiring::require(stop->references());
  }
  if (layout->passengerPickPos.size() < layout->civilainsToPick.size()) {
    Wiring::missing("LevelWiseControllingCity", "passengerPickPos", "has fewer places than passengers");
  }
}

void build(platform::Scene& scene, const GamePlayData& data) {
  // The selections, as the level controller will read them: the passengers'
  // walks and the dummy driver depend on the level and the bus.
  const int mode = PlayerPrefsHandler::SelectedMode();
  const int levelIndex = std::clamp(PlayerPrefsHandler::SelectedLevel(), 0, kLevels - 1);
  const int vehicleCount = std::max(data.catalog.count(), 1);
  const int vehicleIndex = LevelControlling::busIndex(PlayerPrefsHandler::VehicleSelected(), vehicleCount);
  const bool city = mode != 1;
  HouseAdverts::install(data.catalog);
  const Level& selected = data.played;
  Wiring::reset();

  // A direct start has no menu scene before it; a registry already kept
  // from the menu leaves this one inert.
  SceneObject& sfx = makeSoundRegistry(scene);
  SceneObject& manager = scene.create("GameManager");
  auto& ui = manager.add<UiObjectController>();
  auto& level = manager.add<LevelControlling>();
  auto& buttons = manager.add<GameButtonController>();
  auto& clock = manager.add<TimeUPHandler>();
  const LevelTheme look = environment(scene, level, selected, mode, data.skyline);

  SceneObject& music = scene.create("musicContainer");
  auto& radio = music.add<AudioManagerRadio>();
  radio.radioMusicSourceGP = &sound(music, "radio0", true, 0.75f);
  radio.radioMusicSourceGP->group = platform::AudioSource::Group::Music;
  for (int t = 0; t < 5; ++t)
    radio.radioMusicClipGP.push_back(platform::SoundBank::getSoon("radio" + std::to_string(t)));
  music.setActive(PlayerPrefsHandler::MusicOnOff() != 1);

  // The buses, all parked until one is selected.
  SceneObject& players = scene.create("playerContainer");
  std::vector<BusParts> buses;
  for (int i = 0; i < data.catalog.count(); ++i) {
    buses.push_back(gamePlayBus(players, i, data.catalog.vehicles()[static_cast<std::size_t>(i)]));
    buses.back().vehicle->groundSound = mode == 1 ? "rolling-gravel" : "rolling";
    level.playerContainer.push_back(buses.back().model.root);
  }
  const BusParts& chosen = buses[static_cast<std::size_t>(vehicleIndex)];
  // Rain or blown sand is only looks: only where something is drawn (a
  // headless run keeps its random draws for the game).
  if (look.precipitation != LevelTheme::Precipitation::None &&
      platform::Engine::get().findService<platform::Renderer>()) {
    weather(*chosen.model.root, look.precipitation);
    chosen.model.root->get<WheelEffects>()->rainy = look.precipitation == LevelTheme::Precipitation::Rain;
  }
  // The weather is heard everywhere, drawn or not; a sand storm is the wind risen.
  if (look.precipitation == LevelTheme::Precipitation::Rain) {
    sound(scene.create("rainSound"), "rain", true, 0.35f).playOnEnable = true;
  } else if (look.precipitation == LevelTheme::Precipitation::Sand) {
    sound(scene.create("stormSound"), "wind", true, 0.4f).playOnEnable = true;
  }

  auto& guide = chosen.model.root->add<RouteGuide>();
  if (selected.ok()) routeGuide(guide, selected);
  auto& road = manager.add<BackToRoad>();
  road.guide = &guide;
  road.clock = &clock;
  GameHud::Wires wires{&ui, &buttons, &clock, chosen.vehicle, &music, &level, &road, &guide};
  SceneObject& hud = GameHud::build(scene, wires);
  manager.add<MusicDucking>().dialogs = {ui.objectivePanel,   ui.levelCompletePanel, ui.levelFailPanel,
                                         ui.timeUpPanel,      ui.rateUsPanel,        ui.fuelPanel,
                                         ui.fuelUpgradePanel, ui.notEnoughCashPanel};
  auto* okAnimator = ui.okBtn->get<platform::Animator>();

  // The level containers. Only the selected one is ever switched on in this
  // load (the next level loads the scene again), so only it gets its
  // contents; the others keep a bare layout. Every file is still read and
  // checked (its derivation is checked by --check-levels).
  SceneObject& cities = scene.create("levelsContainerCity");
  SceneObject& offroads = scene.create("levelsContainerOffroad");
  for (int m = 0; m < kModes; ++m) {
    for (int l = 0; l < kLevels; ++l) {
      SceneObject& container = SceneObject::create(fmt::format("Level{:02}", l), m == 0 ? &cities : &offroads);
      const std::string& problem = data.problems[m][static_cast<std::size_t>(l)];
      const bool playedNow = m == (city ? 0 : 1) && l == levelIndex;
      if (problem.empty() && playedNow) {
        LevelBuilder::Context context{m, l, &chosen.model.root->transform(), &ui, okAnimator};
        LevelBuilder::build(selected, data.scenery, container, context);
      } else {
        if (!problem.empty()) platform::Log::line(problem + " (level left empty)");
        LevelBuilder::buildEmpty(container);
      }
      container.setActive(false);
      (m == 0 ? level.levelsContainerCity : level.levelsContainerOffroad).push_back(&container);
    }
  }
  if (selected.ok()) {
    for (BusParts& b : buses) b.handler->pathForPassenger = LevelBuilder::passengerPaths(selected);
  }
  if (look.precipitation == LevelTheme::Precipitation::Rain &&
      platform::Engine::get().findService<platform::Renderer>()) {
    WetRoads::apply(scene);
  }
  // City passengers judge the drive.
  if (selected.ok() && city) chosen.model.root->add<RideMonitor>().setRoute(selected.route, RouteTurns::of(selected));
  chosen.model.root->add<RoadFeel>();

  // The one parking target, moved from bay to bay, with its painted outline.
  SceneObject& target = scene.create("parkingPointObject");
  target.setTag("Park");
  auto& bayZone = target.add<platform::Collider>();
  bayZone.isTrigger = true;
  bayZone.size = {3.0f, 3.0f, 2.5f};
  bayZone.center = {0.0f, 1.5f, -3.5f};  // near the bay's front: the bus is mostly in when it stops
  Models::parkingBay("BayOutline", &target, Level::kBaySize);
  target.setActive(false);
  level.parkingPointObject = &target.transform();

  // The soldier, and the dummy driver who waits at the selected bus's door.
  SceneObject* stickObject = hud.child("leftJoyStickPanel/LeftJoystick");
  auto* stick = stickObject ? stickObject->get<platform::Joystick>() : nullptr;
  SceneObject& soldier = driverOnFoot(scene, selected.ok() ? selected.driverStart.heading : 0.0f, stick);
  level.driver = &soldier;
  SceneObject& dummy = Models::soldier("dummyDriver", chosen.model.root);
  dummy.transform().setLocalPosition(LevelBuilder::driverWaitingPlace());
  dummy.transform().setLocalRotation(platform::fromHeading(-90.0f));
  dummy.add<platform::Animator>();
  auto& dummyWalk = dummy.add<platform::PathMover>();
  dummyWalk.speed = 2.0f;
  dummyWalk.frame = &chosen.model.root->transform();
  auto& dummyPassenger = dummy.add<PassengerController>();
  dummyWalk.addEvent(static_cast<int>(LevelBuilder::driverPath().waypoints.size()) - 1,
                     [&dummyPassenger] { dummyPassenger.SitNowDriver(); });
  dummy.setActive(false);
  level.dummyDriver = &dummy;

  platform::Camera& driving = camera(scene, "drivingCam");
  auto& follow = driving.object().add<platform::VehicleCamera>();
  follow.target = chosen.model.root;
  platform::VehicleCamera::restoreView();
  follow.cockpitEye = BusModels::kDriverSeat + glm::vec3(0.0f, 1.65f, -0.15f);
  follow.cockpitOnly = &CockpitMirrors::build(*chosen.model.root);
  driving.object().setActive(false);
  level.drivingCam = &driving.object();

  platform::Camera& map = camera(scene, "mapCamOffroad");
  map.orthographic = true;
  map.orthographicSize = 70.0f;
  map.depth = 5;
  map.viewport = {0.77f, 0.50f, 0.21f, 0.30f};
  map.object().transform().setPosition({0.0f, 200.0f, 0.0f});
  map.object().transform().setRotation(glm::angleAxis(glm::radians(-90.0f), platform::kRight));
  map.object().setActive(!city);
  level.mapCamOffroad = &map.object();
  // City mode has its own map camera; off-road's follows the bus as its rules say.
  platform::Camera* cityMap = nullptr;
  if (city) {
    cityMap = &camera(scene, "mapCamCity");
    cityMap->depth = 5;
    cityMap->object().transform().setPosition({0.0f, 200.0f, 0.0f});
  }
  // Under the top bar, so the dialogs and pages of the HUD cover it.
  miniMap(*hud.child("TopBar"), city ? *cityMap : map, guide);

  check(level, ui, sfx.get<AudioManagerMM>(), radio, clock, buses, city, selected.ok());
  checkLayout(*(city ? level.levelsContainerCity : level.levelsContainerOffroad)[static_cast<std::size_t>(levelIndex)]);
  GhostBus::place(scene, data.catalog);
}
}  // namespace

platform::SceneDefinition gamePlayScene() {
  platform::SceneDefinition definition;
  definition.prepare = [](const platform::SceneDefinition::Progress& progress) -> std::shared_ptr<void> {
    return prepare(progress);
  };
  definition.build = [](platform::Scene& scene, std::shared_ptr<void> data) {
    auto prepared = std::static_pointer_cast<GamePlayData>(data);
    if (!prepared) prepared = prepare(nullptr);
    build(scene, *prepared);
  };
  return definition;
}
