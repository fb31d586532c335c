/*
 * Builds the dialogs as hidden panels under the HUD and wires their buttons to the gameplay
 * controllers. Each builder gets a window from dialog(), directly or through outcome(), fills it,
 * and stores the window's parent in the UI registry, where other code finds the panel to show.
 * Texts that change during play are stored there too, but for the failure reason, which goes to
 * the level controller. The builders share the references given to the constructor, so those must
 * be filled in before build() runs. The pause choices need the pause panel already registered.
 */
#include "scenes/HudDialogs.h"

#include <tuple>

#include "gameplay/ControlHints.h"
#include "gameplay/CustomLevel.h"
#include "gameplay/FuelHandling.h"
#include "gameplay/GameButtonController.h"
#include "gameplay/LevelControlling.h"
#include "gameplay/UiObjectController.h"
#include "menus/MenuSounds.h"
#include "platform/app/ReplaySession.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/HudLook.h"
#include "scenes/OptionsScreen.h"

using platform::Anchor;
using platform::Image;
using platform::SceneObject;
using platform::SpriteCache;
using platform::Text;
using platform::tr;
using platform::trMark;

namespace {
using namespace HudLook;

// Steps from the window that dialog() returns up to its dimmer. The registry must get the dimmer,
// since switching only the window would leave the darkened layer behind. Pass it nothing but a
// window made by dialog().
SceneObject& panelRoot(SceneObject& window) { return *window.parent(); }
}  // namespace

// The order of the calls is the drawing order, and buildPauseChoices() reads the panel that
// buildPause() registers, so it cannot move ahead of it.
void HudDialogs::build() {
  // A named local, so it holds until build() returns and covers every builder; an unnamed
  // temporary would end on this line.
  const platform::UiBuilder::RightToLeft mirrored(ui_);
  buildPause();
  buildLevelComplete();
  buildLevelFail();
  buildTimeUp();
  buildRateUs();
  buildFuelOffer();
  buildRefuelled();
  buildNotEnoughCash();
  buildPauseChoices();
}

// The root is a full layer of black at 0.6 opacity with the window centred in it. Title bar and
// title follow the window's width: at 560 they come out 520 and 500 wide. The window is named
// "Window" in every dialog, and buildPauseChoices() finds it by that name.
SceneObject& HudDialogs::dialog(const std::string& name, const std::string& title, glm::vec2 size, glm::vec4 accent) {
  SceneObject& root = ui_.layer(name, &hud_, {0.0f, 0.0f, 0.0f, 0.6f}).object();
  Image& window = ui_.box("Window", &root, Anchor::kCentre, {0.0f, 0.0f}, size, kPanel, true);
  window.blocksPointer = true;
  ui_.box("TitleBar", &window.object(), Anchor::kTop, {0.0f, 14.0f}, {size.x - 40.0f, 64.0f}, accent);
  ui_.text("Title", &window.object(), title, Anchor::kTop, {0.0f, 18.0f}, {size.x - 60.0f, 56.0f}, 40.0f, kWhite, true);
  // Hidden before the caller adds its contents, so a dialog half built is not shown; the caller
  // goes on filling the window under the inactive root.
  root.setActive(false);
  return window.object();
}

// Three buttons 90 apart, at 110, 200 and 290, leave the row at 380 free for the smaller buttons
// that buildPauseChoices() adds to this same window.
void HudDialogs::buildPause() {
  GameButtonController& buttons = *wires_.buttons;
  SceneObject& pause = dialog("levelPausePanel", tr("PAUSED"), {560.0f, 480.0f}, kGrey);
  // The handler captures a reference, which binds to the controller itself and not to the local
  // name, so it stays valid after this function returns as long as the controller lives.
  ui_.button("ResumeBtnPressed", &pause, tr("RESUME"), Anchor::kTop, {0.0f, 110.0f}, {320.0f, 70.0f}, kGreen,
             [&buttons] { buttons.ResumeBtnPressed(); });
  ui_.button("RestartBtnPressed", &pause, tr("RESTART"), Anchor::kTop, {0.0f, 200.0f}, {320.0f, 70.0f}, kBlue,
             [&buttons] { buttons.RestartBtnPressed(); });
  ui_.button("HomeBtnPressed", &pause, tr("HOME"), Anchor::kTop, {0.0f, 290.0f}, {320.0f, 70.0f}, kGrey,
             [&buttons] { buttons.HomeBtnPressed(); });
  wires_.ui->levelPausePanel = &panelRoot(pause);
}

// Over every dialog, so made last: the options screen and the Controls page
// open over the pause panel and close back to it, the game still paused.
void HudDialogs::buildPauseChoices() {
  // The panel was registered by buildPause(); its window is found again by the name dialog() gave
  // it, so the two strings must stay the same.
  SceneObject& pause = *wires_.ui->levelPausePanel->child("Window");
  SceneObject* options = &OptionsScreen::build(ui_, &hud_);
  SceneObject* controls = &OptionsScreen::buildControlsHelp(ui_, &hud_);
  // The captions are only marked for translation in this table; tr() in the loop body looks them
  // up. Both tuples have to deduce to one type, so the pages are kept as plain SceneObject
  // pointers.
  for (const auto& [name, caption, x, page] : {std::tuple{"PauseOptionsBtn", trMark("OPTIONS"), -170.0f, options},
                                               std::tuple{"PauseControlsBtn", trMark("CONTROLS"), 0.0f, controls}}) {
    // The page pointer is copied into the handler, because the loop's bindings are gone by the
    // time the button is pressed.
    ui_.button(name, &pause, tr(caption), Anchor::kTop, {x, 380.0f}, {160.0f, 60.0f}, kGrey, [opened = page] {
      menuSounds::click();
      opened->setActive(true);
    });
  }
  // The HUD must already have its "ControlHints" child, with the component on it, when this runs.
  // The handler keeps the component's pointer.
  ControlHints* hints = hud_.child("ControlHints")->get<ControlHints>();
  ui_.button("HintsBtn", &pause, tr("HINTS"), Anchor::kTop, {170.0f, 380.0f}, {160.0f, 60.0f}, kGrey,
             [hints] { hints->HintsBtn(); });
}

// The coins and time parameters are references to the caller's registry pointers and are set here
// to the new texts. The prefix keeps object names apart between the outcomes: "lc" gives
// "lcCoinsEarnedTxt" and "lcTimeTxt". With next set, the window is 650 high instead of 400.
SceneObject& HudDialogs::outcome(const std::string& name, const std::string& title, glm::vec4 accent,
                                 const std::string& prefix, Text*& coins, Text*& time, bool next) {
  GameButtonController& buttons = *wires_.buttons;
  // The level-complete dialog has room for the level's record too.
  SceneObject& window = dialog(name, title, {640.0f, next ? 650.0f : 400.0f}, accent);
  ui_.text("CoinsLabel", &window, tr("COINS"), Anchor::kTop, {-120.0f, 110.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  ui_.picture("CoinIcon", &window, Anchor::kTop, {20.0f, 112.0f}, {40.0f, 40.0f}, SpriteCache::coin(64));
  coins = &ui_.text(prefix + "CoinsEarnedTxt", &window, "0", Anchor::kTop, {150.0f, 110.0f}, {200.0f, 44.0f}, 34.0f,
                    kWhite, true);
  ui_.text("TimeLabel", &window, tr("TIME"), Anchor::kTop, {-120.0f, 165.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  time = &ui_.text(prefix + "TimeTxt", &window, "0:0", Anchor::kTop, {150.0f, 165.0f}, {200.0f, 44.0f}, 34.0f, kWhite,
                   true);
  // A level of the player's own has no next level.
  const bool nextLevel = next && !CustomLevel::playing();
  // The row stays centred for two or three buttons. With a next level, home, retry and next stand
  // at -200, 0 and 200; without one, home and retry stand at -100 and 100.
  const float x = nextLevel ? -200.0f : -100.0f;
  ui_.button("HomeBtnPressed", &window, tr("HOME"), Anchor::kBottom, {x, -30.0f}, {180.0f, 70.0f}, kGrey,
             [&buttons] { buttons.HomeBtnPressed(); });
  ui_.button("RestartBtnPressed", &window, tr("RETRY"), Anchor::kBottom, {x + 200.0f, -30.0f}, {180.0f, 70.0f}, kBlue,
             [&buttons] { buttons.RestartBtnPressed(); });
  // On a custom level the button is still made but left inactive, so the complete dialog holds the
  // same objects either way. Whether a custom level is playing is read once, while the HUD is
  // built.
  if (next) {
    ui_.button("NextBtnPressed", &window, tr("NEXT"), Anchor::kBottom, {200.0f, -30.0f}, {180.0f, 70.0f}, kGreen,
               [&buttons] { buttons.NextBtnPressed(); })
        .object()
        .setActive(nextLevel);
  }
  return window;
}

// Fills the taller outcome window downwards: best time at 220, stars at 280, ride at 345 and 395,
// assist line at 434. The replay button is anchored to the bottom, above the row of three buttons,
// so a change of window height moves the buttons but not the rows.
void HudDialogs::buildLevelComplete() {
  UiObjectController& ui = *wires_.ui;
  SceneObject& window =
      outcome("levelCompletePanel", tr("LEVEL COMPLETE"), kGreen, "lc", ui.lcCoinsEarnedTxt, ui.lcTimeTxt, true);
  ui.levelCompletePanel = &panelRoot(window);
  // The level's record: best time, and the stars this level has earned.
  ui_.text("BestLabel", &window, tr("BEST"), Anchor::kTop, {-120.0f, 220.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  ui.lcBestTimeTxt =
      &ui_.text("lcBestTimeTxt", &window, "0:0", Anchor::kTop, {150.0f, 220.0f}, {200.0f, 44.0f}, 34.0f, kWhite, true);
  // Stars stand at -70, 0 and 70 and are stored from left to right. The list is appended to, so a
  // second build on the same registry would leave six entries.
  for (int s = 0; s < 3; ++s) {
    Image& star =
        ui_.picture("lcStar" + std::to_string(s), &window, Anchor::kTop,
                    {-70.0f + 70.0f * static_cast<float>(s), 280.0f}, {58.0f, 58.0f}, SpriteCache::star(64, kAmber));
    ui.lcStars.push_back(&star.object());
  }
  // How the passengers found the ride, where they rode.
  SceneObject& ride = ui_.object("lcRide", &window);
  // The ride label, score and deductions hang under one object, so a single switch shows or hides
  // them all. It is left active here.
  ui.lcRide = &ride;
  ui_.text("RideLabel", &ride, tr("RIDE"), Anchor::kTop, {-120.0f, 345.0f}, {200.0f, 44.0f}, 30.0f, kBorder, true);
  ui.lcRideTxt =
      &ui_.text("lcRideTxt", &ride, "0", Anchor::kTop, {150.0f, 345.0f}, {200.0f, 44.0f}, 34.0f, kWhite, true);
  ui.lcRideDeductionsTxt =
      &ui_.text("lcRideDeductionsTxt", &ride, "", Anchor::kTop, {0.0f, 395.0f}, {600.0f, 36.0f}, 24.0f, kAmber, true);
  // A run on the longer clock says so: its records are its own.
  SceneObject& assist = ui_.object("lcAssist", &window);
  // A parent of its own lets the assist line be switched apart from the ride rows.
  ui.lcAssist = &assist;
  ui_.text("AssistLabel", &assist, tr("MORE TIME ASSIST"), Anchor::kTop, {0.0f, 434.0f}, {600.0f, 32.0f}, 24.0f,
           kBorder, true);
  // The run just completed, watched again; back here after.
  ui_.button("WatchReplayBtn", &window, tr("WATCH REPLAY"), Anchor::kBottom, {0.0f, -120.0f}, {300.0f, 60.0f}, kAmber,
             [] {
               if (platform::ReplaySession* replays = platform::ReplaySession::running()) replays->watchRun();
             });
}

// The reason line starts empty at 222, below the time row that ends at 209, and its pointer goes
// to the level controller, not to the UI registry.
void HudDialogs::buildLevelFail() {
  UiObjectController& ui = *wires_.ui;
  SceneObject& window =
      outcome("levelFailPanel", tr("LEVEL FAILED"), kRed, "lf", ui.lfCoinsEarnedTxt, ui.lfTimeTxt, false);
  ui.levelFailPanel = &panelRoot(window);
  wires_.level->failureReasonTxt =
      &ui_.text("lfReasonTxt", &window, "", Anchor::kTop, {0.0f, 222.0f}, {580.0f, 40.0f}, 28.0f, kAmber, true);
}

void HudDialogs::buildTimeUp() {
  UiObjectController& ui = *wires_.ui;
  ui.timeUpPanel =
      &panelRoot(outcome("timeUpPanel", tr("TIME UP"), kAmber, "tu", ui.tuCoinsEarnedTxt, ui.tuTimeTxt, false));
}

void HudDialogs::buildRateUs() {
  GameButtonController& buttons = *wires_.buttons;
  SceneObject& rate = dialog("rateUsPanel", tr("ENJOYING THE DUTY?"), {600.0f, 360.0f}, kBlue);
  ui_.text("Ask", &rate, tr("Rate Shuttle Duty in the store."), Anchor::kTop, {0.0f, 110.0f}, {540.0f, 60.0f}, 30.0f);
  // These stars are plain pictures without handlers, at -140 to 140 in steps of 70; only the two
  // buttons below act.
  for (int s = 0; s < 5; ++s) {
    ui_.picture("Star" + std::to_string(s), &rate, Anchor::kTop, {-140.0f + 70.0f * static_cast<float>(s), 175.0f},
                {56.0f, 56.0f}, SpriteCache::star(64, kAmber));
  }
  ui_.button("Later", &rate, tr("LATER"), Anchor::kBottom, {-110.0f, -30.0f}, {200.0f, 66.0f}, kGrey,
             [&buttons] { buttons.Later(); });
  ui_.button("RateNow", &rate, tr("RATE NOW"), Anchor::kBottom, {110.0f, -30.0f}, {200.0f, 66.0f}, kGreen,
             [&buttons] { buttons.RateNow(); });
  wires_.ui->rateUsPanel = &panelRoot(rate);
}

void HudDialogs::buildFuelOffer() {
  SceneObject& offer = dialog("fuelPanel", tr("LOW FUEL"), {760.0f, 470.0f}, kAmber);
  // The component sits on the panel's root, and the button handlers hold a reference to it, so it
  // must live as long as the buttons.
  auto& refill = panelRoot(offer).add<FuelHandling>();
  struct Option {
    const char* handler;
    const char* caption;
    void (FuelHandling::*call)();
  };
  // The litres and prices here are caption text only. The handlers take no arguments, so the
  // amounts applied are decided in FuelHandling, and a change there needs the caption changed too.
  const Option options[] = {{"TenLiterFuelAdded", "10 L  1500", &FuelHandling::TenLiterFuelAdded},
                            {"TwentyLiterFuelAdded", "20 L  2500", &FuelHandling::TwentyLiterFuelAdded},
                            {"ThirtyLiterFuelAdded", "30 L  3500", &FuelHandling::ThirtyLiterFuelAdded},
                            {"SixtyLiterFuelAdded", "60 L  20000", &FuelHandling::SixtyLiterFuelAdded},
                            {"EightyLiterFuelAdded", "80 L  25000", &FuelHandling::EightyLiterFuelAdded}};
  for (int i = 0; i < 5; ++i) {
    // Even indices go left, odd ones right, and i / 2 gives the row. The fourth option, i = 3,
    // lands at 175, 180, and the fifth, i = 4, at -175, 260.
    const float x = i % 2 == 0 ? -175.0f : 175.0f;
    const float y = 100.0f + 80.0f * static_cast<float>(i / 2);
    // Copied out for the handler, since the options table is a local that ends with this function.
    const auto call = options[i].call;
    ui_.button(options[i].handler, &offer, options[i].caption, Anchor::kTop, {x, y}, {320.0f, 64.0f}, kBlue,
               [&refill, call] { (refill.*call)(); });
  }
  // Takes the cell the five options leave free, on the right of the third row.
  ui_.button("WatchVideoFuelAdded", &offer, tr("WATCH VIDEO  50 L"), Anchor::kTop, {175.0f, 260.0f}, {320.0f, 64.0f},
             kGreen, [&refill] { refill.WatchVideoFuelAdded(); });
  ui_.text("Hint", &offer, tr("Refuel to keep driving, or run dry and fail."), Anchor::kBottom, {0.0f, -30.0f},
           {700.0f, 40.0f}, 24.0f, kBorder);
  wires_.ui->fuelPanel = &panelRoot(offer);
}

void HudDialogs::buildRefuelled() {
  GameButtonController& buttons = *wires_.buttons;
  UiObjectController& ui = *wires_.ui;
  SceneObject& done = dialog("fuelUpgradePanel", tr("REFUELLED"), {520.0f, 320.0f}, kGreen);
  ui_.text("Paid", &done, tr("Coins paid:"), Anchor::kTop, {-70.0f, 120.0f}, {240.0f, 50.0f}, 30.0f);
  // Only the number is registered; the words before it are a separate text, so whoever writes the
  // amount needs no translation.
  ui.fuelpriceDecutedTxt = &ui_.text("fuelpriceDecutedTxt", &done, "0", Anchor::kTop, {110.0f, 120.0f}, {160.0f, 50.0f},
                                     34.0f, kAmber, true);
  ui_.button("OkBtnFuelUpgardeP", &done, tr("OK"), Anchor::kBottom, {0.0f, -30.0f}, {180.0f, 66.0f}, kGreen,
             [&buttons] { buttons.OkBtnFuelUpgardeP(); });
  ui.fuelUpgradePanel = &panelRoot(done);
}

void HudDialogs::buildNotEnoughCash() {
  GameButtonController& buttons = *wires_.buttons;
  SceneObject& poor = dialog("notEnoughCashPanel", tr("NOT ENOUGH COINS"), {560.0f, 320.0f}, kRed);
  ui_.text("Why", &poor, tr("Earn coins at checkpoints and coin boxes."), Anchor::kTop, {0.0f, 120.0f}, {520.0f, 60.0f},
           24.0f);
  ui_.button("OkBtnNotEnoughCashP", &poor, tr("OK"), Anchor::kBottom, {0.0f, -30.0f}, {180.0f, 66.0f}, kGreen,
             [&buttons] { buttons.OkBtnNotEnoughCashP(); });
  wires_.ui->notEnoughCashPanel = &panelRoot(poor);
}
