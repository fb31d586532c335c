#include "scenes/GameHud.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "gameplay/FuelHandling.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/TimeUPHandler.h"
#include "gameplay/UiObjectController.h"
#include "platform/app/ReplaySession.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorkerPool.h"
#include "platform/input/DriveButton.h"
#include "platform/input/DriveJoystick.h"
#include "platform/input/Joystick.h"
#include "platform/input/SteeringMode.h"
#include "platform/input/SteeringWheel.h"
#include "platform/input/TiltSteering.h"
#include "platform/motion/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/FocusWiring.h"
#include "scenes/SpeedReadout.h"

using platform::Button;
using platform::Image;
using platform::SceneObject;
using platform::Text;
using platform::UiElement;

namespace {
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kPanel{0.10f, 0.13f, 0.10f, 0.92f};
constexpr glm::vec4 kBorder{0.80f, 0.70f, 0.35f, 1.0f};
constexpr glm::vec4 kGreen{0.26f, 0.62f, 0.26f, 1.0f};
constexpr glm::vec4 kRed{0.78f, 0.22f, 0.18f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.45f, 0.75f, 1.0f};
constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.36f, 0.95f};
constexpr glm::vec4 kAmber{1.0f, 0.72f, 0.12f, 1.0f};

constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kTopRight{1.0f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 1.0f};
constexpr glm::vec2 kBottomRight{1.0f, 1.0f};

// HUD pictures, painted once per run and shared by every later load of the
// scene (restart and next level rebuild the HUD). The first build paints
// them side by side on workers and waits for them all before it returns;
// nothing reads their pixels before the first frame draws them.
class Sprites {
 public:
  using Picture = std::shared_ptr<const platform::Sprite>;
  using F = platform::SpriteFactory;
  static Picture roundedRect(int w, int h, float r, glm::vec4 c) {
    return cached(key("rect", w, h, r, c), [=] { return F::roundedRect(w, h, r, c); });
  }
  static Picture roundedRect(int w, int h, float r, glm::vec4 c, float b, glm::vec4 bc) {
    return cached(key("framed", w, h, r, c, b, bc), [=] { return F::roundedRect(w, h, r, c, b, bc); });
  }
  static Picture circle(int d, glm::vec4 c) {
    return cached(key("circle", d, c), [=] { return F::circle(d, c); });
  }
  static Picture ring(int d, float t, glm::vec4 c) {
    return cached(key("ring", d, t, c), [=] { return F::ring(d, t, c); });
  }
  static Picture arrow(int s, glm::vec4 c) {
    return cached(key("arrow", s, c), [=] { return F::arrow(s, c); });
  }
  static Picture checkMark(int s, glm::vec4 c) {
    return cached(key("tick", s, c), [=] { return F::checkMark(s, c); });
  }
  static Picture fuelPump(int s, glm::vec4 c) {
    return cached(key("pump", s, c), [=] { return F::fuelPump(s, c); });
  }
  static Picture star(int s, glm::vec4 c) {
    return cached(key("star", s, c), [=] { return F::star(s, c); });
  }
  static Picture coin(int s) {
    return cached(key("coin", s), [=] { return F::coin(s); });
  }
  static Picture portrait(int s, glm::vec4 g, glm::vec4 f) {
    return cached(key("portrait", s, g, f), [=] { return F::portrait(s, g, f); });
  }

  static void finishPainting() {
    // Waited for unlocked: the waiting thread may run other queued jobs.
    std::vector<std::future<void>> pending;
    {
      std::lock_guard lock(guard());
      pending.swap(paintings());
    }
    for (std::future<void>& painting : pending) platform::WorkerPool::instance().wait(painting);
  }

 private:
  static std::string part(int v) { return std::to_string(v); }
  static std::string part(float v) { return fmt::format("{}", v); }
  static std::string part(glm::vec4 v) { return fmt::format("{},{},{},{}", v.x, v.y, v.z, v.w); }
  template <class... A>
  static std::string key(const char* name, const A&... args) {
    std::string k = name;
    ((k += "|" + part(args)), ...);
    return k;
  }
  static std::mutex& guard() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::future<void>>& paintings() {
    static std::vector<std::future<void>> p;
    return p;
  }
  static std::map<std::string, Picture>& pictures() {
    static std::map<std::string, Picture> p;
    return p;
  }
  template <class Paint>
  static Picture cached(const std::string& key, Paint paint) {
    std::lock_guard lock(guard());
    Picture& picture = pictures()[key];
    if (!picture) {
      auto sprite = std::make_shared<platform::Sprite>();
      paintings().push_back(platform::WorkerPool::instance().submit([sprite, paint] { *sprite = *paint(); }));
      picture = sprite;
    }
    return picture;
  }
};

template <class T = UiElement>
T& element(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  SceneObject& object = SceneObject::create(name, parent);
  T& e = object.add<T>();
  e.setAnchor(anchor);
  e.pivot = anchor;
  e.offset = offset;
  e.size = size;
  return e;
}

// A container that covers its parent, for grouping.
SceneObject& group(const std::string& name, SceneObject* parent) {
  SceneObject& object = SceneObject::create(name, parent);
  object.add<UiElement>().stretch();
  return object;
}

Image& image(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             std::shared_ptr<const platform::Sprite> sprite, glm::vec4 colour = kWhite) {
  Image& i = element<Image>(name, parent, anchor, offset, size);
  i.sprite = std::move(sprite);
  i.color = colour;
  return i;
}

Image& box(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
           glm::vec4 colour, bool framed = false) {
  const auto w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  return image(name, parent, anchor, offset, size,
               framed ? Sprites::roundedRect(w, h, 16.0f, colour, 3.0f, kBorder)
                      : Sprites::roundedRect(w, h, 12.0f, colour));
}

Text& label(const std::string& name, SceneObject* parent, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 colour = kWhite, bool bold = false) {
  Text& t = element<Text>(name, parent, anchor, offset, size);
  t.text = text;
  t.fontSize = fontSize;
  t.color = colour;
  t.bold = bold;
  return t;
}

template <class B = Button>
B& button(const std::string& name, SceneObject* parent, const std::string& caption, glm::vec2 anchor, glm::vec2 offset,
          glm::vec2 size, glm::vec4 colour) {
  B& b = element<B>(name, parent, anchor, offset, size);
  b.sprite = Sprites::roundedRect(static_cast<int>(size.x), static_cast<int>(size.y), 14.0f, colour, 3.0f,
                                  glm::vec4(glm::vec3(colour) * 0.6f, 1.0f));
  if (!caption.empty()) {
    // Bold capitals run up to about 0.85 of the font size wide (G, O, W); keep the caption on one line.
    const float fontSize = std::min(size.y * 0.42f, (size.x - 16.0f) / (0.85f * static_cast<float>(caption.size())));
    Text& t = label("Caption", &b.object(), caption, kCentre, {0.0f, 0.0f}, size - glm::vec2(8.0f), fontSize);
    t.bold = true;
  }
  return b;
}

Button& clickButton(const std::string& name, SceneObject* parent, const std::string& caption, glm::vec2 anchor,
                    glm::vec2 offset, glm::vec2 size, glm::vec4 colour, std::function<void()> onClick) {
  Button& b = button(name, parent, caption, anchor, offset, size, colour);
  b.onClick.push_back(std::move(onClick));
  return b;
}

// A dialog over the dimmed view: the root (named as the registry field) is
// the dimmer, which takes every press so nothing behind it reacts.
SceneObject& dialog(const std::string& name, SceneObject* parent, const std::string& title, glm::vec2 size,
                    glm::vec4 accent) {
  SceneObject& root = SceneObject::create(name, parent);
  Image& dim = root.add<Image>();
  dim.stretch();
  dim.color = {0.0f, 0.0f, 0.0f, 0.6f};
  dim.blocksPointer = true;
  Image& window = box("Window", &root, kCentre, {0.0f, 0.0f}, size, kPanel, true);
  window.blocksPointer = true;
  box("TitleBar", &window.object(), kTop, {0.0f, 14.0f}, {size.x - 40.0f, 64.0f}, accent);
  label("Title", &window.object(), title, kTop, {0.0f, 18.0f}, {size.x - 60.0f, 56.0f}, 40.0f, kWhite, true);
  root.setActive(false);
  return window.object();
}

SceneObject& panelRoot(SceneObject& window) { return *window.parent(); }

// The coins and time rows of an outcome dialog.
void resultRows(SceneObject& window, const std::string& prefix, Text*& coins, Text*& time) {
  label("CoinsLabel", &window, "COINS", kTop, {-120.0f, 110.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  image("CoinIcon", &window, kTop, {20.0f, 112.0f}, {40.0f, 40.0f}, Sprites::coin(64));
  coins = &label(prefix + "CoinsEarnedTxt", &window, "0", kTop, {150.0f, 110.0f}, {200.0f, 44.0f}, 34.0f, kWhite, true);
  label("TimeLabel", &window, "TIME", kTop, {-120.0f, 165.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  time = &label(prefix + "TimeTxt", &window, "0:0", kTop, {150.0f, 165.0f}, {200.0f, 44.0f}, 34.0f, kWhite, true);
}

void lamp(Image*& field, const std::string& name, SceneObject* parent, glm::vec2 offset, float rotation) {
  Image& i = image(name, parent, kBottom, offset, {46.0f, 46.0f}, Sprites::arrow(64, {0.3f, 1.0f, 0.3f, 1.0f}));
  i.rotation = rotation;
  i.object().setActive(false);
  field = &i;
}
}  // namespace

SceneObject& GameHud::build(platform::Scene& scene, const Wires& wires) {
  UiObjectController& ui = *wires.ui;
  GameButtonController& buttons = *wires.buttons;
  SceneObject& hud = scene.create("HUD");
  hud.add<UiElement>().stretch();

  // Always shown: pause, coins, clock, distance; and the banner frames.
  SceneObject& topBar = group("TopBar", &hud);
  clickButton("PauseBtnPressed", &topBar, "II", kTopLeft, {20.0f, 20.0f}, {76.0f, 76.0f}, kGrey,
              [&buttons] { buttons.PauseBtnPressed(); });
  box("CoinsBox", &topBar, kTopLeft, {110.0f, 28.0f}, {210.0f, 60.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
  image("CoinIcon", &topBar, kTopLeft, {118.0f, 34.0f}, {48.0f, 48.0f}, Sprites::coin(64));
  Text& coins = label("coinsScoreTxt", &topBar, "0", kTopLeft, {172.0f, 30.0f}, {140.0f, 56.0f}, 36.0f, kWhite, true);
  coins.align = Text::Align::Left;
  ui.coinsScoreTxt = &coins;
  box("ClockBox", &topBar, kTop, {0.0f, 20.0f}, {220.0f, 64.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
  Text& clock = label("timetext", &topBar, "00 : 00", kTop, {0.0f, 22.0f}, {210.0f, 60.0f}, 40.0f, kWhite, true);
  wires.clock->timetext = &clock;
  // The banner places draw nothing: the advert service's banner fills them, or nothing does.
  ui.TopBanner = &box("TopBanner", &hud, kTopRight, {0.0f, 0.0f}, {468.0f, 60.0f}, glm::vec4(0.0f)).object();
  ui.sideBanner = &box("sideBanner", &hud, kTopLeft, {0.0f, 0.0f}, {300.0f, 250.0f}, glm::vec4(0.0f)).object();
  ui.sideBanner->setActive(false);

  // The driving controls, hidden until the driver has boarded.
  SceneObject& controls = group("gamePlayControlsPanel", &hud);
  ui.gamePlayControlsPanel = &controls;
  box("DistanceBox", &controls, kTop, {0.0f, 92.0f}, {220.0f, 44.0f}, {0.0f, 0.0f, 0.0f, 0.5f});
  label("DistanceLabel", &controls, "BAY", kTop, {-70.0f, 94.0f}, {70.0f, 40.0f}, 24.0f, kBorder, true);
  ui.distRemaining =
      &label("distRemaining", &controls, "0", kTop, {20.0f, 94.0f}, {110.0f, 40.0f}, 30.0f, kWhite, true);
  label("DistanceUnit", &controls, "m", kTop, {85.0f, 94.0f}, {30.0f, 40.0f}, 24.0f);

  // Opaque enough that road markings do not show through the digits.
  SceneObject& dash =
      box("Dashboard", &controls, kBottom, {0.0f, -12.0f}, {640.0f, 150.0f}, {0.05f, 0.06f, 0.05f, 0.94f}).object();
  Text& speed = label("Speed", &dash, "0", kTop, {-230.0f, 12.0f}, {140.0f, 70.0f}, 60.0f, kWhite, true);
  label("SpeedUnit", &dash, "km/h", kTop, {-230.0f, 80.0f}, {140.0f, 30.0f}, 22.0f, kBorder);
  Text& gear = label("Gear", &dash, "N", kTop, {-125.0f, 30.0f}, {50.0f, 50.0f}, 36.0f, kAmber, true);
  auto& readout = dash.add<SpeedReadout>();
  readout.speedText = &speed;
  readout.gearText = &gear;
  readout.vehicle = wires.bus;
  image("FuelIcon", &dash, kTopLeft, {276.0f, 16.0f}, {34.0f, 34.0f}, Sprites::fuelPump(48, kWhite));
  box("FuelGaugeBack", &dash, kTopLeft, {316.0f, 22.0f}, {180.0f, 24.0f}, {0.0f, 0.0f, 0.0f, 0.8f});
  Image& fuel = image("fuel", &dash, kTopLeft, {319.0f, 25.0f}, {174.0f, 18.0f}, nullptr, {0.95f, 0.7f, 0.15f, 1.0f});
  fuel.fillMethod = Image::Fill::Horizontal;
  ui.fuel = &fuel;
  Image& warn = image("fuelWarnImg", &dash, kTopLeft, {240.0f, 14.0f}, {34.0f, 38.0f}, Sprites::fuelPump(48, kRed));
  warn.object().setActive(false);
  ui.fuelWarnImg = &warn;
  // Indicator buttons with their lamps beside them, below the fuel gauge.
  lamp(ui.leftArrowInd, "leftArrowInd", &dash, {-63.0f, -23.0f}, -90.0f);
  lamp(ui.rightArrowInd, "rightArrowInd", &dash, {151.0f, -23.0f}, 90.0f);
  platform::VehicleController* bus = wires.bus;
  Button& left = clickButton("LeftIndicatorBtn", &dash, "", kBottom, {-6.0f, -20.0f}, {60.0f, 52.0f}, kGrey,
                             [bus] { bus->leftIndicatorButton(); });
  image("Icon", &left.object(), kCentre, {0.0f, 0.0f}, {44.0f, 40.0f}, Sprites::arrow(64, {0.6f, 0.6f, 0.6f, 0.8f}))
      .rotation = -90.0f;
  ui.leftIndicator =
      &image("leftIndicator", &left.object(), kCentre, {0.0f, 0.0f}, {44.0f, 40.0f}, Sprites::arrow(64, kAmber));
  ui.leftIndicator->rotation = -90.0f;
  Button& hazard = clickButton("HazardBtn", &dash, "", kBottom, {44.0f, -20.0f}, {40.0f, 52.0f}, kGrey,
                               [bus] { bus->hazardButton(); });
  image("Icon", &hazard.object(), kCentre, {0.0f, 0.0f}, {34.0f, 34.0f},
        Sprites::roundedRect(48, 48, 6.0f, {0.5f, 0.3f, 0.3f, 0.8f}));
  ui.hazardImg = &image("hazardImg", &hazard.object(), kCentre, {0.0f, 0.0f}, {34.0f, 34.0f},
                        Sprites::roundedRect(48, 48, 6.0f, kRed));
  Button& right = clickButton("RightIndicatorBtn", &dash, "", kBottom, {94.0f, -20.0f}, {60.0f, 52.0f}, kGrey,
                              [bus] { bus->rightIndicatorButton(); });
  image("Icon", &right.object(), kCentre, {0.0f, 0.0f}, {44.0f, 40.0f}, Sprites::arrow(64, {0.6f, 0.6f, 0.6f, 0.8f}))
      .rotation = 90.0f;
  ui.rightIndicator =
      &image("rightIndicator", &right.object(), kCentre, {0.0f, 0.0f}, {44.0f, 40.0f}, Sprites::arrow(64, kAmber));
  ui.rightIndicator->rotation = 90.0f;
  for (Image* lit : {ui.leftIndicator, ui.hazardImg, ui.rightIndicator}) lit->object().setActive(false);
  Button& horn = button("HornBtn", &dash, "HORN", kBottom, {250.0f, -20.0f}, {110.0f, 52.0f}, kBlue);
  horn.onPress.push_back([&buttons] { buttons.HornBtn(true); });
  horn.onRelease.push_back([&buttons] { buttons.HornBtn(false); });
  // Chase near, chase far, cockpit, top-down; also key C and gamepad Y.
  clickButton("CameraBtn", &dash, "VIEW", kBottom, {250.0f, -130.0f}, {110.0f, 44.0f}, kGrey,
              [] { platform::VehicleCamera::nextView(); });
  clickButton("RadioButton", &dash, "RADIO", kBottom, {250.0f, -80.0f}, {110.0f, 44.0f}, kGrey,
              [&buttons] { buttons.RadioButton(); });

  // Pedals in every mode; the steering of the mode in force only.
  auto& accelerate = button<platform::DriveButton>("Accelerate", &controls, "GO", kBottomRight, {-30.0f, -30.0f},
                                                   {120.0f, 190.0f}, kGreen);
  accelerate.role = platform::DriveButton::Role::Accelerate;
  auto& brake = button<platform::DriveButton>("Brake", &controls, "BRAKE", kBottomRight, {-170.0f, -30.0f},
                                              {120.0f, 130.0f}, kRed);
  brake.role = platform::DriveButton::Role::Brake;
  SceneObject& buttonsMode = group("ButtonSteering", &controls);
  auto& steerLeft = button<platform::DriveButton>("SteerLeft", &buttonsMode, "", kBottomLeft, {30.0f, -40.0f},
                                                  {130.0f, 130.0f}, kGrey);
  steerLeft.role = platform::DriveButton::Role::Left;
  image("Arrow", &steerLeft.object(), kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}, Sprites::arrow(96, kWhite)).rotation =
      -90.0f;
  auto& steerRight = button<platform::DriveButton>("SteerRight", &buttonsMode, "", kBottomLeft, {180.0f, -40.0f},
                                                   {130.0f, 130.0f}, kGrey);
  steerRight.role = platform::DriveButton::Role::Right;
  image("Arrow", &steerRight.object(), kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}, Sprites::arrow(96, kWhite)).rotation =
      90.0f;
  SceneObject& tiltMode = group("TiltSteering", &controls);
  tiltMode.add<platform::TiltSteering>();
  label("TiltHint", &tiltMode, "TILT TO STEER", kBottomLeft, {30.0f, -60.0f}, {300.0f, 40.0f}, 28.0f, kBorder, true);
  SceneObject& wheelMode = group("WheelSteering", &controls);
  auto& wheel =
      element<platform::SteeringWheel>("SteeringWheel", &wheelMode, kBottomLeft, {30.0f, -30.0f}, {220.0f, 220.0f});
  wheel.sprite = Sprites::ring(256, 30.0f, {0.12f, 0.12f, 0.12f, 0.9f});
  image("Spoke", &wheel.object(), kCentre, {0.0f, 0.0f}, {200.0f, 26.0f},
        Sprites::roundedRect(200, 26, 8.0f, {0.2f, 0.2f, 0.2f, 0.9f}));
  SceneObject& joystickMode = group("JoystickSteering", &controls);
  auto& driveStick =
      element<platform::DriveJoystick>("DriveJoystick", &joystickMode, kBottomLeft, {30.0f, -30.0f}, {220.0f, 220.0f});
  image("Base", &driveStick.object(), kCentre, {0.0f, 0.0f}, {220.0f, 220.0f},
        Sprites::circle(256, {0.0f, 0.0f, 0.0f, 0.35f}));
  image("Knob", &driveStick.object(), kCentre, {0.0f, 0.0f}, {90.0f, 90.0f},
        Sprites::circle(128, {0.9f, 0.9f, 0.9f, 0.8f}));
  SceneObject* modes[] = {&buttonsMode, &tiltMode, &wheelMode, &joystickMode};
  for (int m = 0; m < 4; ++m) modes[m]->setActive(m == platform::SteeringMode::current());
  controls.setActive(false);

  // The bay hold gauge and the flash when a bay is held.
  Image& hold = image("parkingImgOutside", &hud, kTop, {0.0f, 150.0f}, {420.0f, 34.0f},
                      Sprites::roundedRect(420, 34, 10.0f, {0.0f, 0.0f, 0.0f, 0.7f}, 2.0f, kBorder));
  ui.parkingImgOutside = &hold;
  Image& holdFill = image("parkingImgFill", &hold.object(), kTopLeft, {5.0f, 5.0f}, {410.0f, 24.0f}, nullptr, kGreen);
  holdFill.fillMethod = Image::Fill::Horizontal;
  holdFill.setFillAmount(0.0f);
  ui.parkingImgFill = &holdFill;
  label("HoldLabel", &hold.object(), "PARKING", kCentre, {0.0f, 0.0f}, {400.0f, 30.0f}, 22.0f, kWhite, true);
  hold.object().setActive(false);
  Image& blink = box("blinkImg", &hud, kCentre, {0.0f, -120.0f}, {360.0f, 90.0f}, {0.2f, 0.7f, 0.25f, 0.9f}, true);
  label("Text", &blink.object(), "PARKED!", kCentre, {0.0f, 0.0f}, {340.0f, 80.0f}, 52.0f, kWhite, true);
  blink.object().setActive(false);
  ui.blinkImg = &blink;

  // The on-foot stick.
  SceneObject& joyPanel = group("leftJoyStickPanel", &hud);
  ui.leftJoyStickPanel = &joyPanel;
  auto& stick = element<platform::Joystick>("LeftJoystick", &joyPanel, kBottomLeft, {40.0f, -40.0f}, {230.0f, 230.0f});
  image("Base", &stick.object(), kCentre, {0.0f, 0.0f}, {230.0f, 230.0f},
        Sprites::circle(256, {0.0f, 0.0f, 0.0f, 0.35f}));
  image("Knob", &stick.object(), kCentre, {0.0f, 0.0f}, {96.0f, 96.0f},
        Sprites::circle(128, {0.9f, 0.9f, 0.9f, 0.85f}));
  label("WalkHint", &joyPanel, "WALK TO THE BUS DOOR", kBottom, {0.0f, -40.0f}, {600.0f, 40.0f}, 28.0f, kBorder, true);

  // The passenger list, ticked off as soldiers take their seats.
  SceneObject& list = box("passangerList", &hud, kTopRight, {-20.0f, 90.0f}, {300.0f, 360.0f}, kPanel, true).object();
  ui.passangerList = &list;
  label("Title", &list, "PASSENGERS", kTop, {0.0f, 12.0f}, {280.0f, 40.0f}, 28.0f, kBorder, true);
  const glm::vec4 grounds[] = {{0.35f, 0.45f, 0.3f, 1.0f}, {0.4f, 0.38f, 0.28f, 1.0f}, {0.3f, 0.38f, 0.45f, 1.0f}};
  for (int k = 0; k < 3; ++k) {
    const float y = 62.0f + 82.0f * static_cast<float>(k);
    ui.name.push_back(Sprites::portrait(128, grounds[k], {0.33f, 0.40f, 0.24f, 1.0f}));
    Image& portrait = image("passanger" + std::to_string(k), &list, kTopLeft, {20.0f, y}, {70.0f, 70.0f}, nullptr);
    portrait.object().setActive(false);
    ui.passanger.push_back(&portrait);
    label("Row" + std::to_string(k), &list, "Soldier " + std::to_string(k + 1), kTopLeft, {100.0f, y + 15.0f},
          {130.0f, 40.0f}, 24.0f)
        .align = Text::Align::Left;
    Image& tick = image("check" + std::to_string(k), &list, kTopLeft, {230.0f, y + 10.0f}, {50.0f, 50.0f},
                        Sprites::checkMark(64, {0.3f, 1.0f, 0.35f, 1.0f}));
    tick.object().transform().setLocalScale(glm::vec3(0.2f));  // grown to full size as each is ticked
    tick.object().setActive(false);
    ui.check.push_back(&tick.object());
  }
  SceneObject& okGroup = group("okBtn", &list);
  okGroup.add<platform::Animator>();  // "OK" set when a stop ends
  clickButton("OkBtnonPassangerList", &okGroup, "OK", kBottom, {0.0f, -14.0f}, {140.0f, 50.0f}, kGreen,
              [&buttons] { buttons.OkBtnonPassangerList(); });
  okGroup.setActive(false);
  ui.okBtn = &okGroup;
  list.setActive(false);

  // The objective, typed in at the start; closes by itself. A banner under
  // the clock, clear of the soldier and the bus, with two lines of text.
  SceneObject& objective = box("objectivePanel", &hud, kTop, {0.0f, 92.0f}, {640.0f, 146.0f}, kPanel, true).object();
  ui.objectivePanel = &objective;
  label("Title", &objective, "OBJECTIVE", kTop, {0.0f, 6.0f}, {600.0f, 30.0f}, 24.0f, kBorder, true);
  Text& objectiveText = label("objectiveText", &objective, "", kTop, {0.0f, 36.0f}, {600.0f, 60.0f}, 24.0f);
  ui.objectiveText = &objectiveText;
  SceneObject& okObjective = group("okBtnOPanel", &objective);
  clickButton("OKBtnOPPressed", &okObjective, "OK", kBottom, {0.0f, -8.0f}, {120.0f, 38.0f}, kGreen,
              [&buttons] { buttons.OKBtnOPPressed(); });
  ui.okBtnOPanel = &okObjective;
  auto& typing = objective.add<platform::AudioSource>();
  typing.clip = platform::SoundBank::get("typing");
  typing.loop = true;
  typing.volume = 0.5f;
  ui.typingSound = &typing;
  ui.musicContainer = wires.musicContainer;

  // Dialogs, later ones drawn over earlier ones.
  SceneObject& pause = dialog("levelPausePanel", &hud, "PAUSED", {560.0f, 420.0f}, kGrey);
  clickButton("ResumeBtnPressed", &pause, "RESUME", kTop, {0.0f, 110.0f}, {320.0f, 70.0f}, kGreen,
              [&buttons] { buttons.ResumeBtnPressed(); });
  clickButton("RestartBtnPressed", &pause, "RESTART", kTop, {0.0f, 200.0f}, {320.0f, 70.0f}, kBlue,
              [&buttons] { buttons.RestartBtnPressed(); });
  clickButton("HomeBtnPressed", &pause, "HOME", kTop, {0.0f, 290.0f}, {320.0f, 70.0f}, kGrey,
              [&buttons] { buttons.HomeBtnPressed(); });
  ui.levelPausePanel = &panelRoot(pause);

  const auto outcome = [&](const std::string& name, const std::string& title, glm::vec4 accent,
                           const std::string& prefix, Text*& coinsText, Text*& timeText, bool next) {
    // The level-complete dialog has room for the level's record too.
    SceneObject& window = dialog(name, &hud, title, {640.0f, next ? 560.0f : 400.0f}, accent);
    resultRows(window, prefix, coinsText, timeText);
    const float x = next ? -200.0f : -100.0f;
    clickButton("HomeBtnPressed", &window, "HOME", kBottom, {x, -30.0f}, {180.0f, 70.0f}, kGrey,
                [&buttons] { buttons.HomeBtnPressed(); });
    clickButton("RestartBtnPressed", &window, "RETRY", kBottom, {x + 200.0f, -30.0f}, {180.0f, 70.0f}, kBlue,
                [&buttons] { buttons.RestartBtnPressed(); });
    if (next) {
      clickButton("NextBtnPressed", &window, "NEXT", kBottom, {200.0f, -30.0f}, {180.0f, 70.0f}, kGreen,
                  [&buttons] { buttons.NextBtnPressed(); });
    }
    return &panelRoot(window);
  };
  ui.levelCompletePanel =
      outcome("levelCompletePanel", "LEVEL COMPLETE", kGreen, "lc", ui.lcCoinsEarnedTxt, ui.lcTimeTxt, true);
  // The level's record: best time, and the stars this level has earned.
  SceneObject& complete = *ui.levelCompletePanel->child("Window");
  label("BestLabel", &complete, "BEST", kTop, {-120.0f, 220.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  ui.lcBestTimeTxt =
      &label("lcBestTimeTxt", &complete, "0:0", kTop, {150.0f, 220.0f}, {200.0f, 44.0f}, 34.0f, kWhite, true);
  for (int s = 0; s < 3; ++s) {
    Image& star = image("lcStar" + std::to_string(s), &complete, kTop, {-70.0f + 70.0f * static_cast<float>(s), 280.0f},
                        {58.0f, 58.0f}, Sprites::star(64, kAmber));
    ui.lcStars.push_back(&star.object());
  }
  // The run just completed, watched again; back here after.
  clickButton("WatchReplayBtn", &complete, "WATCH REPLAY", kBottom, {0.0f, -120.0f}, {300.0f, 60.0f}, kAmber, [] {
    if (platform::ReplaySession* replays = platform::ReplaySession::running()) replays->watchRun();
  });
  ui.levelFailPanel = outcome("levelFailPanel", "LEVEL FAILED", kRed, "lf", ui.lfCoinsEarnedTxt, ui.lfTimeTxt, false);
  wires.level->failureReasonTxt = &label("lfReasonTxt", ui.levelFailPanel->child("Window"), "", kTop, {0.0f, 222.0f},
                                         {580.0f, 40.0f}, 28.0f, kAmber, true);
  ui.timeUpPanel = outcome("timeUpPanel", "TIME UP", kAmber, "tu", ui.tuCoinsEarnedTxt, ui.tuTimeTxt, false);

  SceneObject& rate = dialog("rateUsPanel", &hud, "ENJOYING THE DUTY?", {600.0f, 360.0f}, kBlue);
  label("Ask", &rate, "Rate Shuttle Duty in the store.", kTop, {0.0f, 110.0f}, {540.0f, 60.0f}, 30.0f);
  for (int s = 0; s < 5; ++s) {
    image("Star" + std::to_string(s), &rate, kTop, {-140.0f + 70.0f * static_cast<float>(s), 175.0f}, {56.0f, 56.0f},
          Sprites::star(64, kAmber));
  }
  clickButton("Later", &rate, "LATER", kBottom, {-110.0f, -30.0f}, {200.0f, 66.0f}, kGrey,
              [&buttons] { buttons.Later(); });
  clickButton("RateNow", &rate, "RATE NOW", kBottom, {110.0f, -30.0f}, {200.0f, 66.0f}, kGreen,
              [&buttons] { buttons.RateNow(); });
  ui.rateUsPanel = &panelRoot(rate);

  SceneObject& offer = dialog("fuelPanel", &hud, "LOW FUEL", {760.0f, 470.0f}, kAmber);
  auto& refill = panelRoot(offer).add<FuelHandling>();
  struct Option {
    const char* handler;
    const char* caption;
    void (FuelHandling::*call)();
  };
  const Option options[] = {{"TenLiterFuelAdded", "10 L  1500", &FuelHandling::TenLiterFuelAdded},
                            {"TwentyLiterFuelAdded", "20 L  2500", &FuelHandling::TwentyLiterFuelAdded},
                            {"ThirtyLiterFuelAdded", "30 L  3500", &FuelHandling::ThirtyLiterFuelAdded},
                            {"SixtyLiterFuelAdded", "60 L  20000", &FuelHandling::SixtyLiterFuelAdded},
                            {"EightyLiterFuelAdded", "80 L  25000", &FuelHandling::EightyLiterFuelAdded}};
  for (int i = 0; i < 5; ++i) {
    const float x = i % 2 == 0 ? -175.0f : 175.0f;
    const float y = 100.0f + 80.0f * static_cast<float>(i / 2);
    const auto call = options[i].call;
    clickButton(options[i].handler, &offer, options[i].caption, kTop, {x, y}, {320.0f, 64.0f}, kBlue,
                [&refill, call] { (refill.*call)(); });
  }
  clickButton("WatchVideoFuelAdded", &offer, "WATCH VIDEO  50 L", kTop, {175.0f, 260.0f}, {320.0f, 64.0f}, kGreen,
              [&refill] { refill.WatchVideoFuelAdded(); });
  label("Hint", &offer, "Refuel to keep driving, or run dry and fail.", kBottom, {0.0f, -30.0f}, {700.0f, 40.0f}, 24.0f,
        kBorder);
  ui.fuelPanel = &panelRoot(offer);

  SceneObject& done = dialog("fuelUpgradePanel", &hud, "REFUELLED", {520.0f, 320.0f}, kGreen);
  label("Paid", &done, "Coins paid:", kTop, {-70.0f, 120.0f}, {240.0f, 50.0f}, 30.0f);
  ui.fuelpriceDecutedTxt =
      &label("fuelpriceDecutedTxt", &done, "0", kTop, {110.0f, 120.0f}, {160.0f, 50.0f}, 34.0f, kAmber, true);
  clickButton("OkBtnFuelUpgardeP", &done, "OK", kBottom, {0.0f, -30.0f}, {180.0f, 66.0f}, kGreen,
              [&buttons] { buttons.OkBtnFuelUpgardeP(); });
  ui.fuelUpgradePanel = &panelRoot(done);

  SceneObject& poor = dialog("notEnoughCashPanel", &hud, "NOT ENOUGH COINS", {560.0f, 320.0f}, kRed);
  label("Why", &poor, "Earn coins at checkpoints and coin boxes.", kTop, {0.0f, 120.0f}, {520.0f, 60.0f}, 24.0f);
  clickButton("OkBtnNotEnoughCashP", &poor, "OK", kBottom, {0.0f, -30.0f}, {180.0f, 66.0f}, kGreen,
              [&buttons] { buttons.OkBtnNotEnoughCashP(); });
  ui.notEnoughCashPanel = &panelRoot(poor);
  FocusWiring::hud(hud);
  Sprites::finishPainting();
  return hud;
}
