/*
 * Builds two screens out of UiBuilder widgets: the options panel with its accessibility, controls
 * and wheel pages, and a read-only table of the bindings. A short-lived Builder lays the widgets
 * out and stores pointers to them in a component on the screen's root, OptionsPanel or
 * ControlsList, whose methods the button clicks then call. Both screens share one routine for the
 * binding table and differ only in the kind of cell they hand it. The pages come back inactive, so
 * showing them is up to the caller. Positions are offsets from the centre anchor, with y growing
 * downwards: titles sit at -305 and the bottom buttons at 305.
 */
#include "scenes/OptionsScreen.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "menus/ControlsList.h"
#include "menus/OptionsPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ValueChooser.h"
#include "scenes/MenuLook.h"

using platform::PlayerOptions;
using platform::SceneObject;
using platform::Text;
using platform::tr;
using platform::trMark;

namespace {
using namespace MenuLook;
// Alpha is 1, so a sub-page's layer lets nothing of what lies beneath show through.
constexpr glm::vec4 kLayer{0.16f, 0.20f, 0.12f, 1.0f};
constexpr glm::vec4 kField{0.10f, 0.12f, 0.08f, 0.9f};

// The card stands right of the centre, clear of the side banner the settings
// panel shows at the top left.
constexpr float kCardX = 140.0f;
// Centred on kCardX, the card runs from x = -310 to 590 and from y = -345 to 345; the columns and
// button rows below are placed to stay inside that.
constexpr glm::vec2 kCard{900.0f, 690.0f};
// With kCardX at 140 this is -280, 30 in from the card's left edge. Lines are placed by their
// centre, so a caption adds half its own width to start here: 340 wide goes at kCaptionX + 170.
constexpr float kCaptionX = kCardX - 420.0f;  // left edge of the captions
constexpr float kControlX = kCardX + 200.0f;  // centre of the option controls
// Around kControlX (340) a control covers x = 120 to 560, which leaves 30 to the card's right
// edge.
constexpr glm::vec2 kControl{440.0f, 48.0f};
constexpr glm::vec2 kBar{300.0f, 14.0f};
// Centres of the rows, not their edges. The 442 between them is what rowPitch() shares out.
constexpr float kRowsTop = -228.0f, kRowsBottom = 214.0f;  // the binding rows' first and last

// Every action's row fits above the buttons, clear of them so that Left from
// Back still reaches the button beside it.
float rowPitch() {
  // The divisor is the number of gaps, one less than the rows, and is kept at 1 or more so that a
  // single action doesn't divide by zero. Up to 18 actions get the full 26 (442 / 17 = 26); 27
  // actions would get 442 / 26 = 17.
  const auto rows = static_cast<float>(platform::PlayerOptions::actions().size());
  return std::min(26.0f, (kRowsBottom - kRowsTop) / std::max(rows - 1.0f, 1.0f));
}
// One less than the pitch leaves a gap of 1 between neighbouring rows. preparePictures() asks for
// the cell picture by this same size, so both have to go on using this function.
glm::vec2 cellSize() { return {240.0f, rowPitch() - 1.0f}; }  // a binding's cell
constexpr glm::vec2 kCentre = platform::Anchor::kCentre;

// Lives only for the one call that builds a screen, so click handlers must not capture it: they
// copy a pointer to the panel component, which stays with the scene object.
class Builder {
 public:
  explicit Builder(platform::UiBuilder& ui) : ui_(ui) {}

  // panel_ has to be set before the build steps, since each of them stores widget pointers through
  // it. connect() comes last, when those pointers and the note are in place.
  SceneObject& build(SceneObject* parent) {
    SceneObject& root = ui_.layer("optionsPanel", parent, kLayer).object();
    root.setActive(false);
    panel_ = &root.add<OptionsPanel>();
    ui_.rect("Card", &root, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &root, tr("Options"), kCentre, {kCardX, -305.0f}, 600.0f, 44.0f).bold = true;
    buildOptions(root);
    buildControls(root);
    buildAccess(root);
    // Over both pages: what the last change did.
    panel_->note = &ui_.line("OptionsNote", &root, "", kCentre, {kCardX, 258.0f}, kCard.x - 40.0f, 20.0f);
    panel_->note->color = kGold;
    panel_->connect();
    return root;
  }

 private:
  Text& caption(SceneObject& parent, const std::string& text, float y) {
    auto& t = ui_.line("Caption", &parent, text, kCentre, {kCaptionX + 170.0f, y}, 340.0f, 26.0f);
    t.align = Text::Align::Left;
    return t;
  }

  // The whole control is a button, and the bar and number are its children, placed relative to its
  // centre. The bar covers x = -200 to 100 and the number 110 to 210, inside the button's half
  // width of 220. It starts at 0.
  platform::Slider& slider(SceneObject& parent, const char* name, const std::string& text, float y) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", kCentre, {kControlX, y}, kControl, kField);
    ui_.rect("BarBack", &b.object(), kCentre, {-50.0f, 0.0f}, kBar, {0.0f, 0.0f, 0.0f, 0.6f}).cornerRadius = 7.0f;
    auto& bar = ui_.rect("Bar", &b.object(), kCentre, {-50.0f, 0.0f}, kBar, kGold);
    bar.cornerRadius = 7.0f;
    auto& value = ui_.line(std::string(name) + "Value", &b.object(), "", kCentre, {160.0f, 0.0f}, 100.0f, 24.0f);
    return platform::Slider::attach(b, bar, value, 0.0f);
  }

  // The value line is as wide as the button and centred on it. The choice at index 0 is selected
  // to begin with; an empty list is passed for the window size and the UI scale.
  platform::ValueChooser& chooser(SceneObject& parent, const char* name, const std::string& text, float y,
                                  std::vector<std::string> choices) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", kCentre, {kControlX, y}, kControl, kField);
    auto& value = ui_.line(std::string(name) + "Value", &b.object(), "", kCentre, {0.0f, 0.0f}, kControl.x, 24.0f);
    return platform::ValueChooser::attach(b, value, std::move(choices), 0);
  }

  void buildOptions(SceneObject& root) {
    constexpr float kTop = -225.0f, kRow = 52.0f;
    float y = kTop;
    // Hands out the current y and then moves on by a row, so the order of the calls is the order
    // on screen. Nine rows run from -225 to -225 + 8 * 52 = 191, and the last control ends at 215,
    // above the note at 258. A tenth row would be centred on 243 and run into the note.
    const auto next = [&] { return std::exchange(y, y + kRow); };
    panel_->effectsVolume = &slider(root, "EffectsVolume", tr("Effects volume"), next());
    panel_->musicVolume = &slider(root, "MusicVolume", tr("Music volume"), next());
    panel_->display = &chooser(root, "DisplayMode", tr("Display"), next(), {tr("Windowed"), tr("Fullscreen")});
    panel_->resolution = &chooser(root, "Resolution", tr("Window size"), next(), {});
    panel_->vsync = &chooser(root, "Vsync", tr("Vertical sync"), next(), {tr("Off"), tr("On")});
    panel_->quality =
        &chooser(root, "GraphicsQuality", tr("Graphics quality"), next(), {tr("Low"), tr("Medium"), tr("High")});
    panel_->uiScale = &chooser(root, "UiScale", tr("UI scale"), next(), {});
    panel_->ghostBus = &chooser(root, "GhostBusOption", tr("Ghost bus"), next(), {tr("Off"), tr("On")});
    // The system's choice takes index 0, so the catalogue's language i is found at index i + 1.
    // Names from the catalogue are shown as they are, without tr().
    std::vector<std::string> languages{tr("As the system says")};
    for (const platform::Catalogue::Language& l : platform::Catalogue::languages()) languages.push_back(l.name);
    panel_->language = &chooser(root, "LanguageOption", tr("Language"), next(), std::move(languages));
    // The handlers copy this pointer instead of capturing the Builder, which is gone by the time a
    // button is pressed.
    OptionsPanel* p = panel_;
    ui_.button("AccessBtn", &root, tr("Accessibility"), kCentre, {kCardX - 260.0f, 305.0f}, {270.0f, 56.0f}, kButton,
               [p] { p->AccessBtn(); });
    ui_.button("ControlsBtn", &root, tr("Keys and gamepad"), kCentre, {kCardX + 40.0f, 305.0f}, {300.0f, 56.0f},
               kButton, [p] { p->ControlsBtn(); });
    ui_.button("OptionsBackBtn", &root, tr("Back"), kCentre, {kCardX + 320.0f, 305.0f}, {190.0f, 56.0f}, kGreen,
               [p] { p->BackBtn(); });
  }

  // Assists and the ways the game can be seen, felt and driven.
  void buildAccess(SceneObject& root) {
    // The page hangs under the options root, with an opaque layer and a card of its own, and
    // starts hidden. Seven rows of 58 end at -225 + 6 * 58 = 123.
    SceneObject& page = ui_.layer("accessPanel", &root, kLayer).object();
    panel_->accessPanel = &page;
    ui_.rect("Card", &page, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &page, tr("Accessibility"), kCentre, {kCardX, -305.0f}, 600.0f, 40.0f).bold = true;
    constexpr float kTop = -225.0f, kRow = 58.0f;
    float y = kTop;
    const auto next = [&] { return std::exchange(y, y + kRow); };
    panel_->assistMoreTime = &chooser(page, "AssistMoreTime", tr("More time (assist)"), next(), {tr("Off"), tr("On")});
    panel_->colourBlind = &chooser(page, "ColourBlind", tr("Colour-blind colours"), next(),
                                   {tr("Off"), tr("Deuteranopia"), tr("Protanopia"), tr("Tritanopia")});
    panel_->reduceMotion = &chooser(page, "ReduceMotion", tr("Reduce motion"), next(), {tr("Off"), tr("On")});
    panel_->pedalMode = &chooser(page, "PedalMode", tr("Pedal keys"), next(), {tr("Hold"), tr("Press to latch")});
    panel_->highContrastHud = &chooser(page, "HighContrastHud", tr("High-contrast HUD"), next(), {tr("Off"), tr("On")});
    // The position in the list carries the strength: index i reads as i * 25%, with "Off" in the
    // place of 0%. A choice added in between would shift the meaning of those after it.
    panel_->rumble = &chooser(page, "Rumble", tr("Pad rumble"), next(), {tr("Off"), "25%", "50%", "75%", "100%"});
    panel_->forceFeedback =
        &chooser(page, "ForceFeedback", tr("Wheel force feedback"), next(), {tr("Off"), "25%", "50%", "75%", "100%"});
    OptionsPanel* p = panel_;
    ui_.button("AccessBackBtn", &page, tr("Back"), kCentre, {kCardX, 305.0f}, {200.0f, 56.0f}, kGreen,
               [p] { p->AccessBackBtn(); });
    page.setActive(false);
  }

  // Fills the panel's label maps through rows(), with buttons as cells so that a binding can be
  // picked for change. It also builds the wheel page, which its "Wheel" button leads to.
  void buildControls(SceneObject& root) {
    SceneObject& page = ui_.layer("controlsPanel", &root, kLayer).object();
    panel_->controlsPanel = &page;
    panel_->capture = &page.add<platform::BindingCapture>();
    ui_.rect("Card", &page, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &page, tr("Keys and gamepad"), kCentre, {kCardX, -305.0f}, 600.0f, 40.0f).bold = true;
    OptionsPanel* p = panel_;
    rows(page, panel_->keyLabels, panel_->padLabels,
         [this, p, &page](PlayerOptions::Device device, const std::string& action, glm::vec2 at) -> SceneObject& {
           auto& cell = ui_.button(cellName(device, action), &page, "", kCentre, at, cellSize(), kField,
                                   [p, device, action] { p->Listen(device, action); });
           cell.cornerRadius = 6.0f;
           return cell.object();
         });
    ui_.button("RestoreDefaultControls", &page, tr("Restore defaults"), kCentre, {kCardX - 120.0f, 305.0f},
               {300.0f, 56.0f}, kButton, [p] { p->RestoreDefaultControls(); });
    ui_.button("ControlsBackBtn", &page, tr("Back"), kCentre, {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f}, kGreen,
               [p] { p->ControlsBackBtn(); });
    ui_.button("WheelBtn", &page, tr("Wheel"), kCentre, {kCardX - 365.0f, 305.0f}, {150.0f, 56.0f}, kButton,
               [p] { p->WheelBtn(); });
    // Made under the root and not under this page, so the two are siblings and hiding the controls
    // page doesn't hide the wheel page with it.
    buildWheel(root);
    page.setActive(false);
  }

  // A wheel and pedals SDL sees as a joystick: per control its axis, turned
  // round or not, dead zone and range, and a bar of what it asks now.
  void buildWheel(SceneObject& root) {
    SceneObject& page = ui_.layer("wheelPanel", &root, kLayer).object();
    panel_->wheelPanel = &page;
    ui_.rect("Card", &page, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &page, tr("Wheel and pedals"), kCentre, {kCardX, -305.0f}, 600.0f, 40.0f).bold = true;
    panel_->wheelStatus = &ui_.line("WheelStatus", &page, "", kCentre, {kCardX, -255.0f}, kCard.x - 40.0f, 22.0f);
    panel_->wheelStatus->color = kGold;
    // "None" fills index 0, so index n is the axis shown as n, counted from 1.
    std::vector<std::string> axes{"None"};
    for (int i = 1; i <= PlayerOptions::kWheelAxes; ++i) axes.push_back("Axis " + std::to_string(i));
    // The cast cuts off the fraction, so adding a half first rounds to the nearest percent: a
    // product that lands on 14.9999 still reads 15%. This holds for steps of zero and above.
    const auto percents = [](const std::vector<float>& steps) {
      std::vector<std::string> out;
      for (const float s : steps) out.push_back(std::to_string(static_cast<int>(s * 100.0f + 0.5f)) + "%");
      return out;
    };
    constexpr glm::vec2 kSmall{200.0f, 44.0f};
    // A smaller chooser without a caption, returned as a pointer to go straight into a WheelRow.
    // The choices are taken by value, so the move empties only this call's copy and `axes` can
    // serve each control in turn.
    const auto small = [&](SceneObject& parent, const std::string& name, glm::vec2 at,
                           std::vector<std::string> choices) {
      auto& b = ui_.button(name, &parent, "", kCentre, at, kSmall, kField);
      auto& value = ui_.line(name + "Value", &b.object(), "", kCentre, {0.0f, 0.0f}, kSmall.x, 20.0f);
      return &platform::ValueChooser::attach(b, value, std::move(choices), 0);
    };
    // Both arrays are indexed by control, so they need an entry for each of
    // OptionsPanel::WheelControls, in the order of wheelRows. The first goes into widget names,
    // such as "WheelSteerAxis", the second on screen.
    const char* names[] = {"Steer", "Throttle", "Brake"};
    const char* captions[] = {"Steering", "Throttle", "Brake"};
    for (int control = 0; control < OptionsPanel::WheelControls; ++control) {
      const float y = -185.0f + 140.0f * static_cast<float>(control);
      const std::string name = std::string("Wheel") + names[control];
      auto& label = ui_.line("Caption", &page, captions[control], kCentre, {kCaptionX + 90.0f, y}, 180.0f, 26.0f);
      label.align = Text::Align::Left;
      OptionsPanel::WheelRow& row = panel_->wheelRows[static_cast<std::size_t>(control)];
      const float x = kCardX - 180.0f;
      row.axis = small(page, name + "Axis", {x, y}, axes);
      row.invert = small(page, name + "Invert", {x + 210.0f, y}, {"Normal", "Inverted"});
      // The choices come from the same lists the panel offers, in their order, so a chooser's
      // index is also the index of the step in that list.
      row.deadZone = small(page, name + "DeadZone", {x, y + 50.0f}, percents(OptionsPanel::deadZones()));
      row.range = small(page, name + "Range", {x + 210.0f, y + 50.0f}, percents(OptionsPanel::ranges()));
      ui_.line("Hint", &page, tr("axis, direction / dead zone, range"), kCentre, {x + 420.0f, y - 8.0f}, 200.0f, 16.0f)
          .color = kGold;
      ui_.rect("BarBack", &page, kCentre, {x + 420.0f, y + 30.0f}, {180.0f, 14.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
      auto& bar = ui_.rect(name + "Bar", &page, kCentre, {x + 420.0f, y + 30.0f}, {180.0f, 14.0f}, kGold);
      // Filled from side to side, so the bar can show a share of its width over the dark one of
      // the same size behind it.
      bar.fillMethod = platform::Image::Fill::Horizontal;
      row.bar = &bar;
    }
    OptionsPanel* p = panel_;
    ui_.button("WheelSetupBtn", &page, tr("Guided set-up"), kCentre, {kCardX - 120.0f, 305.0f}, {300.0f, 56.0f},
               kButton, [p] { p->WheelSetupBtn(); });
    ui_.button("WheelBackBtn", &page, tr("Back"), kCentre, {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f}, kGreen,
               [p] { p->WheelBackBtn(); });
    page.setActive(false);
  }

  // The prefix keeps the two cells of an action apart by name.
  static std::string cellName(PlayerOptions::Device device, const std::string& action) {
    return (device == PlayerOptions::Device::Keyboard ? "Key:" : "Pad:") + action;
  }

  // One row an action, its keys and its pad buttons: the options' controls
  // page and the read-only Controls page are the same table.
  using MakeCell = std::function<SceneObject&(PlayerOptions::Device, const std::string&, glm::vec2)>;
  // Lays out one row per action and records the two labels in the caller's maps under the action's
  // name; the texts start empty. It must not touch panel_, which is null when the read-only page
  // is built, so what differs between the pages comes in through the maps and makeCell.
  void rows(SceneObject& page, std::map<std::string, Text*>& keyLabels, std::map<std::string, Text*>& padLabels,
            const MakeCell& makeCell) {
    // Cells are 240 wide, so the keys cover x = 60 to 300 and the pad 320 to 560, a gap of 20
    // between them.
    constexpr float kKeyX = kCardX + 40.0f, kPadX = kCardX + 300.0f;
    const float pitch = rowPitch();
    const glm::vec2 cell = cellSize();
    // Text shrinks with the rows: a pitch of 26 gives the full 20, a pitch of 17 gives 12.
    const float textSize = std::min(20.0f, pitch - 5.0f);
    for (const auto& [heading, x] : {std::pair{trMark("Keyboard"), kKeyX}, std::pair{trMark("Gamepad"), kPadX}}) {
      ui_.line("Heading", &page, tr(heading), kCentre, {x, -267.0f}, cell.x, 22.0f).color = kGold;
    }
    float y = kRowsTop;
    for (const std::string& action : PlayerOptions::actions()) {
      auto& name = ui_.line("Action", &page, OptionsPanel::actionName(action), kCentre, {kCaptionX + 130.0f, y}, 260.0f,
                            textSize);
      name.align = Text::Align::Left;
      for (const auto device : {PlayerOptions::Device::Keyboard, PlayerOptions::Device::Gamepad}) {
        const bool keyboard = device == PlayerOptions::Device::Keyboard;
        SceneObject& field = makeCell(device, action, {keyboard ? kKeyX : kPadX, y});
        // The label is a child of the cell, so it is placed at the cell's own centre and moves
        // with it.
        auto& label = ui_.line((keyboard ? "KeyLabel:" : "PadLabel:") + action, &field, "", kCentre, {0.0f, 0.0f},
                               cell.x, textSize);
        (keyboard ? keyLabels : padLabels)[action] = &label;
      }
      y += pitch;
    }
  }

 public:
  // Leaves panel_ null: the component here is the ControlsList, which takes the label maps and the
  // Back click.
  SceneObject& buildControlsHelp(SceneObject* parent) {
    SceneObject& page = ui_.layer("controlsHelpPanel", parent, kLayer).object();
    auto& list = page.add<ControlsList>();
    ui_.rect("Card", &page, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &page, tr("Controls"), kCentre, {kCardX, -305.0f}, 600.0f, 40.0f).bold = true;
    rows(page, list.keyLabels, list.padLabels,
         [this, &page](PlayerOptions::Device device, const std::string& action, glm::vec2 at) -> SceneObject& {
           // A plain rectangle in place of a button, so the cell has the same look of a field but
           // no click to start a change.
           auto& cell = ui_.rect(cellName(device, action), &page, kCentre, at, cellSize(), kField);
           cell.cornerRadius = 6.0f;
           return cell.object();
         });
    auto& hint =
        ui_.line("ControlsHelpNote", &page, tr("Touch: pedals, arrows or wheel, the stick on foot; drag to look"),
                 kCentre, {kCardX, 250.0f}, kCard.x - 40.0f, 20.0f);
    hint.color = kGold;
    ControlsList* l = &list;
    ui_.button("ControlsHelpBackBtn", &page, tr("Back"), kCentre, {kCardX, 305.0f}, {200.0f, 56.0f}, kGreen,
               [l] { l->ControlsHelpBackBtn(); });
    page.setActive(false);
    return page;
  }

 private:
  platform::UiBuilder& ui_;
  OptionsPanel* panel_ = nullptr;
};
}  // namespace

// The results are dropped: the calls matter for what SpriteCache keeps. Colours, corner, border
// and size have to match what the screens ask for, or a picture made here goes unused.
void OptionsScreen::preparePictures(const platform::UiStyle& style) {
  // Dims the colour to 60% for the border and makes it opaque whatever the alpha was: kField's 0.9
  // becomes 1.
  const auto darker = [](glm::vec4 c) { return glm::vec4(glm::vec3(c) * 0.6f, 1.0f); };
  for (const glm::vec4 button : {kField, kButton, kGreen}) {
    platform::SpriteCache::slicedRoundedRect(style.buttonCorner, button, style.buttonBorder, darker(button));
  }
  // Too low for the sliced picture.
  const glm::vec2 cell = cellSize();
  // The casts cut off fractions: at a pitch of 26 the picture is 240 by 25, while 19 actions give
  // a cell about 23.6 high and a picture of 23.
  platform::SpriteCache::roundedRect(static_cast<int>(cell.x), static_cast<int>(cell.y), style.buttonCorner, kField,
                                     style.buttonBorder, darker(kField));
}

// The guard needs its name: an unnamed one would end at once, before anything is built. It lasts
// until the return value is ready, so it spans the whole build. The reference returned is to the
// scene object, not to the temporary Builder.
SceneObject& OptionsScreen::build(platform::UiBuilder& ui, SceneObject* parent) {
  const platform::UiBuilder::RightToLeft mirrored(ui);
  return Builder(ui).build(parent);
}

SceneObject& OptionsScreen::buildControlsHelp(platform::UiBuilder& ui, SceneObject* parent) {
  const platform::UiBuilder::RightToLeft mirrored(ui);
  return Builder(ui).buildControlsHelp(parent);
}
