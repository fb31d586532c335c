/*
 * Builds the whole main menu scene in code: the 3D stage, the menu's panels and their handlers,
 * the music and the sound registry. mainMenuScene() splits the work in two: prepare loads the
 * vehicle catalogue and asks for the bus models, then build hands that catalogue to a short-lived
 * MenuBuilder. The builder creates objects through one UiBuilder, adds a handler component to a
 * panel and stores pointers to buttons, texts and images in the handler's fields. Taps go from
 * button callbacks to those handlers, which hold the pointers to the panels. Some steps leave
 * objects in the builder's members for later ones, so the order of calls in build() matters.
 */
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/AppOpenAds.h"
#include "ads/InitializeAds.h"
#include "ads/RandomAdsManaging.h"
#include "ads/RandomArrow.h"
#include "art/BusModels.h"
#include "art/LevelPicture.h"
#include "art/Pictures.h"
#include "art/Surfaces.h"
#include "audio/MusicDucking.h"
#include "gameplay/AudioManagerMM.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/PlayerPrefsHandler.h"
#include "gameplay/Rewards.h"
#include "gameplay/SceneRefs.h"
#include "levels/LevelRules.h"
#include "menus/DevicePrompt.h"
#include "menus/LevelCards.h"
#include "menus/LevelReplays.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuSounds.h"
#include "menus/ModeSelectionHandler.h"
#include "menus/MyLevelsList.h"
#include "menus/OptionsPanel.h"
#include "menus/SceneLoader.h"
#include "menus/SettingPanel.h"
#include "menus/ShowroomCaption.h"
#include "menus/VehicleSelectionHandler.h"
#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/app/Replay.h"
#include "platform/app/ReplaySession.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/SteeringMode.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/prefs/Settings.h"
#include "platform/prefs/UserDirectories.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenery/CameraRotationHandler.h"
#include "scenes/FocusWiring.h"
#include "scenes/HouseAdverts.h"
#include "scenes/MenuLook.h"
#include "scenes/Models.h"
#include "scenes/OptionsScreen.h"
#include "scenes/VehicleCatalog.h"
#include "scenes/Wiring.h"

using platform::Button;
using platform::Image;
using platform::Scene;
using platform::SceneObject;
using platform::SpriteFactory;
using platform::Text;
using platform::tr;

namespace {

// The cards of a page stand 220 apart from x = -440, so five fill the row symmetrically up to x =
// 440. Another count needs another start or spacing in buildLevelSelection.
constexpr int kLevelsPerPage = 5;
// Where the title's bus stands in the menu camera's view: left of the
// buttons, turned to show its front and side.
constexpr glm::vec3 kTitleBusAt{3.0f, 0.0f, 11.0f};
// Degrees about the up axis; buildTitleStage converts them to radians for glm.
constexpr float kTitleBusTurn = -150.0f;
// Division rounded up, so a last page that is only partly needed still counts: 12 levels at 5 a
// page would give (12 + 4) / 5 = 3 pages, where plain division gives 2.
constexpr int kPages = (LevelRules::kLevelsPerMode + kLevelsPerPage - 1) / kLevelsPerPage;

using namespace MenuLook;

// Menu pages are laid out from the screen's centre.
constexpr glm::vec2 kCentre = platform::Anchor::kCentre;

// What prepare hands to build. It travels as a shared_ptr<void>, so both ends have to agree on
// this type.
struct MenuData {
  VehicleCatalog vehicles;
};

// A menu switch that only shows the steering mode in force; the settings
// panel itself keeps no mark of it.
class SteeringChoiceMarks : public platform::Behaviour {
 public:
  // Filled by buildSettings in the order of the mode numbers; the position in the list is what
  // update() compares with the mode in force.
  std::vector<SceneObject*> marks;  // by steering mode number
  // Asks for the current mode anew on each update instead of being told of changes, so the marks
  // follow the mode whoever sets it. If the mode is not an index of the list, no mark is shown.
  void update() override {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      marks[i]->setActive(static_cast<int>(i) == platform::SteeringMode::current());
    }
  }
};

// An outline only (the sprite factory's shapes are filled): highlight frames
// and banner frames that must not hide what they surround. A nine-slice
// picture for any size, one pixel clear inside the frame so the stretched
// middle stays clear under linear filtering.
std::shared_ptr<const platform::Sprite> outline(int thickness, glm::vec4 colour) {
  // Thickness 5 gives a slice of 6 and a side of 13: two borders of 6 pixels and a single middle
  // pixel, the part that stretches.
  auto sprite = std::make_shared<platform::Sprite>();
  sprite->name = "frame";
  sprite->slice = thickness + 1;
  sprite->width = sprite->height = 2 * sprite->slice + 1;
  const int side = sprite->width;
  // Starts fully transparent, so the loop below needs to write the frame's pixels only.
  sprite->rgba.assign(static_cast<std::size_t>(side * side * 4), 0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The smallest of the four distances is the one to the nearest edge. With thickness 5,
      // distances 0 to 4 are painted and distance 5, the innermost pixel of the slice, stays
      // clear.
      if (std::min({x, y, side - 1 - x, side - 1 - y}) >= thickness) continue;
      auto* px = &sprite->rgba[static_cast<std::size_t>((y * side + x) * 4)];
      // Channels have to lie within 0 to 1, as the cast to a byte does not clamp. It cuts off the
      // fraction, so 0.5 becomes 127.
      for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>(colour[c] * 255.0f);
    }
  }
  return sprite;
}

// Colours repeat after four, so index 5 gets the same one as index 1. The index must not be
// negative, since the remainder would then fall before the table.
glm::vec4 promotionColour(int index) {
  static const glm::vec4 tops[] = {{0.90f, 0.62f, 0.25f, 1.0f},
                                   {0.25f, 0.55f, 0.85f, 1.0f},
                                   {0.35f, 0.70f, 0.35f, 1.0f},
                                   {0.75f, 0.30f, 0.30f, 1.0f}};
  return tops[index % 4];
}

// Lives only while build() runs, but the button callbacks live on with the scene. They therefore
// capture pointers or references to scene objects and components, never the builder itself; a
// callback that used a member such as menu_ directly would capture a builder that is gone.
class MenuBuilder {
 public:
  // The catalogue is kept by reference, not copied, so the caller has to keep it alive until
  // build() returns.
  MenuBuilder(Scene& scene, const VehicleCatalog& vehicles)
      : scene_(scene), ui_(scene, MenuLook::style()), vehicles_(vehicles) {}

  // The order carries dependencies. buildWorld sets the camera pivot that buildStage needs,
  // buildMusic sets the container that buildSettings passes on, and buildStage makes the buses,
  // smoke and confetti that buildShowroom hands to its handler. Moving a step ahead of its source
  // would pass on a null pointer or an empty list.
  void build() {
    Wiring::reset();
    buildWorld();
    makeSoundRegistry(scene_);
    ui_.object("InitializeAds", nullptr).add<InitializeAds>();
    auto& appOpen = ui_.object("AppOpenAds", nullptr).add<AppOpenAds>();
    appOpen.isTest = platform::Settings::get().isTest;
    appOpen.Orientation = platform::ScreenOrientation::Landscape;

    SceneObject& handlerObject = ui_.object("MainMenuHandler", nullptr);
    // Set before the panels are built, because their button callbacks copy this pointer at that
    // moment; a later assignment would leave them holding null.
    menu_ = &handlerObject.add<MainMenuHandler>();
    buildMusic(handlerObject);
    buildStage();

    menu_->mainMenuPanel = &buildMainMenu();
    menu_->settingPanel = &buildSettings();
    menu_->vehicleSelectionPanel = &buildShowroom();
    menu_->modeSelectionPanel = &buildModeSelection();
    // Built ahead of the level selection, which takes this screen and the SceneLoader on it. The
    // handler's own field is filled in buildLevelSelection.
    SceneObject& loading = buildLoadingScreen();
    menu_->levelSelectionPanel = &buildLevelSelection(loading);
    menu_->exitPanel = &buildExitDialog();
    buildBannerFrames();
    HouseAdverts::install(vehicles_);
    menu_->splash = &buildSplash();
    // Receives nothing but the scene, so the panels and buttons have to stand in it by now.
    FocusWiring::menu(scene_);

    // Kept last, since the handlers named here receive their pointers throughout the steps above,
    // the banner places and the splash included.
    Wiring::requireAll<MainMenuHandler, SettingPanel, VehicleSelectionHandler, ModeSelectionHandler,
                       LevelSelectionHandler, SceneLoader, RandomAdsManaging, RandomArrow, CameraRotationHandler,
                       AudioManagerMM, OptionsPanel>(scene_);
  }

 private:
  // Sky and ambient light go through static render settings, while the camera and the sun are
  // objects of this scene.
  void buildWorld() {
    auto sky = std::make_shared<platform::Material>();
    sky->name = "menu sky";
    sky->isSky = true;
    sky->skyHorizon = {0.93f, 0.84f, 0.66f};
    sky->skyZenith = {0.36f, 0.55f, 0.80f};
    platform::RenderSettings::setSkybox(sky);
    platform::RenderSettings::setAmbient({0.45f, 0.43f, 0.40f});

    SceneObject& pivot = ui_.object("CameraPivot", nullptr);
    // The pivot stays at the origin, the centre of the turntable, and the camera is its child at a
    // distance. Turning the pivot therefore swings the camera round the bus; buildStage gives the
    // pivot to CameraRotationHandler for that.
    cameraPivot_ = &pivot;
    SceneObject& camera = ui_.object("Main Camera", &pivot);
    auto& lens = camera.add<platform::Camera>();
    lens.fieldOfView = 45.0f;
    lens.shadowReach = 28.0f;  // the stage only: crisp shadows under the bus
    // In front of the bus and to its right: the pivot follows the turntable,
    // so this is the view the showroom settles back to.
    camera.transform().setLocalPosition({8.0f, 3.4f, -12.5f});
    // Comes after the position, because the direction depends on where the camera stands: 2.1 down
    // over about 14.8 along the ground, a tilt of roughly 8 degrees. The sun below is placed and
    // aimed in the same order.
    camera.transform().lookAt({0.0f, 1.3f, 0.0f});

    SceneObject& sun = ui_.object("Directional Light", nullptr);
    sun.add<platform::Light>().intensity = 1.1f;
    sun.transform().setLocalPosition({6.0f, 12.0f, 8.0f});
    sun.transform().lookAt({0.0f, 0.0f, 0.0f});
  }

  // The source sits on an object of its own under the handler, so the settings panel, which is
  // given this object, can switch the music without touching the handler.
  void buildMusic(SceneObject& handlerObject) {
    SceneObject& container = ui_.object("musicContainerMM", &handlerObject);
    musicContainer_ = &container;
    auto& music = container.add<platform::AudioSource>();
    music.clip = platform::SoundBank::getSoon("menu-music");  // the menu shows before its music is made
    music.loop = true;
    music.volume = 0.6f;
    music.playOnEnable = true;  // so switching music on in the settings starts it again
    music.group = platform::AudioSource::Group::Music;
    container.add<MusicDucking>();
    menu_->radioMusicSource = &music;
    // The first entry is the same sound the source starts with, so position 0 of the list agrees
    // with what plays at first.
    menu_->radioMusicClip = {platform::SoundBank::getSoon("menu-music"), platform::SoundBank::getSoon("radio0")};
  }

  // The showroom's 3D stage: a turntable with the buses, one on show.
  void buildStage() {
    // A root apart from vehicleSelectionPanel, so the showroom consists of two objects. Code that
    // opens or leaves it has to switch both, as the showroom's Play button does.
    SceneObject& stage = ui_.object("vehicleSelection3DPanel", nullptr);
    stage.setActive(false);
    menu_->vehicleSelection3DPanel = &stage;

    Models::meshObject("Ground", &stage, platform::Mesh::plane({120.0f, 120.0f}), Surfaces::get(Surface::Sand), false);
    SceneObject& turntable = ui_.object("Turntable", &stage);
    auto& disc = Models::meshObject("Platform", &turntable, platform::Mesh::cylinder(7.5f, 0.24f, 48),
                                    Models::material("platform", {0.32f, 0.34f, 0.30f}));
    // Half of the disc's height of 0.24: its underside rests on the ground and its top is at 0.24,
    // the height at which the buses are placed below.
    disc.transform().setLocalPosition({0.0f, 0.12f, 0.0f});

    // The buses share one spot on the turntable and the first alone is active, so showing another
    // means hiding the present one. Their order in buses_ is the catalogue's, which lets a single
    // index serve for the bus, its price and its bars.
    for (int i = 0; i < vehicles_.count(); ++i) {
      const VehicleEntry& v = vehicles_.at(i);
      BusModels::Bus bus = BusModels::bus("Vehicle" + std::to_string(i), v.model, v.colour, v.geometry, &turntable);
      bus.root->transform().setLocalPosition({0.0f, 0.24f, 0.0f});
      bus.root->setActive(i == 0);
      buses_.push_back(bus.root);
    }

    SceneObject& smoke = ui_.object("Smokeparticle", &stage);
    smoke.transform().setLocalPosition({0.0f, 0.4f, 0.0f});
    // A single puff: no steady rate, 40 particles in one burst and no looping. It is not started
    // here; the showroom's handler gets the object for that.
    auto& puff = smoke.add<platform::ParticleSystem>();
    puff.looping = false;
    puff.duration = 0.2f;
    puff.burst = 40;
    puff.rate = 0.0f;
    puff.speed = 4.0f;
    puff.spread = 1.0f;
    puff.size = 0.9f;
    puff.lifetime = 1.2f;
    // Upward, against the usual sense of gravity, so the smoke drifts up while the confetti below
    // falls.
    puff.gravity = {0.0f, 0.6f, 0.0f};
    puff.color = {0.85f, 0.85f, 0.82f, 0.7f};
    smoke_ = &smoke;

    SceneObject& confetti = ui_.object("particlesEffect", &stage);
    confetti.transform().setLocalPosition({0.0f, 4.0f, 0.0f});
    auto& burst = confetti.add<platform::ParticleSystem>();
    burst.rate = 80.0f;
    burst.speed = 6.0f;
    burst.spread = 0.6f;
    burst.size = 0.25f;
    burst.gravity = {0.0f, -6.0f, 0.0f};
    burst.color = kGold;
    burst.play();  // emits whenever the object is shown
    confetti.setActive(false);
    confetti_ = &confetti;

    // Placed on the stage, so it is switched on and off together with the showroom. It
    // dereferences cameraPivot_, which buildWorld must have set.
    auto& turn = stage.add<CameraRotationHandler>();
    turn.cameraParentPivot = &cameraPivot_->transform();
    turn.targetObject = &turntable.transform();
    turn.cameraSpeed = 1.5f;
  }

  // Behind the title, the player's own bus parked on the sand, in the light
  // of the showroom's sun; shown with the main menu (the showroom's stage is
  // shown with the showroom).
  void buildTitleStage(SceneObject& panel) {
    SceneObject& stage = ui_.object("TitleStage", &panel);
    Models::meshObject("Ground", &stage, platform::Mesh::plane({160.0f, 160.0f}), Surfaces::get(Surface::Sand), false);
    // The stored choice may not fit the catalogue: with five buses, a stored 7 becomes 4 and a
    // negative number becomes 0. The inner max keeps the upper bound from dropping to -1 for an
    // empty catalogue, as std::clamp is undefined when the bounds cross; the next line then leaves
    // before any bus is looked up.
    const int chosen = std::clamp(PlayerPrefsHandler::VehicleSelected(), 0, std::max(vehicles_.count() - 1, 0));
    if (vehicles_.count() == 0) return;
    const VehicleEntry& v = vehicles_.at(chosen);
    BusModels::Bus bus = BusModels::bus("TitleBus", v.model, v.colour, v.geometry, &stage);
    bus.root->transform().setLocalPosition(kTitleBusAt);
    bus.root->transform().setLocalRotation(glm::angleAxis(glm::radians(kTitleBusTurn), platform::kUp));
  }

  // Like the other panels it is returned hidden, and the menu handler decides when to show it.
  // Offsets count from the screen's centre with y growing downwards, so the title at -230 is above
  // the buttons.
  SceneObject& buildMainMenu() {
    // A light veil: the title's bus shows through it.
    SceneObject& panel = ui_.layer("mainMenuPanel", nullptr, {0.16f, 0.20f, 0.12f, 0.22f}).object();
    panel.setActive(false);
    buildTitleStage(panel);
    ui_.line("Title", &panel, "SHUTTLE DUTY", kCentre, {0.0f, -230.0f}, 900.0f, 72.0f).bold = true;
    ui_.line("Subtitle", &panel, tr("Army bus driver"), kCentre, {0.0f, -165.0f}, 600.0f, 30.0f);

    // A local copy for the callbacks to capture by value. Naming menu_ inside them would capture
    // the builder instead.
    MainMenuHandler* m = menu_;
    ui_.button("StartBtnMMP", &panel, tr("Start"), kCentre, {0.0f, -40.0f}, {320.0f, 90.0f}, kGreen,
               [m] { m->StartBtnMMP(); });
    ui_.button("SettingBtnClick", &panel, tr("Settings"), kCentre, {0.0f, 70.0f}, {280.0f, 70.0f}, kButton,
               [m] { m->SettingBtnClick(); });
    ui_.button("ExitBtnMMP", &panel, tr("Exit"), kCentre, {0.0f, 160.0f}, {280.0f, 70.0f}, kRed,
               [m] { m->ExitBtnMMP(); });
    ui_.button("LevelEditorBtn", &panel, tr("Level editor"), kCentre, {-470.0f, 70.0f}, {240.0f, 64.0f}, kButton,
               [] { platform::Engine::get().loadScene("Editor"); });
    ui_.button("MoreGamesBtnMMP", &panel, tr("More games"), kCentre, {-470.0f, 150.0f}, {240.0f, 64.0f}, kButton,
               [m] { m->MoreGamesBtnMMP(); });
    ui_.button("RateUsBtnMMP", &panel, tr("Rate us"), kCentre, {-470.0f, 230.0f}, {240.0f, 64.0f}, kButton,
               [m] { m->RateUsBtnMMP(); });
    ui_.button("PrivacyPolicy", &panel, tr("Privacy policy"), kCentre, {-470.0f, 310.0f}, {240.0f, 56.0f}, kButton,
               [m] { m->PrivacyPolicy(); });
    ui_.button("FBbtn", &panel, Rewards::offerText(Reward::Facebook), kCentre, {470.0f, 150.0f}, {240.0f, 64.0f},
               {0.35f, 0.45f, 0.75f, 1.0f}, [m] { m->FBbtn(); });
    ui_.button("Youtubebtn", &panel, Rewards::offerText(Reward::YouTube), kCentre, {470.0f, 230.0f}, {240.0f, 64.0f},
               {0.80f, 0.30f, 0.28f, 1.0f}, [m] { m->Youtubebtn(); });
    ui_.button("Instabtn", &panel, Rewards::offerText(Reward::Instagram), kCentre, {470.0f, 310.0f}, {240.0f, 64.0f},
               {0.75f, 0.40f, 0.60f, 1.0f}, [m] { m->Instabtn(); });

    // The cycling card of the maker's other games.
    auto& card = ui_.button("linkButtonClick", &panel, "", kCentre, {470.0f, -20.0f}, {256.0f, 128.0f}, kWhite);
    // The card starts with the first game's picture, the same as entry 0 of the list filled below,
    // so it is not blank before the first change.
    card.sprite = Pictures::otherGame(0, 256, 128);
    auto& promo = panel.add<RandomAdsManaging>();
    for (int i = 0; i < platform::Settings::kPromotionLinks; ++i)
      promo.promImages.push_back(Pictures::otherGame(i, 256, 128));
    promo.randomImage = &card.object();
    // Added after the button was made, because the component it calls did not exist yet. The
    // reference is to the component on the panel, so it stays good after this method ends.
    card.onClick.push_back([&promo] { promo.linkButtonClick(); });
    ui_.line("PromotionCaption", &panel, tr("More games from us"), kCentre, {470.0f, 62.0f}, 300.0f, 22.0f);
    // Under the caption, an arrow up at the card, its colour changing in the card's rhythm.
    auto& arrow = ui_.picture("RandomArrow", &panel, kCentre, {470.0f, 96.0f}, {32.0f, 32.0f},
                              SpriteFactory::arrow(64, promotionColour(0)));
    auto& arrows = panel.add<RandomArrow>();
    // As many arrows as the card has pictures, so the two lists run in parallel and arrow i goes
    // with game i.
    for (int i = 0; i < platform::Settings::kPromotionLinks; ++i) {
      arrows.randomImages.push_back(SpriteFactory::arrow(64, promotionColour(i)));
    }
    arrows.randomImage = &arrow.object();
    return panel;
  }

  SceneObject& buildSettings() {
    // Held in a named variable so that it lasts until the method returns, and so also covers the
    // options and controls screens built below. An unnamed temporary would be gone at the end of
    // this line.
    const platform::UiBuilder::RightToLeft mirrored(ui_);
    SceneObject& panel = ui_.layer("settingPanel", nullptr, kShade).object();
    panel.setActive(false);
    ui_.rect("Card", &panel, kCentre, {0.0f, 20.0f}, {760.0f, 560.0f}, kPanel);
    ui_.line("Title", &panel, tr("Settings"), kCentre, {0.0f, -220.0f}, 600.0f, 44.0f).bold = true;

    auto& settings = panel.add<SettingPanel>();
    settings.musicContainerMM = musicContainer_;
    SettingPanel* s = &settings;
    // The stored flag is the reverse of what its name suggests: 1 stands for off, and another
    // value counts as on.
    const bool soundOff = PlayerPrefsHandler::SoundOnOff() == 1;
    const bool musicOff = PlayerPrefsHandler::MusicOnOff() == 1;
    ui_.line("SoundCaption", &panel, tr("Sound"), kCentre, {-180.0f, -140.0f}, 200.0f, 30.0f);
    // The caption tells the present state, while the field and the callback are named for the
    // opposite one: the button that reads On is soundOff and calls SoundOffBtn.
    settings.soundOff = &ui_.button("SoundOffBtn", &panel, tr("On"), kCentre, {100.0f, -140.0f}, {200.0f, 60.0f},
                                    kGreen, [s] { s->SoundOffBtn(); });
    settings.soundOn = &ui_.button("SoundOnBtn", &panel, tr("Off"), kCentre, {100.0f, -140.0f}, {200.0f, 60.0f}, kRed,
                                   [s] { s->SoundOnBtn(); });
    // The two buttons share one place, so exactly one may be active. A stored 1 hides the button
    // reading On and shows the one reading Off; the music pair below works the same way.
    settings.soundOff->object().setActive(!soundOff);
    settings.soundOn->object().setActive(soundOff);
    ui_.line("MusicCaption", &panel, tr("Music"), kCentre, {-180.0f, -60.0f}, 200.0f, 30.0f);
    settings.musicOff = &ui_.button("MusicOffBtn", &panel, tr("On"), kCentre, {100.0f, -60.0f}, {200.0f, 60.0f}, kGreen,
                                    [s] { s->MusicOffBtn(); });
    settings.musicOn = &ui_.button("MusicOnBtn", &panel, tr("Off"), kCentre, {100.0f, -60.0f}, {200.0f, 60.0f}, kRed,
                                   [s] { s->MusicOnBtn(); });
    settings.musicOff->object().setActive(!musicOff);
    settings.musicOn->object().setActive(musicOff);

    ui_.line("SteeringCaption", &panel, tr("Steering"), kCentre, {0.0f, 20.0f}, 600.0f, 30.0f);
    static const char* const kModes[] = {platform::trMark("Buttons"), platform::trMark("Tilt"),
                                         platform::trMark("Wheel"), platform::trMark("Joystick")};
    auto& marks = panel.add<SteeringChoiceMarks>();
    // The index serves as the steering mode number, the position in kModes and the position in the
    // marks, so the captions have to stay in the order of the mode numbers. The buttons land at x
    // = -270, -90, 90 and 270.
    for (int i = 0; i < 4; ++i) {
      auto& b = ui_.button("SetMobileController:" + std::to_string(i), &panel, tr(kModes[i]), kCentre,
                           {-270.0f + 180.0f * static_cast<float>(i), 95.0f}, {160.0f, 70.0f}, kButton,
                           [s, i] { s->SetMobileController(i); });
      // The frame is 6 larger than the button each way, so it reaches 3 beyond each edge and its
      // thickness of 5 overlaps the button by 2. It lies under the button, so it moves and hides
      // with it.
      auto& mark = ui_.picture("SteeringMark", &b.object(), kCentre, {0.0f, 0.0f}, {166.0f, 76.0f}, outline(5, kGold));
      marks.marks.push_back(&mark.object());
      // Of the four choices, just this one is passed to the panel by itself, to go with the note
      // about the missing sensor.
      if (i == platform::SteeringMode::kTilt) settings.tiltChoice = &b;
    }
    settings.noTiltNote = &ui_.line("NoTiltNote", &panel, tr("Tilt needs a motion sensor: none found"), kCentre,
                                    {0.0f, 152.0f}, 600.0f, 20.0f)
                               .object();
    MainMenuHandler* m = menu_;
    ui_.button("OkBtnSettingPanel", &panel, tr("OK"), kCentre, {0.0f, 220.0f}, {220.0f, 70.0f}, kGreen,
               [m] { m->OkBtnSettingPanel(); });
    // Built once here and merely shown by the button, so opening it again costs nothing and keeps
    // its objects. The pointer is copied into the callback because this local ends with the
    // method.
    SceneObject* options = &OptionsScreen::build(ui_);
    ui_.button("OptionsBtn", &panel, tr("Options"), kCentre, {-250.0f, 220.0f}, {190.0f, 60.0f}, kButton, [options] {
      menuSounds::click();
      options->setActive(true);
    });
    SceneObject* controls = &OptionsScreen::buildControlsHelp(ui_);
    ui_.button("ControlsHelpBtn", &panel, tr("Controls"), kCentre, {250.0f, 220.0f}, {190.0f, 60.0f}, kButton,
               [controls] {
                 menuSounds::click();
                 controls->setActive(true);
               });
    return panel;
  }

  SceneObject& buildShowroom() {
    // A plain object instead of a layer with a colour, so nothing is drawn across the 3D stage
    // behind the controls.
    SceneObject& panel = ui_.object("vehicleSelectionPanel", nullptr);
    panel.setActive(false);
    auto& vs = panel.add<VehicleSelectionHandler>();
    VehicleSelectionHandler* v = &vs;
    MainMenuHandler* m = menu_;

    // The stage's touch area, behind every control: holding it clears the view.
    auto& area = ui_.button("PointerDownClick", &panel, "", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f}, glm::vec4(0.0f));
    // The button was made with no size; this call is what spreads it out. It uses press and
    // release in place of a click, because the view has to come back as soon as the finger lifts.
    area.stretch();
    area.onPress.push_back([v] { v->PointerDownClick(); });
    area.onRelease.push_back([v] { v->PointerUpClick(); });

    vs.coinsTxt = &coins(&panel);
    ui_.line("Title", &panel, tr("Showroom"), kCentre, {0.0f, -320.0f}, 600.0f, 40.0f).bold = true;

    SceneObject& stats = ui_.object("vehicleObjectP", &panel);
    // The card and the five bars hang under this one object, so the handler can hide or show them
    // together.
    vs.vehicleObjectP = &stats;
    ui_.rect("StatsCard", &stats, kCentre, {-450.0f, -20.0f}, {340.0f, 330.0f}, {0.1f, 0.12f, 0.08f, 0.7f});
    static const char* const kBars[] = {platform::trMark("Speed"), platform::trMark("Acceleration"),
                                        platform::trMark("Braking"), platform::trMark("Handling"),
                                        platform::trMark("Grip")};
    // Addresses of the handler's own fields, so the loop can fill them in. The order must match
    // kBars and kBarNames: swapping two entries in one list would show a value under the wrong
    // caption.
    Image** bars[] = {&vs.speedImg, &vs.accelerationImg, &vs.brakingImg, &vs.handlingImg, &vs.gripImg};
    static const char* const kBarNames[] = {"speedImg", "accelerationImg", "brakingImg", "handlingImg", "gripImg"};
    for (int i = 0; i < 5; ++i) {
      // Rows at -150, -90, -30, 30 and 90, each with its caption 14 above and its bar 12 below
      // that line.
      const float y = -150.0f + 60.0f * static_cast<float>(i);
      auto& caption = ui_.line("BarCaption", &stats, tr(kBars[i]), kCentre, {-450.0f, y - 14.0f}, 300.0f, 20.0f);
      caption.align = Text::Align::Left;
      ui_.rect("BarBack", &stats, kCentre, {-450.0f, y + 12.0f}, {300.0f, 16.0f}, {0.0f, 0.0f, 0.0f, 0.5f});
      auto& fill = ui_.rect(kBarNames[i], &stats, kCentre, {-450.0f, y + 12.0f}, {300.0f, 16.0f}, kGold);
      // The bar has the full size of its backing and is cut by its fill amount, so half a fill
      // covers 150 of the 300 units.
      fill.fillMethod = Image::Fill::Horizontal;
      *bars[i] = &fill;
    }

    // Position i has to mean the same bus in the prices, the five value lists and vehiclesArray,
    // so they are filled in catalogue order without skipping one.
    for (int i = 0; i < vehicles_.count(); ++i) {
      const auto& t = vehicles_.at(i).tuning;
      vs.vehiclesPrice.push_back(vehicles_.at(i).price);
      vs.speedValue.push_back(t.speedBar);
      vs.accelerationValue.push_back(t.accelerationBar);
      vs.brakingValue.push_back(t.brakingBar);
      vs.handlingValue.push_back(t.handlingBar);
      vs.gripValue.push_back(t.gripBar);
    }
    // Copies the list of pointers, not the buses. buildStage has to have run, or the handler would
    // get an empty list.
    vs.vehiclesArray = buses_;

    ui_.picture("PriceCoin", &panel, kCentre, {370.0f, 150.0f}, {44.0f, 44.0f}, SpriteFactory::coin(44));
    vs.vehiclePriceTxt = &ui_.line("vehiclePriceTxt", &panel, " 0 ", kCentre, {470.0f, 150.0f}, 200.0f, 34.0f);
    vs.vehiclePriceTxt->color = kGold;
    vs.lockImg = &ui_.picture("lockImg", &panel, kCentre, {0.0f, -60.0f}, {110.0f, 110.0f},
                              SpriteFactory::lock(110, {0.95f, 0.9f, 0.8f, 0.9f}));
    // Switches off the image component, not its object, unlike the setActive calls used elsewhere
    // in this panel.
    vs.lockImg->setEnabled(false);

    auto& prev = ui_.button("PreviousVehicleBtn", &panel, "", kCentre, {-220.0f, 200.0f}, {90.0f, 90.0f}, kButton,
                            [v] { v->PreviousVehicleBtn(); });
    prev.sprite = SpriteFactory::arrow(90, kWhite);
    // The arrow picture points up and positive angles turn clockwise, so -90 points left and 90
    // points right.
    prev.rotation = -90.0f;
    auto& next = ui_.button("NextVehicleBtn", &panel, "", kCentre, {220.0f, 200.0f}, {90.0f, 90.0f}, kButton,
                            [v] { v->NextVehicleBtn(); });
    next.sprite = SpriteFactory::arrow(90, kWhite);
    next.rotation = 90.0f;
    vs.prevVehicleBtn = &prev.object();
    vs.nextVehicleBtn = &next.object();
    // The bus's name under the title, and its button of the row lit.
    auto& caption = panel.add<ShowroomCaption>();
    caption.showroom = v;
    caption.nameTxt =
        &ui_.line("vehicleNameTxt", &panel, vehicles_.at(0).name, kCentre, {0.0f, -268.0f}, 600.0f, 30.0f);
    caption.nameTxt->bold = true;
    caption.nameTxt->color = kGold;
    caption.normalColour = kButton;
    caption.onShowColour = kGold;
    // Buttons are numbered from 1 for the player while the callback passes the index from 0: the
    // third bus, i = 2, stands at x = 0, reads 3 and calls SelectedBuses(2). Names and buttons
    // keep the catalogue's order.
    for (int i = 0; i < vehicles_.count(); ++i) {
      caption.names.push_back(vehicles_.at(i).name);
      caption.busButtons.push_back(&ui_.button("SelectedBuses:" + std::to_string(i), &panel, std::to_string(i + 1),
                                               kCentre, {-80.0f + 40.0f * static_cast<float>(i), 280.0f},
                                               {34.0f, 34.0f}, kButton, [v, i] { v->SelectedBuses(i); }));
    }

    vs.buyBtn = &ui_.button("BuySingleVehicleBtn", &panel, tr("Buy"), kCentre, {470.0f, 220.0f}, {240.0f, 80.0f}, kGold,
                            [v] { v->BuySingleVehicleBtn(); })
                     .object();
    // Buy and Play occupy the same place, so one of them has to be hidden at any time. Play is the
    // one visible at first.
    vs.buyBtn->setActive(false);
    // Play chooses the bus and goes on to the mode selection.
    vs.playBtn = &ui_.button("SelectedVehicle", &panel, tr("Play"), kCentre, {470.0f, 220.0f}, {240.0f, 80.0f}, kGreen,
                             [v, m] {
                               // The bus is chosen while the showroom is still open, and only then
                               // are both its halves hidden. The panels are read from the handler
                               // at the tap, which is needed: the mode selection has not been
                               // built when this callback is made.
                               v->SelectedVehicle();
                               refs::hide(m->vehicleSelectionPanel);
                               refs::hide(m->vehicleSelection3DPanel);
                               refs::show(m->modeSelectionPanel);
                             })
                      .object();
    ui_.button("WatchVideoFunc", &panel, Rewards::offerText(Reward::Video), kCentre, {470.0f, 310.0f}, {280.0f, 60.0f},
               kButton, [v] { v->WatchVideoFunc(); });
    ui_.button("BackBtnVSP", &panel, tr("Back"), kCentre, {-540.0f, 300.0f}, {160.0f, 64.0f}, kButton,
               [m] { m->BackBtnVSP(); });

    // Both were made in buildStage and hang under the 3D stage, not under this panel.
    vs.particlesEffect = confetti_;
    vs.Smokeparticle = smoke_;

    SceneObject& shortDialog = dialog("unlockVehicleDialog", &panel, tr("Not enough coins!"));
    ui_.line("Hint", &shortDialog, tr("Play levels or watch a video to earn more."), kCentre, {0.0f, 0.0f}, 560.0f,
             24.0f);
    ui_.button("OKUnlockDialogBtn", &shortDialog, tr("OK"), kCentre, {0.0f, 100.0f}, {200.0f, 64.0f}, kGreen,
               [v] { v->OKUnlockDialogBtn(); });
    // dialog() returns its layer active, so each caller hides it after adding the buttons.
    shortDialog.setActive(false);
    vs.unlockVehicleDialog = &shortDialog;

    SceneObject& error = ui_.object("conectionError", &panel);
    ui_.rect("Card", &error, kCentre, {0.0f, 120.0f}, {560.0f, 80.0f}, {0.1f, 0.1f, 0.1f, 0.9f});
    ui_.line("Message", &error, tr("No video available. Check your connection."), kCentre, {0.0f, 120.0f}, 540.0f,
             24.0f);
    error.setActive(false);
    vs.conectionError = &error;
    return panel;
  }

  SceneObject& buildModeSelection() {
    SceneObject& panel = ui_.layer("modeSelectionPanel", nullptr, {0.16f, 0.20f, 0.12f, 0.85f}).object();
    panel.setActive(false);
    auto& mode = panel.add<ModeSelectionHandler>();
    ModeSelectionHandler* h = &mode;
    MainMenuHandler* m = menu_;
    ui_.line("Title", &panel, tr("Select mode"), kCentre, {0.0f, -260.0f}, 600.0f, 44.0f).bold = true;

    // Makes one mode's button and returns its highlight frame. The lambda may capture by reference
    // because it is called only within this method; the button's callback outlives it and so
    // copies the handler pointer and the number.
    const auto choice = [&](int number, const std::string& caption, float x, glm::vec4 colour, const char* frameName) {
      auto& b = ui_.button("SelectedMode:" + std::to_string(number), &panel, caption, kCentre, {x, -20.0f},
                           {400.0f, 260.0f}, colour, [h, number] { h->SelectedMode(number); });
      b.sprite = Pictures::mode(number, 400, 260);
      // White in place of the button's own colour, so the picture keeps its colours.
      b.color = kWhite;
      if (auto* label = b.object().child("Label")) {
        // The caption on a dark band along the picture's foot.
        auto& band =
            ui_.rect("CaptionBand", &b.object(), kCentre, {0.0f, 100.0f}, {400.0f, 60.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
        // The caption becomes a child of the band, so it sits at the picture's foot with it and no
        // longer at the button's centre.
        label->transform().setParent(&band.object().transform(), false);
        label->get<Text>()->color = kWhite;
      }
      // The frame reaches 10 beyond the picture on each side and is 8 thick, which leaves a gap of
      // 2 between them.
      auto& frame = ui_.picture(frameName, &b.object(), kCentre, {0.0f, 0.0f}, {420.0f, 280.0f}, outline(8, kGold));
      frame.object().setActive(false);
      return &frame;
    };
    // The number selects both the picture and the mode passed to SelectedMode: 0 for city and 1
    // for off-road, the numbering the level files use too.
    mode.cityOutline = choice(0, tr("City"), -240.0f, {0.55f, 0.60f, 0.66f, 1.0f}, "cityOutline");
    mode.offroadOutline = choice(1, tr("Off-road"), 240.0f, {0.62f, 0.50f, 0.32f, 1.0f}, "offroadOutline");

    mode.playBtn = &ui_.button("PlayBtn", &panel, tr("Play"), kCentre, {0.0f, 230.0f}, {260.0f, 80.0f}, kGreen,
                               [h] { h->PlayBtn(); })
                        .object();
    // Hidden like both outlines, since no mode is picked when the menu is built.
    mode.playBtn->setActive(false);
    ui_.button("BackBtnMSP", &panel, tr("Back"), kCentre, {-540.0f, 300.0f}, {160.0f, 64.0f}, kButton,
               [m] { m->BackBtnMSP(); });
    SceneObject& mine = buildMyLevels(panel);
    // Capturing these two references by reference binds the callback to the scene objects, not to
    // the local names, so it stays valid after the method returns. buildMyLevels has to come first
    // to supply the second one.
    ui_.button("MyLevelsBtn", &panel, tr("My levels"), kCentre, {480.0f, 230.0f}, {220.0f, 64.0f}, kButton,
               [&panel, &mine] {
                 panel.setActive(false);
                 mine.setActive(true);
               });
    return panel;
  }

  // The player's own levels, beside the two modes.
  SceneObject& buildMyLevels(SceneObject& modes) {
    SceneObject& panel = ui_.layer("myLevelsPanel", nullptr, {0.16f, 0.20f, 0.12f, 0.85f}).object();
    panel.setActive(false);
    auto& list = panel.add<MyLevelsList>();
    list.modeSelectionPanel = &modes;
    // Takes the larger value for each axis separately: sizes of 2.5, 3, 10 and 2.6, 2.8, 8 give
    // 2.6, 3, 10. The result may match no single bus, but each bus fits inside it.
    for (const VehicleEntry& bus : vehicles_.vehicles())
      list.largestBus = glm::max(list.largestBus, bus.geometry.bodySize);
    MyLevelsList* l = &list;
    ui_.line("Title", &panel, tr("My levels"), kCentre, {0.0f, -290.0f}, 600.0f, 44.0f).bold = true;
    for (std::size_t i = 0; i < 6; ++i) {
      auto& row = ui_.button("PlayMyLevel:" + std::to_string(i), &panel, "level", kCentre,
                             {0.0f, -200.0f + 72.0f * static_cast<float>(i)}, {820.0f, 60.0f}, kButton,
                             [l, i] { l->PlayMyLevel(i); });
      list.rows.push_back(&row);
    }
    list.emptyTxt = &ui_.line("MyLevelsEmpty", &panel, tr("No levels of your own yet: make one with the Level editor"),
                              kCentre, {0.0f, -120.0f}, 900.0f, 28.0f);
    ui_.button("BackBtnMyLevels", &panel, tr("Back"), kCentre, {-540.0f, 300.0f}, {160.0f, 64.0f}, kButton,
               [l] { l->BackBtnMyLevels(); });
    return panel;
  }

  // Two components share the panel: LevelSelectionHandler gets the pages, locks, stars and
  // outlines, LevelCards the pictures, names, times and offers. Both find a level by its position
  // in their lists, so the loops below add entries strictly in level order.
  SceneObject& buildLevelSelection(SceneObject& loading) {
    SceneObject& panel = ui_.layer("levelSelectionPanel", nullptr, {0.16f, 0.20f, 0.12f, 0.85f}).object();
    panel.setActive(false);
    auto& levels = panel.add<LevelSelectionHandler>();
    LevelSelectionHandler* h = &levels;
    MainMenuHandler* m = menu_;
    ui_.line("Title", &panel, tr("Select level"), kCentre, {0.0f, -290.0f}, 600.0f, 44.0f).bold = true;
    auto& cards = panel.add<LevelCards>();
    cards.modeTxt = &ui_.line("modeTxt", &panel, "", kCentre, {0.0f, -245.0f}, 600.0f, 28.0f);
    cards.modeTxt->color = kGold;
    // Headless runs draw nothing and keep no files of the player's.
    if (const auto cache = platform::UserDirectories::cache();
        cache.is_absolute() && !platform::Application::headless()) {
      // The callback owns its copy of the folder, because the local path ends with this if
      // statement. When the condition fails, cards.picture stays unset.
      cards.picture = [kept = cache / "level-pictures"](const std::string& path, int mode) {
        return LevelPicture::of(path, mode, kept);
      };
    }
    // Passed as a question to ask when needed, not as an answer, because whether a video can be
    // had may change while the menu is open.
    cards.videoToShow = [] { return platform::AdService::current().mayHaveVideo(); };
    levels.coinsTxt = &coins(&panel);

    constexpr glm::vec2 kCardSize{190.0f, 270.0f};
    for (int page = 0; page < kPages; ++page) {
      SceneObject& group = ui_.object("LevelGroup" + std::to_string(page), &panel);
      // Only the first page starts visible, in step with the first page marker further down; the
      // two have to change together.
      group.setActive(page == 0);
      levels.LevelGroup.push_back(&group);
      for (int slot = 0; slot < kLevelsPerPage; ++slot) {
        // Levels count from 0 across the pages: page 1, slot 2 is level 7, shown to the player as
        // level 8. Each page is filled with five cards, so their number is the level count rounded
        // up to whole pages.
        const int level = page * kLevelsPerPage + slot;
        const glm::vec2 at{-440.0f + 220.0f * static_cast<float>(slot), -50.0f};
        auto& b = ui_.button("SelectLevel:" + std::to_string(level), &group, "", kCentre, at, kCardSize, kButton,
                             [h, level] { h->SelectLevel(level); });
        // Starts unable to take taps; opening a level means enabling this button as well as
        // removing the lock button that lies over it.
        b.interactable = false;
        // Adding 16 to the size widens both directions, so the frame reaches 8 beyond the card on
        // each side; at a thickness of 7 it leaves a gap of 1.
        auto& frame = ui_.picture("outlineImages" + std::to_string(level), &b.object(), kCentre, {0.0f, 0.0f},
                                  kCardSize + 16.0f, outline(7, kGold));
        frame.object().setActive(false);
        LevelCards::Card card;
        card.picture = &ui_.picture("LevelPicture", &b.object(), kCentre, {0.0f, -80.0f},
                                    {LevelPicture::kWidth, LevelPicture::kHeight}, nullptr);
        card.picture->cornerRadius = 6.0f;
        // Hidden as long as it has no sprite; the picture comes later through cards.picture, where
        // that is set.
        card.picture->object().setActive(false);
        // The return type has to be spelled out. Without it the lambda would return a copy of the
        // text, and the calls below that keep the address of the result could not work. It
        // captures this card's button, so it is good for one pass of the loop only.
        const auto label = [&](const std::string& name, const std::string& text, glm::vec2 offset, float width,
                               float size) -> Text& {
          Text& t = ui_.text(name, &b.object(), text, kCentre, offset, {width, size * 2.7f}, size);
          t.color = kInk;
          t.outline = false;
          return t;
        };
        label("Caption", tr("LEVEL {level}", {{"level", std::to_string(level + 1)}}), {0.0f, -16.0f}, 180.0f, 18.0f)
            .bold = true;
        card.name = &label("levelNameTxt", "", {0.0f, 12.0f}, 180.0f, 14.0f);
        // The stars the level has earned.
        SceneObject& stars = ui_.object("LevelStars", &b.object());
        for (int k = 0; k < 3; ++k) {
          ui_.picture("Star" + std::to_string(k), &stars, kCentre, {-30.0f + 30.0f * static_cast<float>(k), 48.0f},
                      {26.0f, 26.0f}, SpriteFactory::star(40, kGold));
        }
        // The group is handed over, not the single stars, so a star is reached as a child of it,
        // from left to right.
        levels.levelStars.push_back(&stars);
        // The best time, and beside it the best ride.
        card.best = &label("bestTimeTxt", "", {-38.0f, 74.0f}, 110.0f, 15.0f);
        // The ride goes to the handler while the best time beside it goes to LevelCards, so this
        // one line of the card is filled by two components.
        levels.levelRides.push_back(&label("LevelRide", "", {56.0f, 74.0f}, 80.0f, 15.0f));
        // Targets for three and two stars: k = 0 reads 3 at y = 97 and k = 1 reads 2 at y = 116.
        // Entry 0 of card.targets is thus the three-star time, and a single star has no row.
        for (int k = 0; k < 2; ++k) {
          const float y = 97.0f + 19.0f * static_cast<float>(k);
          label("StarTarget" + std::to_string(k), std::to_string(3 - k), {-62.0f, y}, 16.0f, 14.0f).bold = true;
          ui_.picture("StarTargetIcon", &b.object(), kCentre, {-47.0f, y}, {15.0f, 15.0f},
                      SpriteFactory::star(40, kInk));
          Text& under = label("starTargetTxt" + std::to_string(k), "", {12.0f, y}, 100.0f, 14.0f);
          under.align = Text::Align::Left;
          card.targets[static_cast<std::size_t>(k)] = &under;
        }
        // Covers the whole card and is made after its contents, so it shades them and takes the
        // taps meant for the card. Its own callback handles a tap on a locked level.
        auto& lock = ui_.button("LockLevelButton:" + std::to_string(level), &b.object(), "", kCentre, {0.0f, 0.0f},
                                kCardSize, {0.05f, 0.05f, 0.05f, 0.65f}, [h, level] { h->LockLevelButton(level); });
        // Above the caption, so a locked level still shows its number.
        card.offer.push_back(&ui_.picture("LockIcon", &lock.object(), kCentre, {0.0f, -80.0f}, {56.0f, 56.0f},
                                          SpriteFactory::lock(56, {0.95f, 0.9f, 0.8f, 1.0f})));
        card.offerText.push_back(
            &ui_.line("VideoHint", &lock.object(), tr("Watch video"), kCentre, {0.0f, 70.0f}, 180.0f, 20.0f));
        // The dark caption is lost under the shade: the number again, light, over it.
        ui_.line("LockedCaption", &lock.object(), tr("Level {level}", {{"level", std::to_string(level + 1)}}), kCentre,
                 {0.0f, -10.0f}, 180.0f, 30.0f)
            .bold = true;
        // Stores a copy, so a field set on card after this line would not reach the list.
        cards.cards.push_back(card);
        // These lists, with levelStars and levelRides above, grow by one entry per card. An early
        // exit from the loop between two of the additions would shift the later levels in some of
        // them.
        levels.levelsArrayBtn.push_back(&b.object());
        levels.levelsLockImages.push_back(&lock.object());
        levels.outlineImages.push_back(&frame.object());
        levels.selectedLevelShiny.push_back(&b);
      }
    }
    for (int page = 0; page < kPages; ++page) {
      const glm::vec2 at{-40.0f + 40.0f * static_cast<float>(page), 110.0f};
      // A faint dot for each page, with a gold marker of 22 over its 18 in the same place. One
      // marker is visible at a time and hides its dot; the row is centred for three pages.
      ui_.picture("PageDot", &panel, kCentre, at, {18.0f, 18.0f}, SpriteFactory::circle(18, {1.0f, 1.0f, 1.0f, 0.35f}));
      auto& marker = ui_.picture("selectedImg" + std::to_string(page), &panel, kCentre, at, {22.0f, 22.0f},
                                 SpriteFactory::circle(22, kGold));
      marker.object().setActive(page == 0);
      levels.selectedImg.push_back(&marker.object());
    }
    auto& left = ui_.button("PreviousButton", &panel, "", kCentre, {-590.0f, -40.0f}, {70.0f, 90.0f}, kButton,
                            [h] { h->PreviousButton(); });
    left.sprite = SpriteFactory::arrow(90, kWhite);
    left.rotation = -90.0f;
    auto& right = ui_.button("NextButton", &panel, "", kCentre, {590.0f, -40.0f}, {70.0f, 90.0f}, kButton,
                             [h] { h->NextButton(); });
    right.sprite = SpriteFactory::arrow(90, kWhite);
    right.rotation = 90.0f;
    levels.leftBtn = &left.object();
    levels.rigthBtn = &right.object();

    levels.playBtn = &ui_.button("PlayBtnCLick", &panel, tr("Play"), kCentre, {0.0f, 200.0f}, {260.0f, 80.0f}, kGreen,
                                 [h] { h->PlayBtnCLick(); })
                          .object();
    levels.playBtn->setActive(false);
    ui_.button("BackBtnLSP", &panel, tr("Back"), kCentre, {-540.0f, 300.0f}, {160.0f, 64.0f}, kButton,
               [m] { m->BackBtnLSP(); });

    // A copy of the setting, which the callback copies in turn, so the link is fixed when the menu
    // is built.
    const std::string link = platform::Settings::get().levelSelectionCardLink;
    auto& card = ui_.button("AdCardLink", &panel, "", kCentre, {470.0f, 270.0f}, {256.0f, 128.0f}, kWhite,
                            [h, link] { h->AdCardLink(link); });
    card.sprite = Pictures::otherGame(0, 256, 128);
    ui_.rect("CaptionBand", &card.object(), kCentre, {0.0f, 46.0f}, {256.0f, 36.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
    // Takes the name at position 0 to go with picture 0 above; changing one index means changing
    // the other.
    ui_.line("Caption", &card.object(), tr("Try {game}", {{"game", platform::LocalAdService::houseGames()[0]}}),
             kCentre, {0.0f, 44.0f}, 250.0f, 24.0f);

    levels.loadingScreen = &loading;
    // Finds the component that buildLoadingScreen added, so that method has to run before this
    // one.
    levels.loadingScene = loading.get<SceneLoader>();
    // Comes after the card loop, because each tab is made as a child of a card in this list.
    buildReplaysList(panel, levels.levelsArrayBtn);
    return panel;
  }

  // A "Replays" tab on each level's card and the list it opens.
  void buildReplaysList(SceneObject& panel, const std::vector<SceneObject*>& cards) {
    auto& replays = panel.add<LevelReplays>();
    LevelReplays* r = &replays;
    for (std::size_t level = 0; level < cards.size(); ++level) {
      const int l = static_cast<int>(level);
      // The card reaches 135 above its centre and the tab, 36 high, is centred at 150, so it
      // stands on the card's top edge and overlaps it by 3. It hangs under the card, so it turns
      // over with the pages.
      auto& tab = ui_.button("OpenReplays:" + std::to_string(l), cards[level], tr("Replays"), kCentre, {0.0f, -150.0f},
                             {150.0f, 36.0f}, kGold, [r, l] { r->OpenReplays(l); });
      tab.object().setActive(false);
      replays.replaysTabs.push_back(&tab.object());
    }
    // Made as a child of the level selection, so hiding that panel takes an open list with it.
    SceneObject& list = ui_.layer("replaysList", &panel, kShade).object();
    ui_.rect("Card", &list, kCentre, {0.0f, 0.0f}, {860.0f, 400.0f}, kPanel);
    replays.listTitleTxt = &ui_.line("listTitleTxt", &list, "", kCentre, {0.0f, -150.0f}, 800.0f, 34.0f);
    replays.listTitleTxt->bold = true;
    replays.noneTxt =
        &ui_.line("noneTxt", &list, tr("No run of this level is kept."), kCentre, {0.0f, -20.0f}, 800.0f, 26.0f);
    const std::string names[] = {tr("Best run"), tr("Last run")};
    // The constants also serve as the index into names and as the row number, so they have to
    // remain 0 for the best run and 1 for the last: the rows then stand at y = -70 and 10.
    for (int kind : {LevelReplays::kBest, LevelReplays::kLast}) {
      SceneObject& row = ui_.object(kind == LevelReplays::kBest ? "bestRun" : "lastRun", &list);
      const float y = -70.0f + 80.0f * static_cast<float>(kind);
      ui_.line("Name", &row, names[kind], kCentre, {-330.0f, y}, 160.0f, 26.0f).bold = true;
      LevelReplays::Row shown{&row, &ui_.line("timeTxt", &row, "", kCentre, {-165.0f, y}, 170.0f, 26.0f),
                              &ui_.line("dateTxt", &row, "", kCentre, {35.0f, y}, 250.0f, 24.0f)};
      shown.timeTxt->color = kGold;
      replays.rows.push_back(shown);
      const std::string k = std::to_string(kind);
      ui_.button("WatchReplay:" + k, &row, tr("Watch"), kCentre, {225.0f, y}, {120.0f, 56.0f}, kGreen,
                 [r, kind] { r->WatchReplay(kind); });
      ui_.button("ExportReplay:" + k, &row, tr("Export"), kCentre, {355.0f, y}, {120.0f, 56.0f}, kButton,
                 [r, kind] { r->ExportReplay(kind); });
    }
    replays.messageTxt = &ui_.line("messageTxt", &list, "", kCentre, {0.0f, 80.0f}, 820.0f, 20.0f);
    ui_.button("CloseReplays", &list, tr("Close"), kCentre, {0.0f, 145.0f}, {200.0f, 60.0f}, kButton,
               [r] { r->CloseReplays(); });
    list.setActive(false);
    replays.replaysList = &list;
    // LevelReplays gets its access to files and playback as functions, set here, so it can be
    // given others without a change to its own code.
    replays.keptFile = platform::ReplaySession::keptFile;
    // A file that cannot be loaded gives no value, and the reason in error is dropped. From a good
    // one, only whether the run was completed and its play time are passed on.
    replays.readRun = [](const std::filesystem::path& file) -> std::optional<LevelReplays::Run> {
      platform::Replay run;
      std::string error;
      if (!platform::Replay::load(file, run, error)) return std::nullopt;
      return LevelReplays::Run{run.completed, run.playTime};
    };
    replays.watch = [](const std::filesystem::path& file) {
      // There may be no running session, in which case a tap on Watch does nothing.
      if (platform::ReplaySession* session = platform::ReplaySession::running()) session->watch(file);
    };
    // The function itself is stored, not its result, so the folder is looked up when it is wanted.
    replays.exportFolder = platform::UserDirectories::documents;
  }

  SceneObject& buildLoadingScreen() {
    auto& layer = ui_.layer("loadingScreen", nullptr, {0.10f, 0.12f, 0.08f, 1.0f});
    layer.sortOrder = 20;  // covers the menu and its banner frames
    SceneObject& screen = layer.object();
    auto& loader = screen.add<SceneLoader>();
    ui_.line("Title", &screen, tr("Loading..."), kCentre, {0.0f, -80.0f}, 600.0f, 44.0f);
    ui_.rect("BarBack", &screen, kCentre, {0.0f, 40.0f}, {720.0f, 36.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    // Smaller than its backing by 8 each way, which leaves a rim of 4 round the bar. The fill
    // starts at zero, as a full bar would show before loading begins.
    loader.fillImageBar = &ui_.rect("fillImageBar", &screen, kCentre, {0.0f, 40.0f}, {712.0f, 28.0f}, kGold);
    loader.fillImageBar->fillMethod = Image::Fill::Horizontal;
    loader.fillImageBar->setFillAmount(0.0f);
    SceneLoader* l = &loader;
    loader.tapToContinueBtn = &ui_.button("TabToContinue", &screen, tr("Tap to continue"), kCentre, {0.0f, 180.0f},
                                          {360.0f, 84.0f}, kGreen, [l] { l->TabToContinue(); })
                                   .object();
    auto& prompt = loader.tapToContinueBtn->add<DevicePrompt>();
    // Relies on the button's caption being a child named Label that carries a Text; the result is
    // used without a null check, so that name must not change.
    prompt.label = loader.tapToContinueBtn->child("Label")->get<Text>();
    prompt.touchText = tr("Tap to continue");
    prompt.mouseText = tr("Click to continue");
    loader.tapToContinueBtn->setActive(false);
    screen.setActive(false);
    return screen;
  }

  SceneObject& buildExitDialog() {
    // Has no parent, unlike the showroom's dialog, so it does not depend on which panel is open.
    SceneObject& exit = dialog("exitPanel", nullptr, tr("Do you really want to leave?"));
    MainMenuHandler* m = menu_;
    ui_.button("YesBtnExitPanel", &exit, tr("Yes"), kCentre, {-130.0f, 80.0f}, {200.0f, 70.0f}, kRed,
               [m] { m->YesBtnExitPanel(); });
    ui_.button("NotNowBtnExitPanel", &exit, tr("Not now"), kCentre, {130.0f, 80.0f}, {200.0f, 70.0f}, kGreen,
               [m] { m->NotNowBtnExitPanel(); });
    exit.setActive(false);
    return exit;
  }

  // The two banner places. They draw nothing themselves: the advert
  // service's banner fills the place, or it stays empty.
  void buildBannerFrames() {
    auto& top = ui_.element<Image>("TopBanner", nullptr, platform::Anchor::kTopRight, {0.0f, 0.0f}, {468.0f, 60.0f});
    top.color = glm::vec4(0.0f);
    menu_->TopBanner = &top.object();

    auto& side = ui_.element<Image>("sideBanner", nullptr, platform::Anchor::kTopLeft, {0.0f, 0.0f}, {300.0f, 250.0f});
    side.color = glm::vec4(0.0f);
    // The side place starts hidden while the top one stays active; both are left to the menu
    // handler through these pointers.
    side.object().setActive(false);
    menu_->sideBanner = &side.object();
  }

  // Left active, unlike the menu's panels, so it is what shows first. Its sort order of 30 puts it
  // above the loading screen's 20.
  SceneObject& buildSplash() {
    auto& layer = ui_.layer("splash", nullptr, kWhite);
    layer.sprite = SpriteFactory::gradient(64, 64, {0.36f, 0.42f, 0.26f, 1.0f}, {0.12f, 0.14f, 0.09f, 1.0f});
    layer.sortOrder = 30;
    ui_.line("Title", &layer.object(), "SHUTTLE DUTY", kCentre, {0.0f, -20.0f}, 1000.0f, 80.0f).bold = true;
    ui_.line("Tagline", &layer.object(), tr("Drive the troops home"), kCentre, {0.0f, 60.0f}, 600.0f, 30.0f);
    return layer.object();
  }

  // Coin icon and balance at the top left.
  Text& coins(SceneObject* parent) {
    // The showroom and the level selection each get their own icon and text, and the caller has to
    // store the returned text in its handler. The text box starts at x = -560, 6 to the right of
    // the icon, and left alignment keeps that gap however long the number grows.
    ui_.picture("CoinIcon", parent, kCentre, {-590.0f, -320.0f}, {48.0f, 48.0f}, SpriteFactory::coin(48));
    auto& t = ui_.line("coinsTxt", parent, "0", kCentre, {-480.0f, -320.0f}, 160.0f, 32.0f);
    t.align = Text::Align::Left;
    t.color = kGold;
    return t;
  }

  // A dialog: a shaded layer with a card and a message.
  SceneObject& dialog(const std::string& name, SceneObject* parent, const std::string& message) {
    // Returned visible and without buttons: the caller adds those, then hides it. The card is 320
    // high, so buttons have to stay within 160 of the centre.
    SceneObject& d = ui_.layer(name, parent, kShade).object();
    ui_.rect("Card", &d, kCentre, {0.0f, 0.0f}, {620.0f, 320.0f}, kPanel);
    ui_.line("Message", &d, message, kCentre, {0.0f, -60.0f}, 560.0f, 30.0f);
    return d;
  }

  Scene& scene_;
  platform::UiBuilder ui_;
  const VehicleCatalog& vehicles_;
  // This pointer and those below own nothing: the objects belong to the scene, and the members
  // only carry them from one build step to the next.
  MainMenuHandler* menu_ = nullptr;
  SceneObject* cameraPivot_ = nullptr;
  SceneObject* musicContainer_ = nullptr;
  SceneObject* smoke_ = nullptr;
  SceneObject* confetti_ = nullptr;
  std::vector<SceneObject*> buses_;
};

}  // namespace

// Outside the unnamed namespace, so other scenes can build the same registry. It works from the
// table in AudioManagerMM, so a new sound needs a row and a field there but no change here.
platform::SceneObject& makeSoundRegistry(platform::Scene& scene) {
  SceneObject& registry = scene.create("AudioManagerMM");
  auto& sounds = registry.add<AudioManagerMM>();
  for (const AudioManagerMM::Source& row : AudioManagerMM::sources()) {
    auto& s = scene.create(row.field, &registry).add<platform::AudioSource>();
    // Uses get, unlike the menu music, which asks for its clip with getSoon so as not to hold up
    // the menu.
    s.clip = platform::SoundBank::get(row.sound);
    s.loop = row.loop;
    // row.source is a pointer to a member, and the dot binds tighter than the .* operator, so this
    // sets the field of sounds that the row names. The sources are children of the registry and
    // live as long as it does.
    sounds.*row.source = &s;
  }
  return registry;
}

// Returns the two steps without running them. prepare touches no scene and leaves its result in a
// MenuData; build receives that result and creates the objects.
platform::SceneDefinition mainMenuScene() {
  platform::SceneDefinition definition;
  definition.prepare = [](const platform::SceneDefinition::Progress& progress) -> std::shared_ptr<void> {
    auto data = std::make_shared<MenuData>();
    data->vehicles = VehicleCatalog::get();
    // Asks for the models ahead of build, which creates each bus of the catalogue for the showroom
    // and one more for the title.
    BusModels::prefetch(data->vehicles.models());
    progress(1.0f);
    return data;
  };
  definition.build = [](Scene& scene, std::shared_ptr<void> prepared) {
    // The type was lost on the way, so the cast has to name exactly what prepare made. prepared
    // keeps the data alive for the whole call, which the builder's reference to the catalogue
    // needs.
    const auto* data = static_cast<const MenuData*>(prepared.get());
    CustomLevel::stop();  // back in the menu, the level selection is the one played
    // Without prepared data the catalogue is fetched here. The builder is a temporary that lasts
    // to the end of this statement, and so does a catalogue returned by value, so the reference
    // holds throughout build().
    MenuBuilder(scene, data ? data->vehicles : VehicleCatalog::get()).build();
  };
  return definition;
}
