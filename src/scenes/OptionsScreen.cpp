#include "scenes/OptionsScreen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menus/OptionsPanel.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/BindingCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueChooser.h"

using platform::Button;
using platform::Image;
using platform::PlayerOptions;
using platform::SceneObject;
using platform::Text;

namespace {
constexpr glm::vec4 kLayer{0.16f, 0.20f, 0.12f, 0.97f};
constexpr glm::vec4 kPanel{0.20f, 0.24f, 0.16f, 0.96f};
constexpr glm::vec4 kButton{0.78f, 0.66f, 0.38f, 1.0f};
constexpr glm::vec4 kField{0.10f, 0.12f, 0.08f, 0.9f};
constexpr glm::vec4 kGreen{0.36f, 0.62f, 0.28f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.10f, 0.06f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};

// The card stands right of the centre, clear of the side banner the settings
// panel shows at the top left.
constexpr float kCardX = 140.0f;
constexpr glm::vec2 kCard{900.0f, 690.0f};
constexpr float kCaptionX = kCardX - 420.0f;  // left edge of the captions
constexpr float kControlX = kCardX + 200.0f;  // centre of the option controls
constexpr glm::vec2 kControl{440.0f, 48.0f};

// Stand-in for the menu's UI kit until it is shared.
class Ui {
 public:
  explicit Ui(platform::Scene& scene) : scene_(scene) {}
  SceneObject& object(const std::string& name, SceneObject* parent) { return scene_.create(name, parent); }
  Image& image(const std::string& name, SceneObject* parent, glm::vec2 offset, glm::vec2 size, glm::vec4 colour) {
    auto& i = object(name, parent).add<Image>();
    i.offset = offset;
    i.size = size;
    i.color = colour;
    i.cornerRadius = 10.0f;
    return i;
  }
  Image& layer(const std::string& name, SceneObject* parent, glm::vec4 colour) {
    auto& i = object(name, parent).add<Image>();
    i.stretch();
    i.color = colour;
    i.blocksPointer = true;
    return i;
  }
  Text& text(const std::string& name, SceneObject* parent, const std::string& content, glm::vec2 offset, float fontSize,
             float width = 600.0f) {
    auto& t = object(name, parent).add<Text>();
    t.text = content;
    t.offset = offset;
    t.fontSize = fontSize;
    t.size = {width, fontSize * 1.5f};
    return t;
  }
  Button& button(const std::string& name, SceneObject* parent, const std::string& caption, glm::vec2 offset,
                 glm::vec2 size, std::function<void()> onClick, glm::vec4 colour = kButton) {
    auto& b = object(name, parent).add<Button>();
    b.offset = offset;
    b.size = size;
    b.color = colour;
    b.cornerRadius = 12.0f;
    if (onClick) b.onClick.push_back(std::move(onClick));
    if (!caption.empty()) {
      auto& t = object("Label", &b.object()).add<Text>();
      t.stretch();
      t.text = caption;
      t.fontSize = 24.0f;
      t.bold = true;
      t.color = kInk;
      t.outline = false;
    }
    return b;
  }

 private:
  platform::Scene& scene_;
};

class Builder {
 public:
  explicit Builder(platform::Scene& scene) : ui_(scene) {}

  SceneObject& build() {
    SceneObject& root = ui_.layer("optionsPanel", nullptr, kLayer).object();
    root.setActive(false);
    panel_ = &root.add<OptionsPanel>();
    ui_.image("Card", &root, {kCardX, 0.0f}, kCard, kPanel);
    ui_.text("Title", &root, "Options", {kCardX, -305.0f}, 44.0f).bold = true;
    buildOptions(root);
    buildControls(root);
    // Over both pages: what the last change did.
    panel_->note = &ui_.text("OptionsNote", &root, "", {kCardX, 258.0f}, 20.0f, kCard.x - 40.0f);
    panel_->note->color = kGold;
    panel_->connect();
    return root;
  }

 private:
  Text& caption(SceneObject& parent, const std::string& text, float y) {
    auto& t = ui_.text("Caption", &parent, text, {kCaptionX + 170.0f, y}, 26.0f, 340.0f);
    t.align = Text::Align::Left;
    return t;
  }

  platform::Slider& slider(SceneObject& parent, const char* name, const std::string& text, float y) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", {kControlX, y}, kControl, nullptr, kField);
    auto& back = ui_.image("BarBack", &b.object(), {-50.0f, 0.0f}, {300.0f, 14.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
    back.cornerRadius = 7.0f;
    auto& bar = ui_.image("Bar", &b.object(), {-50.0f, 0.0f}, {300.0f, 14.0f}, kGold);
    bar.cornerRadius = 7.0f;
    auto& value = ui_.text(std::string(name) + "Value", &b.object(), "", {160.0f, 0.0f}, 24.0f, 100.0f);
    return platform::Slider::attach(b, bar, value, 0.0f);
  }

  platform::ValueChooser& chooser(SceneObject& parent, const char* name, const std::string& text, float y,
                                  std::vector<std::string> choices) {
    caption(parent, text, y);
    auto& b = ui_.button(name, &parent, "", {kControlX, y}, kControl, nullptr, kField);
    auto& value = ui_.text(std::string(name) + "Value", &b.object(), "", {0.0f, 0.0f}, 24.0f, kControl.x);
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
    ui_.button("ControlsBtn", &root, "Keys and gamepad", {kCardX - 120.0f, 305.0f}, {300.0f, 56.0f},
               [p] { p->ControlsBtn(); });
    ui_.button("OptionsBackBtn", &root, "Back", {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f}, [p] { p->BackBtn(); },
               kGreen);
  }

  void buildControls(SceneObject& root) {
    SceneObject& page = ui_.layer("controlsPanel", &root, kLayer).object();
    panel_->controlsPanel = &page;
    panel_->capture = &page.add<platform::BindingCapture>();
    ui_.image("Card", &page, {kCardX, 0.0f}, kCard, kPanel);
    ui_.text("Title", &page, "Keys and gamepad", {kCardX, -305.0f}, 40.0f).bold = true;
    constexpr float kKeyX = kCardX + 40.0f, kPadX = kCardX + 300.0f, kTop = -222.0f, kRow = 31.0f;
    constexpr glm::vec2 kCell{240.0f, 28.0f};
    for (const auto& [heading, x] : {std::pair{"Keyboard", kKeyX}, std::pair{"Gamepad", kPadX}}) {
      ui_.text("Heading", &page, heading, {x, -262.0f}, 22.0f, kCell.x).color = kGold;
    }
    OptionsPanel* p = panel_;
    float y = kTop;
    for (const std::string& action : PlayerOptions::actions()) {
      auto& name = ui_.text("Action", &page, OptionsPanel::actionName(action), {kCaptionX + 130.0f, y}, 20.0f, 260.0f);
      name.align = Text::Align::Left;
      for (const auto device : {PlayerOptions::Device::Keyboard, PlayerOptions::Device::Gamepad}) {
        const bool keyboard = device == PlayerOptions::Device::Keyboard;
        auto& cell = ui_.button((keyboard ? "Key:" : "Pad:") + action, &page, "", {keyboard ? kKeyX : kPadX, y}, kCell,
                                [p, device, action] { p->Listen(device, action); }, kField);
        cell.cornerRadius = 6.0f;
        auto& label = ui_.text((keyboard ? "KeyLabel:" : "PadLabel:") + action, &cell.object(), "", {0.0f, 0.0f}, 20.0f,
                               kCell.x);
        (keyboard ? panel_->keyLabels : panel_->padLabels)[action] = &label;
      }
      y += kRow;
    }
    ui_.button("RestoreDefaultControls", &page, "Restore defaults", {kCardX - 120.0f, 305.0f}, {300.0f, 56.0f},
               [p] { p->RestoreDefaultControls(); });
    ui_.button("ControlsBackBtn", &page, "Back", {kCardX + 150.0f, 305.0f}, {200.0f, 56.0f},
               [p] { p->ControlsBackBtn(); }, kGreen);
    page.setActive(false);
  }

  Ui ui_;
  OptionsPanel* panel_ = nullptr;
};
}  // namespace

SceneObject& OptionsScreen::build(platform::Scene& scene) { return Builder(scene).build(); }
