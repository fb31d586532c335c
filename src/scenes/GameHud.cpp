#include "scenes/GameHud.h"

#include <string>

#include "gameplay/BackToRoad.h"
#include "gameplay/ControlHints.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/TimeUPHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Joystick.h"
#include "platform/motion/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/FocusWiring.h"
#include "scenes/HudDialogs.h"
#include "scenes/HudDrivingControls.h"
#include "scenes/HudLook.h"
#include "scenes/RideMeter.h"

using platform::Anchor;
using platform::Image;
using platform::SceneObject;
using platform::SpriteCache;
using platform::Text;
using platform::tr;

namespace {
using namespace HudLook;

// The HUD outside the driving controls and the dialogs, one function a panel.
class HudBuilder {
 public:
  // The registry and the button controller are dereferenced here, so both must be set in the
  // wires. The wires are kept by reference and must outlive the builder.
  HudBuilder(platform::Scene& scene, const GameHud::Wires& wires)
      : ui_(scene, HudLook::style()), wires_(wires), buttons_(*wires.buttons), registry_(*wires.ui) {}

  SceneObject& build() {
    SceneObject& hud = ui_.group("HUD", nullptr);
    buildFade(hud);
    buildTopBar(hud);
    buildBannerFrames(hud);
    HudDrivingControls(ui_, wires_).build(hud);
    buildParkingGauge(hud);
    buildParkedFlash(hud);
    buildOnFootJoystick(hud);
    buildPassengerList(hud);
    buildRideMeter(hud);
    buildObjective(hud);
    buildHints(hud);
    HudDialogs(ui_, hud, wires_).build();
    FocusWiring::hud(hud);
    // A desktop plays with keys until the first press on the play area.
    if (!platform::Input::touchScreen()) platform::Input::hideTouchControls();
    SpriteCache::finishPainting();
    return hud;
  }

 private:
  // The view goes dark and back while Back to the road moves the bus.
  void buildFade(SceneObject& hud) {
    if (!wires_.road) return;
    Image& fade = ui_.layer("BackToRoadFade", &hud, {0.0f, 0.0f, 0.0f, 0.0f});
    fade.blocksPointer = false;
    fade.object().setActive(false);
    wires_.road->fade = &fade;
  }

  // Always shown: pause, coins, clock.
  void buildTopBar(SceneObject& hud) {
    SceneObject& topBar = ui_.group("TopBar", &hud);
    // One row in the top-left corner: pause, coins, the clock (the bay
    // distance under it), so the view ahead stays clear.
    ui_.button("PauseBtnPressed", &topBar, "II", Anchor::kTopLeft, {12.0f, 12.0f}, {44.0f, 44.0f}, kGrey,
               [&buttons = buttons_] { buttons.PauseBtnPressed(); });
    ui_.box("CoinsBox", &topBar, Anchor::kTopLeft, {62.0f, 14.0f}, {112.0f, 40.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
    ui_.picture("CoinIcon", &topBar, Anchor::kTopLeft, {67.0f, 19.0f}, {30.0f, 30.0f}, SpriteCache::coin(64));
    Text& coins =
        ui_.text("coinsScoreTxt", &topBar, "0", Anchor::kTopLeft, {101.0f, 15.0f}, {70.0f, 38.0f}, 24.0f, kWhite, true);
    coins.align = Text::Align::Left;
    registry_.coinsScoreTxt = &coins;
    ui_.box("ClockBox", &topBar, Anchor::kTopLeft, {180.0f, 14.0f}, {148.0f, 40.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
    wires_.clock->timetext = &ui_.text("timetext", &topBar, "00 : 00", Anchor::kTopLeft, {182.0f, 15.0f},
                                       {144.0f, 38.0f}, 27.0f, kWhite, true);
  }

  // The banner places draw nothing: the advert service's banner fills them, or nothing does.
  void buildBannerFrames(SceneObject& hud) {
    registry_.TopBanner =
        &ui_.box("TopBanner", &hud, Anchor::kTopRight, {0.0f, 0.0f}, {468.0f, 60.0f}, glm::vec4(0.0f)).object();
    registry_.sideBanner =
        &ui_.box("sideBanner", &hud, Anchor::kTopLeft, {0.0f, 0.0f}, {300.0f, 250.0f}, glm::vec4(0.0f)).object();
    // Only the side banner starts switched off; the top one stays on.
    registry_.sideBanner->setActive(false);
  }

  // The bay hold gauge.
  void buildParkingGauge(SceneObject& hud) {
    Image& hold = ui_.picture("parkingImgOutside", &hud, Anchor::kTop, {0.0f, 150.0f}, {420.0f, 34.0f},
                              SpriteCache::roundedRect(420, 34, 10.0f, {0.0f, 0.0f, 0.0f, 0.7f}, 2.0f, kBorder));
    registry_.parkingImgOutside = &hold;
    Image& fill = ui_.rect("parkingImgFill", &hold.object(), Anchor::kTopLeft, {5.0f, 5.0f}, {410.0f, 24.0f}, kGreen);
    fill.fillMethod = Image::Fill::Horizontal;
    fill.setFillAmount(0.0f);
    registry_.parkingImgFill = &fill;
    ui_.text("HoldLabel", &hold.object(), tr("PARKING"), Anchor::kCentre, {0.0f, 0.0f}, {400.0f, 30.0f}, 22.0f, kWhite,
             true);
    hold.object().setActive(false);
  }

  // The flash when a bay is held.
  void buildParkedFlash(SceneObject& hud) {
    Image& blink =
        ui_.box("blinkImg", &hud, Anchor::kCentre, {0.0f, -120.0f}, {360.0f, 90.0f}, {0.2f, 0.7f, 0.25f, 0.9f}, true);
    ui_.text("Text", &blink.object(), tr("PARKED!"), Anchor::kCentre, {0.0f, 0.0f}, {340.0f, 80.0f}, 52.0f, kWhite,
             true);
    blink.object().setActive(false);
    registry_.blinkImg = &blink;
  }

  // The on-foot stick.
  void buildOnFootJoystick(SceneObject& hud) {
    SceneObject& panel = ui_.group("leftJoyStickPanel", &hud);
    registry_.leftJoyStickPanel = &panel;
    auto& stick =
        ui_.element<platform::Joystick>("LeftJoystick", &panel, Anchor::kBottomLeft, {40.0f, -40.0f}, {230.0f, 230.0f});
    ui_.picture("Base", &stick.object(), Anchor::kCentre, {0.0f, 0.0f}, {230.0f, 230.0f},
                SpriteCache::circle(256, {0.0f, 0.0f, 0.0f, 0.35f}));
    ui_.picture("Knob", &stick.object(), Anchor::kCentre, {0.0f, 0.0f}, {96.0f, 96.0f},
                SpriteCache::circle(128, {0.9f, 0.9f, 0.9f, 0.85f}));
    ui_.text("WalkHint", &panel, tr("WALK TO THE BUS DOOR"), Anchor::kBottom, {0.0f, -40.0f}, {600.0f, 40.0f}, 28.0f,
             kBorder, true);
  }

  // The controls told line by line, under the dialogs; nothing on them takes a press.
  void buildHints(SceneObject& hud) {
    SceneObject& holder = ui_.group("ControlHints", &hud);
    auto& hints = holder.add<ControlHints>();
    hints.ui = &registry_;
    hints.walkStick = hud.child("leftJoyStickPanel/LeftJoystick")->get<platform::Joystick>();
    hints.hornButton = hud.child("gamePlayControlsPanel/Dashboard/HornBtn")->get<platform::Button>();
    hints.cameraButton = hud.child("gamePlayControlsPanel/Dashboard/CameraBtn")->get<platform::Button>();
    for (const ControlHints::Hint& hint : ControlHints::hints()) {
      // On foot the bus's door is up ahead, so the line sits low; driving,
      // low is the dashboard's and under the top-left row the ride meter's,
      // so it sits at the top, right of the clock.
      const bool onFoot = hint.phase == ControlHints::Phase::OnFoot;
      Image& box = ui_.box(std::string("Hint:") + hint.id, &holder, onFoot ? Anchor::kBottom : Anchor::kTop,
                           {0.0f, onFoot ? -150.0f : 16.0f}, {600.0f, 50.0f}, {0.0f, 0.0f, 0.0f, 0.7f});
      box.blocksPointer = false;
      hints.panels.push_back(&box.object());
      hints.texts.push_back(&ui_.text("HintText", &box.object(), "", Anchor::kCentre, {0.0f, 0.0f}, {580.0f, 46.0f},
                                      26.0f, kWhite, true));
      box.object().setActive(false);
    }
  }

  // The passenger list, ticked off as soldiers take their seats.
  // Beside the map, under the coins: how the passengers find the ride.
  void buildRideMeter(SceneObject& hud) {
    auto& meter = hud.add<RideMeter>();
    SceneObject& box =
        ui_.box("rideMeter", &hud, Anchor::kTopLeft, {234.0f, 106.0f}, {280.0f, 76.0f}, {0.0f, 0.0f, 0.0f, 0.55f})
            .object();
    meter.meter = &box;
    meter.happy = SpriteCache::face(96, kFaceSkin, 1.0f);
    meter.plain = SpriteCache::face(96, kFaceSkin, 0.0f);
    meter.unhappy = SpriteCache::face(96, kFaceSkin, -1.0f);
    meter.face = &ui_.picture("rideFace", &box, Anchor::kLeft, {8.0f, 0.0f}, {60.0f, 60.0f}, meter.happy);
    ui_.text("RideLabel", &box, tr("RIDE"), Anchor::kTopLeft, {78.0f, 6.0f}, {90.0f, 30.0f}, 22.0f, kBorder, true)
        .align = Text::Align::Left;
    meter.scoreText =
        &ui_.text("rideScore", &box, "100", Anchor::kTopRight, {-12.0f, 4.0f}, {90.0f, 34.0f}, 30.0f, kWhite, true);
    meter.scoreText->align = Text::Align::Right;
    ui_.box("RideBarBack", &box, Anchor::kBottomLeft, {78.0f, -10.0f}, {180.0f, 24.0f}, {0.0f, 0.0f, 0.0f, 0.8f});
    Image& bar = ui_.rect("rideBar", &box, Anchor::kBottomLeft, {81.0f, -13.0f}, {174.0f, 18.0f}, kGreen);
    bar.fillMethod = Image::Fill::Horizontal;
    meter.bar = &bar;
    auto& grumble = box.add<platform::AudioSource>();
    grumble.clip = platform::SoundBank::getSoon("grumble");
    grumble.volume = 0.8f;
    meter.grumble = &grumble;
    box.setActive(false);
  }

  void buildPassengerList(SceneObject& hud) {
    SceneObject& list =
        ui_.box("passangerList", &hud, Anchor::kTopRight, {-20.0f, 90.0f}, {300.0f, 360.0f}, kPanel, true).object();
    registry_.passangerList = &list;
    ui_.text("Title", &list, tr("PASSENGERS"), Anchor::kTop, {0.0f, 12.0f}, {280.0f, 40.0f}, 28.0f, kBorder, true);
    for (int k = 0; k < 3; ++k) {
      const float y = 62.0f + 82.0f * static_cast<float>(k);
      const Portrait& look = kPortraits[k];
      registry_.name.push_back(SpriteCache::portrait(128, look.ground, kSoldierKit, look.skin));
      // Pictured from `name` as the soldier boards.
      Image& portrait =
          ui_.picture("passanger" + std::to_string(k), &list, Anchor::kTopLeft, {20.0f, y}, {70.0f, 70.0f}, nullptr);
      portrait.object().setActive(false);
      registry_.passanger.push_back(&portrait);
      ui_.text("Row" + std::to_string(k), &list, tr("Soldier {number}", {{"number", std::to_string(k + 1)}}),
               Anchor::kTopLeft, {100.0f, y + 15.0f}, {130.0f, 40.0f}, 24.0f)
          .align = Text::Align::Left;
      Image& tick = ui_.picture("check" + std::to_string(k), &list, Anchor::kTopLeft, {230.0f, y + 10.0f},
                                {50.0f, 50.0f}, SpriteCache::checkMark(64, {0.3f, 1.0f, 0.35f, 1.0f}));
      tick.object().transform().setLocalScale(glm::vec3(0.2f));  // grown to full size as each is ticked
      tick.object().setActive(false);
      registry_.check.push_back(&tick.object());
    }
    SceneObject& okGroup = ui_.group("okBtn", &list);
    okGroup.add<platform::Animator>();  // "OK" set when a stop ends
    ui_.button("OkBtnonPassangerList", &okGroup, tr("OK"), Anchor::kBottom, {0.0f, -14.0f}, {140.0f, 50.0f}, kGreen,
               [&buttons = buttons_] { buttons.OkBtnonPassangerList(); });
    okGroup.setActive(false);
    registry_.okBtn = &okGroup;
    list.setActive(false);
  }

  // The objective, typed in at the start; closes by itself. A banner under
  // the clock, clear of the soldier and the bus, with two lines of text.
  void buildObjective(SceneObject& hud) {
    SceneObject& objective =
        ui_.box("objectivePanel", &hud, Anchor::kTop, {0.0f, 92.0f}, {640.0f, 146.0f}, kPanel, true).object();
    registry_.objectivePanel = &objective;
    ui_.text("Title", &objective, tr("OBJECTIVE"), Anchor::kTop, {0.0f, 6.0f}, {600.0f, 30.0f}, 24.0f, kBorder, true);
    registry_.objectiveText =
        &ui_.text("objectiveText", &objective, "", Anchor::kTop, {0.0f, 36.0f}, {600.0f, 60.0f}, 24.0f);
    SceneObject& okObjective = ui_.group("okBtnOPanel", &objective);
    ui_.button("OKBtnOPPressed", &okObjective, tr("OK"), Anchor::kBottom, {0.0f, -8.0f}, {120.0f, 38.0f}, kGreen,
               [&buttons = buttons_] { buttons.OKBtnOPPressed(); });
    registry_.okBtnOPanel = &okObjective;
    auto& typing = objective.add<platform::AudioSource>();
    typing.clip = platform::SoundBank::get("typing");
    typing.loop = true;
    typing.volume = 0.5f;
    registry_.typingSound = &typing;
    registry_.musicContainer = wires_.musicContainer;
  }

  platform::UiBuilder ui_;
  const GameHud::Wires& wires_;
  GameButtonController& buttons_;
  UiObjectController& registry_;
};
}  // namespace

// The builder is a temporary, so the returned HUD must not depend on it; the reference is to an
// object in the scene.
SceneObject& GameHud::build(platform::Scene& scene, const Wires& wires) { return HudBuilder(scene, wires).build(); }
