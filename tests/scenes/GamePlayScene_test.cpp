/*
 * Builds the gameplay scene for chosen modes, levels and buses and checks the result: references,
 * start position, HUD names and handlers, pictures, colours, replay view and screen coverage. Most
 * tests store their selections through start(), which loads the scene and runs three frames, then
 * read the objects through LevelControlling, UiObjectController or a search by name. Engine,
 * preference store, options and log sink are global, so settings must be made after SetUp and
 * before start(). Tests that try several cases call SetUp again for each one.
 */
#include "scenes/GamePlayScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/SignalColours.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputTape.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/SteeringMode.h"
#include "platform/prefs/PlayerOptions.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "scenes/HudLook.h"
#include "scenes/HudPictures.h"
#include "scenes/RideMeter.h"
#include "scenes/Wiring.h"
#include "vehicle/PlayerHandler.h"
#include "vehicle/RideMonitor.h"

using platform::SceneObject;

namespace {
// The first object of that name anywhere below `root`.
const SceneObject* below(const SceneObject& root, const std::string& name) {
  // Depth first: a match deep inside the first child wins over a later sibling. The root itself is
  // not tested, and inactive objects are searched like the rest, so closed panels are found too.
  for (const platform::Transform* child : root.transform().children()) {
    if (child->object().name() == name) return &child->object();
    if (const SceneObject* found = below(child->object(), name)) return found;
  }
  return nullptr;
}

// Keeps what the game logs in `lines`, so that a test can ask for a message or its absence.
class GamePlaySceneTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::PreferenceStore::openInMemory();
    platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
    platform::Log::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    platform::Log::setSink({});
    platform::Engine::reset();
    platform::PreferenceStore::close();
  }
  // Writes the selections first, because the scene is built from them. A second call in the same
  // test loads the scene anew without a SetUp between.
  void start(int mode, int level, int vehicle) {
    PlayerPrefsHandler::SelectedMode(mode);
    PlayerPrefsHandler::SelectedLevel(level);
    PlayerPrefsHandler::VehicleSelected(vehicle);
    platform::Engine& engine = platform::Engine::get();
    engine.registerScene("GamePlay 2", gamePlayScene());
    engine.loadScene("GamePlay 2");
    engine.applySceneSwitch();
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60.0f);
  }
  // Compares the beginning of each line only, so a message can be found without spelling out its
  // changing end.
  bool logged(const std::string& start) const {
    for (const std::string& l : lines) {
      if (l.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  // SetUp does not empty this. In a test with several cases the lines of earlier ones are still
  // here unless the test clears them.
  std::vector<std::string> lines;
};

// The cases cover both modes, a level other than the first, and the first, a middle and the last
// bus.
TEST_F(GamePlaySceneTest, EveryReferenceIsSetForEachModeAndBus) {
  for (const auto& [mode, level, vehicle] : {std::tuple{0, 0, 0}, {0, 1, 2}, {1, 0, 4}}) {
    SetUp();
    start(mode, level, vehicle);
    EXPECT_EQ(Wiring::errors(), 0) << mode << " " << level;
    // Lines pile up over the cases, so an error logged by one also fails those after it; the first
    // failure printed names the culprit.
    EXPECT_FALSE(logged("Scene set-up error")) << mode << " " << level;
    EXPECT_FALSE(logged("LevelWiseControllingCity:")) << mode << " " << level;
    LevelControlling* controller = LevelControlling::Instance();
    ASSERT_NE(controller, nullptr);
    const auto& containers = mode == 0 ? controller->levelsContainerCity : controller->levelsContainerOffroad;
    // All 15 levels of the mode have a container, and exactly the selected one may be active. The
    // five buses below follow the same rule.
    for (int l = 0; l < 15; ++l) EXPECT_EQ(containers[static_cast<std::size_t>(l)]->activeSelf(), l == level);
    for (int v = 0; v < 5; ++v)
      EXPECT_EQ(controller->playerContainer[static_cast<std::size_t>(v)]->activeSelf(), v == vehicle);
    // The city gives the passengers a path of three points; off-road has none.
    EXPECT_EQ(PlayerHandler::Instance()->pathForPassenger.size(), mode == 0 ? 3u : 0u);
  }
}

// Each level starts with the soldier and the camera behind him facing the
// bus's entry point, marked on the ground and over the door; the first
// level's walk hint names the keys.
TEST_F(GamePlaySceneTest, TheStartFacesTheMarkedDoor) {
  for (const auto& [mode, level, vehicle] : {std::tuple{0, 0, 0}, {0, 9, 3}, {1, 0, 1}, {1, 12, 4}}) {
    SetUp();
    start(mode, level, vehicle);
    const LevelControlling* controller = LevelControlling::Instance();
    ASSERT_NE(controller, nullptr);
    const SceneObject* bus = controller->playerContainer[static_cast<std::size_t>(vehicle)];
    const SceneObject* entry = bus->child("BusEnterPoint");
    ASSERT_NE(entry, nullptr);
    const glm::vec3 soldier = controller->driver->transform().position();
    // The one heading that the soldier, his camera and the line between them are all measured
    // against.
    const float toDoor = platform::headingOf(entry->transform().position() - soldier);
    const SceneObject* camera = SceneObject::find("robotCam");
    ASSERT_NE(camera, nullptr);
    // Headings wrap at 360, so the plain difference will not do: 359.8 and 0.1 differ by 359.7,
    // which remainder turns into -0.3, within the half degree allowed.
    const auto within = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 0.5f; };
    EXPECT_TRUE(within(platform::headingOf(controller->driver->transform().forward()), toDoor)) << mode << " " << level;
    EXPECT_TRUE(within(platform::headingOf(camera->transform().forward()), toDoor)) << mode << " " << level;
    // Points from the soldier back to the camera. Turned round it must head for the door, which
    // holds only if the camera stands on the far side of him.
    const glm::vec3 behind = camera->transform().position() - soldier;
    EXPECT_TRUE(within(platform::headingOf(-behind), toDoor)) << "behind him: " << mode << " " << level;
    const SceneObject* marker = entry->child("EntryMarker");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_NE(marker->child("Ring"), nullptr);
    EXPECT_NE(marker->child("Arrow"), nullptr);
  }
}

// Scripts and people find the HUD by the registry's field names.
TEST_F(GamePlaySceneTest, HudObjectsAreNamedAsTheirFields) {
  start(0, 0, 0);
  const UiObjectController& ui = *UiObjectController::Instance();
  // Fields that hold a component are followed to the object it sits on, since the object carries
  // the name. The spelling is compared letter by letter, so a renamed field needs its object and
  // its row here renamed too.
  const std::vector<std::pair<const SceneObject*, const char*>> named{
      {ui.gamePlayControlsPanel, "gamePlayControlsPanel"},
      {ui.leftJoyStickPanel, "leftJoyStickPanel"},
      {ui.levelPausePanel, "levelPausePanel"},
      {ui.levelCompletePanel, "levelCompletePanel"},
      {ui.levelFailPanel, "levelFailPanel"},
      {ui.timeUpPanel, "timeUpPanel"},
      {ui.rateUsPanel, "rateUsPanel"},
      {ui.fuelPanel, "fuelPanel"},
      {ui.fuelUpgradePanel, "fuelUpgradePanel"},
      {ui.notEnoughCashPanel, "notEnoughCashPanel"},
      {ui.objectivePanel, "objectivePanel"},
      {&ui.objectiveText->object(), "objectiveText"},
      {&ui.coinsScoreTxt->object(), "coinsScoreTxt"},
      {&ui.fuelpriceDecutedTxt->object(), "fuelpriceDecutedTxt"},
      {ui.musicContainer, "musicContainer"},
      {ui.okBtnOPanel, "okBtnOPanel"},
      {ui.passangerList, "passangerList"},
      {ui.okBtn, "okBtn"},
      {ui.sideBanner, "sideBanner"},
      {ui.TopBanner, "TopBanner"},
      {&ui.parkingImgOutside->object(), "parkingImgOutside"},
      {&ui.parkingImgFill->object(), "parkingImgFill"},
      {&ui.fuel->object(), "fuel"},
      {&ui.blinkImg->object(), "blinkImg"},
      {&ui.fuelWarnImg->object(), "fuelWarnImg"},
      {&ui.leftIndicator->object(), "leftIndicator"},
      {&ui.rightIndicator->object(), "rightIndicator"},
      {&ui.hazardImg->object(), "hazardImg"},
      {&ui.leftArrowInd->object(), "leftArrowInd"},
      {&ui.rightArrowInd->object(), "rightArrowInd"},
      {&ui.lcCoinsEarnedTxt->object(), "lcCoinsEarnedTxt"},
      {&ui.lfCoinsEarnedTxt->object(), "lfCoinsEarnedTxt"},
      {&ui.tuCoinsEarnedTxt->object(), "tuCoinsEarnedTxt"},
      {&ui.lcTimeTxt->object(), "lcTimeTxt"},
      {&ui.lfTimeTxt->object(), "lfTimeTxt"},
      {&ui.tuTimeTxt->object(), "tuTimeTxt"},
      {&ui.distRemaining->object(), "distRemaining"}};
  for (const auto& [object, field] : named) EXPECT_EQ(object->name(), field);
  // The passenger list has three rows, numbered from 0: passanger0 with check0, up to passanger2
  // with check2.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(ui.passanger[k]->object().name(), "passanger" + std::to_string(k));
    EXPECT_EQ(ui.check[k]->name(), "check" + std::to_string(k));
  }
}

// Each button is named after its handler and does something when pressed.
TEST_F(GamePlaySceneTest, ButtonsAreNamedAfterTheirHandlersAndWired) {
  start(0, 0, 0);
  const char* clicks[] = {"PauseBtnPressed",
                          "ResumeBtnPressed",
                          "RestartBtnPressed",
                          "HomeBtnPressed",
                          "NextBtnPressed",
                          "OKBtnOPPressed",
                          "OkBtnNotEnoughCashP",
                          "OkBtnFuelUpgardeP",
                          "Later",
                          "RateNow",
                          "RadioButton",
                          "OkBtnonPassangerList",
                          "TenLiterFuelAdded",
                          "TwentyLiterFuelAdded",
                          "ThirtyLiterFuelAdded",
                          "SixtyLiterFuelAdded",
                          "EightyLiterFuelAdded",
                          "WatchVideoFuelAdded",
                          "LeftIndicatorBtn",
                          "RightIndicatorBtn",
                          "HazardBtn"};
  // The search starts at the HUD's root, as many of these buttons sit in panels that are closed
  // when the level starts.
  const SceneObject& hud = *SceneObject::find("HUD");
  for (const char* name : clicks) {
    const SceneObject* object = below(hud, name);
    ASSERT_NE(object, nullptr) << name;
    const auto* button = object->get<platform::Button>();
    ASSERT_NE(button, nullptr) << name;
    // Exactly one: with none the button would be dead, with two a single press would act twice.
    EXPECT_EQ(button->onClick.size(), 1u) << name;
  }
  // The horn has separate handlers for press and release, as it must react to both ends of a hold
  // and not to a finished click.
  const auto* horn = below(hud, "HornBtn")->get<platform::Button>();
  EXPECT_EQ(horn->onPress.size(), 1u);
  EXPECT_EQ(horn->onRelease.size(), 1u);
}

// The position in `sets` is the number of the steering mode, so a new mode must be added at its
// own index.
TEST_F(GamePlaySceneTest, OnlyTheSteeringModeInForceShowsItsControls) {
  for (int mode = 0; mode < 4; ++mode) {
    SetUp();
    // Set after SetUp, which opens an empty store, and before start(), so that the HUD is built
    // with the mode in force.
    ASSERT_TRUE(platform::SteeringMode::set(mode));
    start(0, 0, 0);
    const SceneObject& controls = *UiObjectController::Instance()->gamePlayControlsPanel;
    const char* sets[] = {"ButtonSteering", "TiltSteering", "WheelSteering", "JoystickSteering"};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(controls.child(sets[m])->activeSelf(), m == mode) << sets[m];
  }
  // Leaves mode 0 behind, whatever the loop ended on.
  platform::SteeringMode::set(0);
}

// A broken level file is named in the log; the scene still builds and plays.
TEST_F(GamePlaySceneTest, BrokenLevelFileLeavesItsContainerEmpty) {
  // The process id in the name gives each test process a data folder of its own.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sd-scene-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "levels/city");
  // The vehicle file is copied intact, so the level files are the only thing wrong with this data
  // folder.
  std::filesystem::copy_file(std::string(SD_SOURCE_DIR) + "/data/vehicles.json", dir / "vehicles.json",
                             std::filesystem::copy_options::overwrite_existing);
  // The JSON breaks off after a key. The unnamed stream closes at the end of the statement, so the
  // text is on disk before the scene reads it.
  std::ofstream(dir / "levels/city/00.json") << "{ \"bays\": ";
  platform::Application::setDataDirectory(dir.string());
  start(0, 0, 0);
  EXPECT_TRUE(logged(dir.string() + "/levels/city/00.json: not valid JSON (level left empty)"));
  // No other level file exists here. A message about the last off-road one shows that loading went
  // on past the broken first file.
  EXPECT_TRUE(logged(dir.string() + "/levels/offroad/14.json: cannot be read"));
  SceneObject& container = *LevelControlling::Instance()->levelsContainerCity[0];
  // The container is still switched on as the selected level; it merely has no road in it.
  EXPECT_TRUE(container.activeSelf());
  EXPECT_EQ(container.child("Road"), nullptr);
  EXPECT_EQ(Wiring::errors(), 0);
  // Two seconds of play, so that code which expects a level's contents gets its chance to fail.
  for (int i = 0; i < 120; ++i) platform::Engine::get().frame(1.0f / 60.0f);
  std::filesystem::remove_all(dir);
}
}  // namespace

// The pictures are painted on workers; the build must not hand over one unpainted.
TEST_F(GamePlaySceneTest, EveryHudPictureIsPaintedWhenTheSceneIsBuilt) {
  start(0, 0, 0);
  int pictures = 0;
  for (const auto& object : platform::Engine::get().activeScene().objects()) {
    for (const platform::Image* image : object->getAll<platform::Image>()) {
      // An image without a sprite has no picture to wait for, so it is left out of the count.
      if (!image->sprite) continue;
      ++pictures;
      // A width of 0 marks a picture not painted yet. Once painted it holds four bytes per pixel:
      // 640 by 150 needs 384,000.
      ASSERT_GT(image->sprite->width, 0) << object->name();
      ASSERT_EQ(image->sprite->rgba.size(), static_cast<std::size_t>(image->sprite->width) * image->sprite->height * 4)
          << object->name();
    }
  }
  // Guards the loop above, which would pass without checking anything if no image were found.
  EXPECT_GT(pictures, 20);
}

// The level load paints the HUD's pictures from their table; building the
// HUD only looks them up, and paints none the table lacks while the level
// switches in.
TEST_F(GamePlaySceneTest, TheHudAsksOnlyForPicturesOfItsTable) {
  // Paints the table before the counter is read, so any later rise comes from a picture asked for
  // outside it.
  HudPictures::prepare();
  const int painted = platform::SpriteCache::painted();
  // Both modes are built, since each may ask for pictures of its own.
  for (const int mode : {0, 1}) {
    start(mode, 0, 0);
    EXPECT_EQ(platform::SpriteCache::painted(), painted) << "mode " << mode;
  }
}

// A colour-blind setting reaches the colours that carry meaning on the HUD
// and the focus frame; off, they are the game's own.
TEST_F(GamePlaySceneTest, TheColourBlindSettingPaintsTheSignals) {
  using platform::PlayerOptions;
  for (const auto setting : {PlayerOptions::ColourBlind::Off, PlayerOptions::ColourBlind::Protanopia}) {
    SCOPED_TRACE(PlayerOptions::colourBlindName(setting));
    SetUp();
    // Follows SetUp and comes before start(), as do the options saved below, so the scene is built
    // under both.
    platform::Application::setHeadless(true);
    PlayerOptions options;
    options.colourBlind = setting;
    PlayerOptions::save(options);
    // Fetched anew in each round: SetUp resets the engine, and a reference from the round before
    // would no longer be valid.
    const auto& navigator = platform::Engine::get().service<platform::FocusNavigator>();
    start(0, 0, 0);
    const SignalColours& signal = SignalColours::of(setting);
    const platform::Image* fuel = UiObjectController::Instance()->fuel;
    EXPECT_EQ(glm::vec3(fuel->color), signal.fuel);
    const SceneObject* bus = nullptr;
    // Looks through every object of the scene by name, so it does not matter where in the HUD the
    // marker hangs.
    for (const auto& object : platform::Engine::get().activeScene().objects()) {
      if (object->name() == "BusMarker") bus = object.get();
    }
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(glm::vec3(bus->get<platform::Image>()->color), signal.bus);
    EXPECT_EQ(navigator.ringColourNow(), signal.focus);
  }
  // Without a difference between the two palettes, the loop would pass even if the setting were
  // ignored.
  EXPECT_NE(SignalColours::of(PlayerOptions::ColourBlind::Off).bus,
            SignalColours::of(PlayerOptions::ColourBlind::Protanopia).bus);
  // The fixture resets neither the options nor the headless switch, so the test does both itself.
  PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

// The high-contrast HUD: the see-through panels opaque black, labels in the
// accent colour, white text white, the coloured bars as they were; the
// pictures it asks for are still all in the table painted at the load.
TEST_F(GamePlaySceneTest, TheHighContrastHudDrawsOpaquePanelsAndPlainText) {
  using platform::PlayerOptions;
  platform::Application::setHeadless(true);
  PlayerOptions options;
  options.highContrastHud = true;
  PlayerOptions::save(options);
  // Called once the option is saved, so the table is painted in the high-contrast look; only then
  // is the counter read.
  HudPictures::prepare();
  const int painted = platform::SpriteCache::painted();
  start(0, 0, 0);
  // Checked before the test asks the cache for a picture itself further down, as that request
  // could paint one and raise the count.
  EXPECT_EQ(platform::SpriteCache::painted(), painted);
  const auto find = [](const std::string& name) -> const SceneObject* {
    for (const auto& object : platform::Engine::get().activeScene().objects()) {
      if (object->name() == name) return object.get();
    }
    return nullptr;
  };
  ASSERT_NE(find("DistanceLabel"), nullptr);
  EXPECT_EQ(find("DistanceLabel")->get<platform::Text>()->color, HudLook::kContrastAccent);
  EXPECT_EQ(find("Speed")->get<platform::Text>()->color, HudLook::kWhite);
  EXPECT_EQ(glm::vec3(UiObjectController::Instance()->fuel->color), SignalColours::current().fuel);
  const platform::Image* dashboard = find("Dashboard")->get<platform::Image>();
  // Compares the sprites themselves, not their pixels: the cache hands out the same one for the
  // same arguments, so a match fixes size, corner and colour together.
  EXPECT_EQ(dashboard->sprite,
            platform::SpriteCache::roundedRect(640, 150, HudLook::style().boxCorner, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)))
      << "opaque black";
  PlayerOptions::reset();
  platform::Application::setHeadless(false);
}

// An edited or damaged store may hold any number: the level starts all the
// same, with bus 0 for a bus that is not there, and the store keeps its value.
TEST_F(GamePlaySceneTest, StoredSelectionsOutOfRangeStartWithoutCrashing) {
  // `busLogged` is true where the stored bus does not exist, and then bus 0 is expected in its
  // place.
  struct Case {
    int mode, level, vehicle;
    bool busLogged;
  };
  // Buses 9 and 2147483647 lie past the five there are, and -1 before them. The last two cases
  // keep a valid bus and spoil the mode or the level instead.
  for (const Case c : {Case{0, 3, 9, true}, Case{1, 2, -1, true}, Case{0, 0, 2147483647, true}, Case{2, 3, 1, false},
                       Case{0, -2, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.level << " " << c.vehicle);
    SetUp();
    // Needed because the messages are counted below, and SetUp keeps those of the earlier cases.
    lines.clear();
    start(c.mode, c.level, c.vehicle);
    for (int i = 0; i < 30; ++i) platform::Engine::get().frame(1.0f / 60.0f);  // past the parked bus's freeze
    const long busLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("SelectedVehicle") != std::string::npos;
    });
    // Exactly one line after more than 30 frames: the bad value is reported once and not again in
    // every frame.
    EXPECT_EQ(busLines, c.busLogged ? 1 : 0);
    EXPECT_EQ(PlayerPrefsHandler::VehicleSelected(), c.vehicle) << "the store is not rewritten";
    LevelControlling* controller = LevelControlling::Instance();
    ASSERT_NE(controller, nullptr);
    const int bus = c.busLogged ? 0 : c.vehicle;
    for (std::size_t i = 0; i < controller->playerContainer.size(); ++i) {
      EXPECT_EQ(controller->playerContainer[i]->activeSelf(), static_cast<int>(i) == bus) << i;
    }
    if (c.level < 0) {
      EXPECT_TRUE(UiObjectController::Instance()->timeUpPanel->activeSelf()) << "a negative level times up at once";
    }
  }
}

// While a replay plays, the HUD draws the recorded run's readouts and the
// player's controls and dialogs none; once it ends they are back.
TEST(GamePlaySceneReplayTest, AReplaysWatcherSeesTheRunsReadoutsOnly) {
  // Not on the fixture, so the test sets up and clears the shared state itself, including the
  // input reset at the end that undoes the touch screen.
  platform::Engine::reset();
  platform::PreferenceStore::openInMemory();
  platform::Application::setDataDirectory(std::string(SD_SOURCE_DIR) + "/data");
  PlayerPrefsHandler::SelectedMode(0);
  PlayerPrefsHandler::SelectedLevel(1);
  platform::Input::setTouchScreen(true);  // the on-screen pedals shown while played
  platform::Engine& engine = platform::Engine::get();
  engine.registerScene("GamePlay 2", gamePlayScene());
  engine.loadScene("GamePlay 2");
  engine.applySceneSwitch();
  engine.frame(1.0f / 60.0f);
  // Opened by hand, so the pedals and steering can be drawn without walking to the bus first.
  UiObjectController::Instance()->gamePlayControlsPanel->setActive(true);
  // Reads the draw list as it stands at the moment of the call, so the change must show without
  // another frame.
  const auto drawn = [] {
    std::vector<std::string> names;
    for (const platform::UiElement* e : platform::Engine::get().service<platform::Canvas>().drawList()) {
      names.push_back(e->object().name());
    }
    return names;
  };
  const auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const std::vector<std::string> readouts = {"timetext", "coinsScoreTxt", "Speed", "fuel", "distRemaining", "miniMap"};
  const std::vector<std::string> players = {"PauseBtnPressed", "levelPausePanel", "ResumeBtnPressed", "HornBtn",
                                            "CameraBtn",       "RadioButton",     "Accelerate",       "Brake",
                                            "SteerLeft",       "HazardBtn"};
  UiObjectController::Instance()->objectivePanel->setActive(false);
  // Left open on purpose: its Resume button has to vanish during the replay along with the
  // controls.
  UiObjectController::Instance()->levelPausePanel->setActive(true);
  // An empty tape is enough to be in playback. No frame runs before the list is read, so it cannot
  // run out in between.
  platform::InputTape::startPlayback(platform::InputTape{});
  const std::vector<std::string> watched = drawn();
  platform::InputTape::stop();
  const std::vector<std::string> played = drawn();
  for (const std::string& name : readouts) {
    EXPECT_TRUE(has(watched, name)) << name << " while a replay plays";
    EXPECT_TRUE(has(played, name)) << name;
  }
  // The second check gives the first its worth: a misspelt name would be missing from both lists
  // and pass as hidden.
  for (const std::string& name : players) {
    EXPECT_FALSE(has(watched, name)) << name << " while a replay plays";
    EXPECT_TRUE(has(played, name)) << name;
  }
  platform::Engine::reset();
  platform::PreferenceStore::close();
  platform::Input::reset();
}

namespace {
// The comfort meter shows only while passengers ride a city level, with the
// face its stop's score reads.
TEST_F(GamePlaySceneTest, TheRideMeterShowsWhilePassengersRide) {
  // The cases are the city with nobody aboard, the city with two riders, and off-road with one,
  // where the meter stays away in spite of the passenger.
  struct Case {
    int mode;
    int passengers;
    bool shown;
  };
  for (const Case c : {Case{0, 0, false}, Case{0, 2, true}, Case{1, 1, false}}) {
    SetUp();
    start(c.mode, 1, 0);
    // Sets the number aboard directly instead of playing a stop, then runs one frame for the meter
    // to take it up.
    LevelControlling::Instance()->passengerNo = c.passengers;
    platform::Engine::get().frame(1.0f / 60.0f);
    const SceneObject* meter = below(*SceneObject::find("HUD"), "rideMeter");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->activeSelf(), c.shown) << c.mode << " " << c.passengers;
    // The monitor depends on the mode alone: the city has one even while the bus is empty and the
    // meter hidden.
    EXPECT_EQ(RideMonitor::current() != nullptr, c.mode == 0) << c.mode;
    if (!c.shown) continue;
    // A full stop's score so far: the smiling face, and the score written.
    const auto* score = below(*meter, "rideScore")->get<platform::Text>();
    EXPECT_EQ(score->text, "100");
    const auto* face = below(*meter, "rideFace")->get<platform::Image>();
    // The RideMeter component sits on the parent of the object it shows and hides, and holds the
    // faces to compare with.
    EXPECT_EQ(face->sprite, meter->parent()->get<RideMeter>()->happy);
  }
}
}  // namespace

// With the touch controls put away, the driving HUD keeps to the corners and
// to about 6 % of a 16:9 screen, so the bus and the road stay in view.
TEST_F(GamePlaySceneTest, DrivingHudKeepsToTheCornersAndAboutSixPercentOfTheScreen) {
  // Set before the scene starts, since the share of the screen and the layout both depend on the
  // window's shape.
  platform::Input::setWindowSize({1280.0f, 720.0f});
  platform::PlayerOptions options;  // the UI at its full size
  platform::PlayerOptions::save(options);
  const platform::Canvas& canvas = platform::Engine::get().service<platform::Canvas>();
  start(0, 1, 0);
  UiObjectController& ui = *UiObjectController::Instance();
  SceneObject& hud = ui.gamePlayControlsPanel->transform().parent()->object();
  ui.leftJoyStickPanel->setActive(false);       // as once the soldier is aboard
  hud.child("ControlHints")->setActive(false);  // a passing line, not the HUD
  ui.objectivePanel->setActive(false);          // closed by its OK before the drive
  ui.gamePlayControlsPanel->setActive(true);
  platform::Input::hideTouchControls();
  // One frame, so that the panels switched above and the hidden touch controls take effect before
  // the draw list is read.
  platform::Engine::get().frame(1.0f / 60.0f);
  // The window in canvas points, in cells of four.
  const glm::vec4 screen = canvas.screenRect();
  // The screen becomes a grid of cells four points wide and high; one of 1280 by 720 points would
  // have 320 by 180 of them.
  constexpr float kCell = 4.0f;
  const int columns = static_cast<int>(screen.z / kCell), rows = static_cast<int>(screen.w / kCell);
  std::vector<char> covered(static_cast<std::size_t>(columns * rows), 0);
  for (const platform::UiElement* e : canvas.drawList()) {
    const auto* image = dynamic_cast<const platform::Image*>(e);
    const auto* text = dynamic_cast<const platform::Text*>(e);
    const std::string& name = e->object().name();
    // The advert's banner place is the advert's, not the HUD's.
    const bool paints = ((image && image->color.a > 0.01f) || (text && !text->text.empty()) || name == "miniMap") &&
                        name.find("Banner") == std::string::npos;
    // Skips what leaves no mark, such as images with almost no alpha and empty texts. The mini-map
    // counts by its name, whatever kind of element draws it.
    if (!paints) continue;
    // The rectangle is x, y, width and height. Taking off the screen's origin makes its top left
    // cell (0, 0).
    const glm::vec4 r = e->canvasRect() - glm::vec4(screen.x, screen.y, 0.0f, 0.0f);
    SCOPED_TRACE(name);
    // Clear of the middle of the view, where the bus and the road ahead are.
    EXPECT_FALSE(r.x < screen.z * 0.7f && r.x + r.z > screen.z * 0.3f && r.y < screen.w * 0.78f &&
                 r.y + r.w > screen.w * 0.17f);
    // Cut to the grid, so an element partly off the screen cannot write outside `covered`. One
    // reaching from 10 to 30 points takes cells 2 to 6.
    for (int y = std::max(0, static_cast<int>(r.y / kCell)); y < std::min(rows, static_cast<int>((r.y + r.w) / kCell));
         ++y) {
      for (int x = std::max(0, static_cast<int>(r.x / kCell));
           x < std::min(columns, static_cast<int>((r.x + r.z) / kCell)); ++x) {
        // A mark and not a sum, so a text on top of its panel does not count the same area twice.
        covered[static_cast<std::size_t>(y * columns + x)] = 1;
      }
    }
  }
  // Marked cells over all cells. The upper limit of 6.2 % leaves a little room above the intended
  // six, and the lower one catches a HUD that is not drawn.
  const double share = static_cast<double>(std::count(covered.begin(), covered.end(), 1)) / covered.size();
  EXPECT_LE(share, 0.062);
  EXPECT_GT(share, 0.02) << "the HUD is there at all";
  std::printf("driving HUD share: %.2f %%\n", share * 100.0);
}
