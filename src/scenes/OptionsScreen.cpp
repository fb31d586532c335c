#include "scenes/OptionsScreen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/OptionsPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/ValueChooser.h"
#include "scenes/MenuLook.h"

using platform::PlayerOptions;
using platform::SceneObject;
using platform::Text;

namespace {
using namespace MenuLook;
constexpr glm::vec4 kLayer{0.16f, 0.20f, 0.12f, 1.0f};
constexpr glm::vec4 kField{0.10f, 0.12f, 0.08f, 0.9f};

// The card stands right of the centre, clear of the side banner the settings
// panel shows at the top left.
constexpr float kCardX = 140.0f;
constexpr glm::vec2 kCard{900.0f, 690.0f};
constexpr float kCaptionX = kCardX - 420.0f;  // left edge of the captions
constexpr float kControlX = kCardX + 200.0f;  // centre of the option controls
constexpr glm::vec2 kControl{440.0f, 48.0f};
constexpr glm::vec2 kBar{300.0f, 14.0f};
constexpr glm::vec2 kCentre = platform::Anchor::kCentre;

class Builder {
 public:
  explicit Builder(platform::UiBuilder& ui) : ui_(ui) {}

  SceneObject& build() {
    SceneObject& root = ui_.layer("optionsPanel", nullptr, kLayer).object();
    root.setActive(false);
    panel_ = &root.add<OptionsPanel>();
    ui_.rect("Card", &root, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &root, "Options", kCentre, {kCardX, -305.0f}, 600.0f, 44.0f).bold = true;
    buildOptions(root);
    buildControls(root);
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

  platform::Slider& slider(SceneObject& parent, const char* name, const std::string& text, float y) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", kCentre, {kControlX, y}, kControl, kField);
    ui_.rect("BarBack", &b.object(), kCentre, {-50.0f, 0.0f}, kBar, {0.0f, 0.0f, 0.0f, 0.6f}).cornerRadius = 7.0f;
    auto& bar = ui_.rect("Bar", &b.object(), kCentre, {-50.0f, 0.0f}, kBar, kGold);
    bar.cornerRadius = 7.0f;
    auto& value = ui_.line(std::string(name) + "Value", &b.object(), "", kCentre, {160.0f, 0.0f}, 100.0f, 24.0f);
    return platform::Slider::attach(b, bar, value, 0.0f);
  }

  platform::ValueChooser& chooser(SceneObject& parent, const char* name, const std::string& text, float y,
                                  std::vector<std::string> choices) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", kCentre, {kControlX, y}, kControl, kField);
    auto& value = ui_.line(std::string(name) + "Value", &b.object(), "", kCentre, {0.0f, 0.0f}, kControl.x, 24.0f);
    return platform::ValueChooser::attach(b, value, std::move(choices), 0);
  }

  void buildOptions(SceneObject& root) {
    constexpr float kTop = -225.0f, kRow = 58.0f;
    float y = kTop;
    const auto next = [&] { return std::exchange(y, y + kRow); };
    panel_->effectsVolume = &slider(root, "EffectsVolume", "Effects volume", next());
    panel_->musicVolume = &slider(root, "MusicVolume", "Music volume", next());
    panel_->display = &chooser(root, "DisplayMode", "Display", next(), {"Windowed", "Fullscreen"});
    panel_->resolution = &chooser(root, "Resolution", "Window size", next(), {});
    panel_->vsync = &chooser(root, "Vsync", "Vertical sync", next(), {"Off", "On"});
    panel_->quality = &chooser(root, "GraphicsQuality", "Graphics quality", next(), {"Low", "Medium", "High"});
    panel_->uiScale = &chooser(root, "UiScale", "UI scale", next(), {});
    panel_->ghostBus = &chooser(root, "GhostBus", "Ghost bus", next(), {"Off", "On"});
    OptionsPanel* p = panel_;
    ui_.button("ControlsBtn", &root, "Keys and gamepad", kCentre, {kCardX - 120.0f, 305.0f}, {300.0f, 56.0f}, kButton,
               [p] { p->ControlsBtn(); });
    ui_.button("OptionsBackBtn", &root, "Back", kCentre, {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f}, kGreen,
               [p] { p->BackBtn(); });
  }

  void buildControls(SceneObject& root) {
    SceneObject& page = ui_.layer("controlsPanel", &root, kLayer).object();
    panel_->controlsPanel = &page;
    panel_->capture = &page.add<platform::BindingCapture>();
    ui_.rect("Card", &page, kCentre, {kCardX, 0.0f}, kCard, kPanel);
    ui_.line("Title", &page, "Keys and gamepad", kCentre, {kCardX, -305.0f}, 600.0f, 40.0f).bold = true;
    constexpr float kKeyX = kCardX + 40.0f, kPadX = kCardX + 300.0f, kTop = -228.0f;
    // The rows share the card down to the note above its buttons, 28 px each at most;
    // the last stays far enough above Back that left from it finds Restore.
    constexpr float kLastRow = 218.0f;
    const float row =
        std::min(28.0f,
                 (kLastRow - kTop) / static_cast<float>(std::max<std::size_t>(PlayerOptions::actions().size(), 2) - 1));
    const glm::vec2 cellSize{240.0f, row - 3.0f};
    const float font = std::min(20.0f, row - 4.0f);
    for (const auto& [heading, x] : {std::pair{"Keyboard", kKeyX}, std::pair{"Gamepad", kPadX}}) {
      ui_.line("Heading", &page, heading, kCentre, {x, -267.0f}, cellSize.x, 22.0f).color = kGold;
    }
    OptionsPanel* p = panel_;
    float y = kTop;
    for (const std::string& action : PlayerOptions::actions()) {
      auto& name =
          ui_.line("Action", &page, OptionsPanel::actionName(action), kCentre, {kCaptionX + 130.0f, y}, 260.0f, font);
      name.align = Text::Align::Left;
      for (const auto device : {PlayerOptions::Device::Keyboard, PlayerOptions::Device::Gamepad}) {
        const bool keyboard = device == PlayerOptions::Device::Keyboard;
        auto& cell =
            ui_.button((keyboard ? "Key:" : "Pad:") + action, &page, "", kCentre, {keyboard ? kKeyX : kPadX, y},
                       cellSize, kField, [p, device, action] { p->Listen(device, action); });
        cell.cornerRadius = 6.0f;
        auto& label = ui_.line((keyboard ? "KeyLabel:" : "PadLabel:") + action, &cell.object(), "", kCentre,
                               {0.0f, 0.0f}, cellSize.x, font);
        (keyboard ? panel_->keyLabels : panel_->padLabels)[action] = &label;
      }
      y += row;
    }
    ui_.button("RestoreDefaultControls", &page, "Restore defaults", kCentre, {kCardX - 120.0f, 305.0f}, {300.0f, 56.0f},
               kButton, [p] { p->RestoreDefaultControls(); });
    ui_.button("ControlsBackBtn", &page, "Back", kCentre, {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f}, kGreen,
               [p] { p->ControlsBackBtn(); });
    page.setActive(false);
  }

  platform::UiBuilder& ui_;
  OptionsPanel* panel_ = nullptr;
};
}  // namespace

SceneObject& OptionsScreen::build(platform::UiBuilder& ui) { return Builder(ui).build(); }
