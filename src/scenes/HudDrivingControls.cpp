/*
 * Builds the panel shown while driving: bay distance, dashboard cluster, route guide, pedals and
 * one group of controls for each steering mode. The parts work through pointers: changing texts
 * and images are stored in the UI registry or in the route guide, and the speed readout gets its
 * texts and the bus directly. Buttons call the bus, the game's button controller or the camera,
 * while pedals and steering buttons carry only a role. The registry, bus and button controller
 * must be wired before build() runs; the route guide is left out when either of its two components
 * is absent.
 */
#include "scenes/HudDrivingControls.h"

#include "art/SignalColours.h"
#include "gameplay/BackToRoad.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/RouteGuide.h"
#include "gameplay/UiObjectController.h"
#include "platform/core/SceneObject.h"
#include "platform/input/DriveButton.h"
#include "platform/input/DriveJoystick.h"
#include "platform/input/SteeringMode.h"
#include "platform/input/SteeringWheel.h"
#include "platform/input/TiltSteering.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/UiBuilder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/HudLook.h"
#include "scenes/SpeedReadout.h"

using platform::Anchor;
using platform::Button;
using platform::Image;
using platform::SceneObject;
using platform::SpriteCache;
using platform::Text;
using platform::tr;

namespace {
using namespace HudLook;
// Size of the dashboard cluster. The button rows are placed from its height and the pedals from
// its width, so resizing it moves both.
constexpr glm::vec2 kDashboard{288.0f, 84.0f};
constexpr float kButtonRow = 32.0f;
}  // namespace

// Registers the group before filling it, then hides it once every part is in place. Parts are
// added to the same parent in this order. The caller gets the group back.
SceneObject& HudDrivingControls::build(SceneObject& hud) {
  SceneObject& controls = ui_.group("gamePlayControlsPanel", &hud);
  wires_.ui->gamePlayControlsPanel = &controls;
  buildDistance(controls);
  buildDashboard(controls);
  buildRouteGuide(controls);
  buildPedals(controls);
  buildSteeringModes(controls);
  controls.setActive(false);
  return controls;
}

// Under the clock, in the top-left corner with the pause button and coins.
void HudDrivingControls::buildDistance(SceneObject& controls) {
  // The box spans 212 to 328 across, and the label, number and unit share that width, so a wider
  // number field would run into the unit at 306.
  ui_.box("DistanceBox", &controls, Anchor::kTopLeft, {212.0f, 60.0f}, {116.0f, 30.0f}, {0.0f, 0.0f, 0.0f, 0.5f});
  ui_.text("DistanceLabel", &controls, tr("BAY"), Anchor::kTopLeft, {214.0f, 61.0f}, {36.0f, 28.0f}, 14.0f, kBorder,
           true);
  // The number has a text of its own between label and unit, so updating it leaves the translated
  // words alone.
  wires_.ui->distRemaining = &ui_.text("distRemaining", &controls, "0", Anchor::kTopLeft, {248.0f, 61.0f},
                                       {60.0f, 28.0f}, 19.0f, kWhite, true);
  ui_.text("DistanceUnit", &controls, tr("m"), Anchor::kTopLeft, {306.0f, 61.0f}, {18.0f, 28.0f}, 14.0f);
}

// A small cluster in the bottom-right corner: speed, gear and fuel over a
// row of the indicator, horn, camera and radio buttons. The road and the bus
// stay in view; the pedals, when shown, stand to its left.
void HudDrivingControls::buildDashboard(SceneObject& controls) {
  UiObjectController& ui = *wires_.ui;
  // Opaque enough that road markings do not show through the digits.
  SceneObject& dash =
      ui_.box("Dashboard", &controls, Anchor::kBottomRight, {-12.0f, -12.0f}, kDashboard, {0.05f, 0.06f, 0.05f, 0.94f})
          .object();
  Text& speed = ui_.text("Speed", &dash, "0", Anchor::kTopLeft, {6.0f, 0.0f}, {80.0f, 40.0f}, 34.0f, kWhite, true);
  ui_.text("SpeedUnit", &dash, tr("km/h"), Anchor::kTopLeft, {6.0f, 36.0f}, {80.0f, 14.0f}, 13.0f, kBorder);
  Text& gear = ui_.text("Gear", &dash, "N", Anchor::kTopLeft, {88.0f, 4.0f}, {36.0f, 32.0f}, 24.0f, kAmber, true);
  ui_.text("GearLabel", &dash, tr("GEAR"), Anchor::kTopLeft, {84.0f, 36.0f}, {44.0f, 14.0f}, 12.0f, kBorder);
  // The readout is added to the dashboard itself and given its two texts and the bus here; without
  // these pointers it would have nothing to read from or write to.
  auto& readout = dash.add<SpeedReadout>();
  readout.speedText = &speed;
  readout.gearText = &gear;
  readout.vehicle = wires_.bus;
  ui_.picture("FuelIcon", &dash, Anchor::kTopLeft, {136.0f, 12.0f}, {22.0f, 22.0f}, SpriteCache::fuelPump(48, kWhite));
  // The dark back is 120 by 14 at 162, 15, and the bar over it is 116 by 10 at 164, 17, which
  // leaves a border of 2 on each side.
  ui_.box("FuelGaugeBack", &dash, Anchor::kTopLeft, {162.0f, 15.0f}, {120.0f, 14.0f}, {0.0f, 0.0f, 0.0f, 0.8f});
  const SignalColours& signal = SignalColours::current();
  Image& fuel = ui_.rect("fuel", &dash, Anchor::kTopLeft, {164.0f, 17.0f}, {116.0f, 10.0f}, {signal.fuel, 1.0f});
  // A horizontal fill lets the level be shown as a fraction of the bar's width, without resizing
  // the image.
  fuel.fillMethod = Image::Fill::Horizontal;
  ui.fuel = &fuel;
  // Over the white pump, so a low tank turns it red.
  Image& warn = ui_.picture("fuelWarnImg", &dash, Anchor::kTopLeft, {136.0f, 10.0f}, {22.0f, 25.0f},
                            SpriteCache::fuelPump(48, {signal.fuelLow, 1.0f}));
  // Hidden to begin with; the white pump beneath stays active, so there is an icon whether or not
  // the warning shows.
  warn.object().setActive(false);
  ui.fuelWarnImg = &warn;
  buildIndicators(dash);
  buildDashboardButtons(dash);
}

// Makes one small green arrow, unlit at first, and stores it through the reference into the
// caller's registry field. The arrow sprite points up when not rotated, so -90 turns it left and
// 90 right.
void HudDrivingControls::lamp(Image*& field, const std::string& name, SceneObject& dash, glm::vec2 offset,
                              float rotation) {
  Image& i = ui_.picture(name, &dash, Anchor::kTopLeft, offset, {16.0f, 16.0f},
                         SpriteCache::arrow(64, {0.3f, 1.0f, 0.3f, 1.0f}));
  i.rotation = rotation;
  i.object().setActive(false);
  field = &i;
}

// Indicator buttons along the bottom row, their lamps over them.
void HudDrivingControls::buildIndicators(SceneObject& dash) {
  UiObjectController& ui = *wires_.ui;
  lamp(ui.leftArrowInd, "leftArrowInd", dash, {136.0f, 34.0f}, -90.0f);
  lamp(ui.rightArrowInd, "rightArrowInd", dash, {266.0f, 34.0f}, 90.0f);
  // Copied into a local so that the handlers capture the bus pointer by value; capturing the
  // member would tie them to this builder object.
  platform::VehicleController* bus = wires_.bus;
  const glm::vec4 unlit{0.6f, 0.6f, 0.6f, 0.8f};
  // Puts the row 4 above the dashboard's bottom edge: 84 - 32 - 4 = 48. The other dashboard
  // buttons repeat the sum and must agree with it.
  const float row = kDashboard.y - kButtonRow - 4.0f;
  // The three buttons run from 4 to 38, 40 to 66 and 68 to 102, with gaps of 2; the horn then
  // starts at 106.
  Button& left = ui_.button("LeftIndicatorBtn", &dash, "", Anchor::kTopLeft, {4.0f, row}, {34.0f, kButtonRow}, kGrey,
                            [bus] { bus->leftIndicatorButton(); });
  // A dim arrow that always stays in place. The amber one made next covers it exactly, so blinking
  // needs only the amber one switched on and off.
  ui_.picture("Icon", &left.object(), Anchor::kCentre, {0.0f, 0.0f}, {22.0f, 20.0f}, SpriteCache::arrow(64, unlit))
      .rotation = -90.0f;
  ui.leftIndicator = &ui_.picture("leftIndicator", &left.object(), Anchor::kCentre, {0.0f, 0.0f}, {22.0f, 20.0f},
                                  SpriteCache::arrow(64, kAmber));
  ui.leftIndicator->rotation = -90.0f;
  Button& hazard = ui_.button("HazardBtn", &dash, "", Anchor::kTopLeft, {40.0f, row}, {26.0f, kButtonRow}, kGrey,
                              [bus] { bus->hazardButton(); });
  // Same arrangement as the arrows: a dull square that stays, with a red one of equal size over it
  // for the lit state.
  ui_.picture("Icon", &hazard.object(), Anchor::kCentre, {0.0f, 0.0f}, {16.0f, 16.0f},
              SpriteCache::roundedRect(48, 48, 6.0f, {0.5f, 0.3f, 0.3f, 0.8f}));
  ui.hazardImg = &ui_.picture("hazardImg", &hazard.object(), Anchor::kCentre, {0.0f, 0.0f}, {16.0f, 16.0f},
                              SpriteCache::roundedRect(48, 48, 6.0f, kRed));
  Button& right = ui_.button("RightIndicatorBtn", &dash, "", Anchor::kTopLeft, {68.0f, row}, {34.0f, kButtonRow}, kGrey,
                             [bus] { bus->rightIndicatorButton(); });
  ui_.picture("Icon", &right.object(), Anchor::kCentre, {0.0f, 0.0f}, {22.0f, 20.0f}, SpriteCache::arrow(64, unlit))
      .rotation = 90.0f;
  ui.rightIndicator = &ui_.picture("rightIndicator", &right.object(), Anchor::kCentre, {0.0f, 0.0f}, {22.0f, 20.0f},
                                   SpriteCache::arrow(64, kAmber));
  ui.rightIndicator->rotation = 90.0f;
  // All three lit pictures start hidden, leaving the dim ones in view. This has to follow the
  // assignments above, as the list copies the pointers when the loop starts.
  for (Image* lit : {ui.leftIndicator, ui.hazardImg, ui.rightIndicator}) lit->object().setActive(false);
}

void HudDrivingControls::buildDashboardButtons(SceneObject& dash) {
  GameButtonController& buttons = *wires_.buttons;
  const float row = kDashboard.y - kButtonRow - 4.0f;
  // The horn sounds for as long as it is held, so it has no click handler: press sends true and
  // release sends false. Without the release handler nothing here would stop it.
  Button& horn = ui_.button("HornBtn", &dash, tr("HORN"), Anchor::kTopLeft, {106.0f, row}, {62.0f, kButtonRow}, kBlue);
  horn.onPress.push_back([&buttons] { buttons.HornBtn(true); });
  horn.onRelease.push_back([&buttons] { buttons.HornBtn(false); });
  // Chase near, chase far, cockpit, top-down; also key C and gamepad Y.
  ui_.button("CameraBtn", &dash, tr("VIEW"), Anchor::kTopLeft, {170.0f, row}, {54.0f, kButtonRow}, kGrey,
             [] { platform::VehicleCamera::nextView(); });
  // Ends at 284 of the 288 the dashboard is wide, leaving the same margin of 4 as on the left, so
  // another button would need a wider dashboard.
  ui_.button("RadioButton", &dash, tr("RADIO"), Anchor::kTopLeft, {226.0f, row}, {58.0f, kButtonRow}, kGrey,
             [&buttons] { buttons.RadioButton(); });
}

// Off the road an arrow under the bay distance points back to it, with the
// button that puts the bus back; the wrong-way mark stands over the view.
void HudDrivingControls::buildRouteGuide(SceneObject& controls) {
  RouteGuide* guide = wires_.guide;
  BackToRoad* road = wires_.road;
  // The guide and the way back are optional together: with either one missing no arrow, button or
  // mark is made, and the guide's pointers are left as they were.
  if (!guide || !road) return;
  Image& arrow = ui_.picture("RouteArrow", &controls, Anchor::kTop, {0.0f, 186.0f}, {72.0f, 72.0f},
                             SpriteCache::arrow(64, kAmber));
  arrow.pivot = {0.5f, 0.5f};  // turns about its middle
  arrow.object().setActive(false);
  // The guide gets the image itself, so that it can turn the arrow as well as show it; for the
  // button and the wrong-way mark it gets only the objects to switch.
  guide->arrow = &arrow;
  Button& back = ui_.button("BackToRoadBtn", &controls, tr("BACK TO ROAD"), Anchor::kTop, {0.0f, 232.0f},
                            {260.0f, 52.0f}, kBlue, [road] { road->BackToRoadBtn(); });
  // Arrow, button and mark are all hidden at the start, so nothing of the guide shows until it is
  // switched on.
  back.object().setActive(false);
  guide->backButton = &back.object();
  Image& wrong = ui_.box("WrongWay", &controls, Anchor::kCentre, {0.0f, 0.0f}, {380.0f, 80.0f}, kWarning, true);
  ui_.text("Text", &wrong.object(), tr("WRONG WAY"), Anchor::kCentre, {0.0f, 0.0f}, {360.0f, 70.0f}, 46.0f, kWhite,
           true);
  wrong.object().setActive(false);
  guide->wrongWay = &wrong.object();
  // The watcher of a replay sees the run's readouts only.
  arrow.playerOnly = back.playerOnly = wrong.playerOnly = true;
}

// Pedals in every mode.
void HudDrivingControls::buildPedals(SceneObject& controls) {
  // Placed from the dashboard's width: -288 - 30 = -318 for this pedal and -288 - 170 = -458 for
  // the brake. The dashboard reaches 300 from the right edge, so 18 stay free beside it, and 20
  // between the 120 wide pedals.
  auto& accelerate = ui_.button<platform::DriveButton>("Accelerate", &controls, tr("GO"), Anchor::kBottomRight,
                                                       {-kDashboard.x - 30.0f, -30.0f}, {120.0f, 190.0f}, kGreen);
  // The pedal has no handler; the role tells the button which input it stands for, so it must be
  // set on each one made.
  accelerate.role = platform::DriveButton::Role::Accelerate;
  auto& brake = ui_.button<platform::DriveButton>("Brake", &controls, tr("BRAKE"), Anchor::kBottomRight,
                                                  {-kDashboard.x - 170.0f, -30.0f}, {120.0f, 130.0f}, kRed);
  brake.role = platform::DriveButton::Role::Brake;
}

// The steering of the mode in force only.
void HudDrivingControls::buildSteeringModes(SceneObject& controls) {
  // Each mode has a group of its own under the controls, so choosing a mode means activating one
  // group. All four are built whatever the mode in force.
  SceneObject& buttonsMode = ui_.group("ButtonSteering", &controls);
  auto& steerLeft = ui_.button<platform::DriveButton>("SteerLeft", &buttonsMode, "", Anchor::kBottomLeft,
                                                      {30.0f, -40.0f}, {130.0f, 130.0f}, kGrey);
  steerLeft.role = platform::DriveButton::Role::Left;
  ui_.picture("Arrow", &steerLeft.object(), Anchor::kCentre, {0.0f, 0.0f}, {80.0f, 80.0f},
              SpriteCache::arrow(96, kWhite))
      .rotation = -90.0f;
  // Starts at 180, which is the left button's 30 plus its width of 130 and a gap of 20.
  auto& steerRight = ui_.button<platform::DriveButton>("SteerRight", &buttonsMode, "", Anchor::kBottomLeft,
                                                       {180.0f, -40.0f}, {130.0f, 130.0f}, kGrey);
  steerRight.role = platform::DriveButton::Role::Right;
  ui_.picture("Arrow", &steerRight.object(), Anchor::kCentre, {0.0f, 0.0f}, {80.0f, 80.0f},
              SpriteCache::arrow(96, kWhite))
      .rotation = 90.0f;

  SceneObject& tiltMode = ui_.group("TiltSteering", &controls);
  // The component is put on the group and not on the panel, so it is switched together with the
  // hint text when the mode changes.
  tiltMode.add<platform::TiltSteering>();
  ui_.text("TiltHint", &tiltMode, tr("TILT TO STEER"), Anchor::kBottomLeft, {30.0f, -60.0f}, {300.0f, 40.0f}, 28.0f,
           kBorder, true);

  SceneObject& wheelMode = ui_.group("WheelSteering", &controls);
  auto& wheel = ui_.element<platform::SteeringWheel>("SteeringWheel", &wheelMode, Anchor::kBottomLeft, {30.0f, -30.0f},
                                                     {220.0f, 220.0f});
  // The rim is the wheel element's own sprite, while the spoke is a child picture centred on it,
  // 200 long inside the 220 wide rim.
  wheel.sprite = SpriteCache::ring(256, 30.0f, {0.12f, 0.12f, 0.12f, 0.9f});
  ui_.picture("Spoke", &wheel.object(), Anchor::kCentre, {0.0f, 0.0f}, {200.0f, 26.0f},
              SpriteCache::roundedRect(200, 26, 8.0f, {0.2f, 0.2f, 0.2f, 0.9f}));

  SceneObject& joystickMode = ui_.group("JoystickSteering", &controls);
  auto& driveStick = ui_.element<platform::DriveJoystick>("DriveJoystick", &joystickMode, Anchor::kBottomLeft,
                                                          {30.0f, -30.0f}, {220.0f, 220.0f});
  // Made before the knob so that the knob is drawn over it. Both are centred on the stick, with
  // the base filling its whole 220 by 220 area.
  ui_.picture("Base", &driveStick.object(), Anchor::kCentre, {0.0f, 0.0f}, {220.0f, 220.0f},
              SpriteCache::circle(256, {0.0f, 0.0f, 0.0f, 0.35f}));
  ui_.picture("Knob", &driveStick.object(), Anchor::kCentre, {0.0f, 0.0f}, {90.0f, 90.0f},
              SpriteCache::circle(128, {0.9f, 0.9f, 0.9f, 0.8f}));

  // The order is the numbering of the steering modes: 0 buttons, 1 tilt, 2 wheel, 3 joystick. A
  // new mode must be added at its own index, and the loop's count raised with it.
  SceneObject* modes[] = {&buttonsMode, &tiltMode, &wheelMode, &joystickMode};
  // With a current mode of 2 only the wheel group is left active. The mode is read once here, so a
  // later change of mode has to switch the groups elsewhere.
  for (int m = 0; m < 4; ++m) modes[m]->setActive(m == platform::SteeringMode::current());
}
