/*
 * Builds the on-screen layer a replay's watcher sees and keeps its two texts in step with
 * ReplayControls. build makes the root, the plates and the button, then adds the ReplayOverlay to
 * that same root; its lateUpdate turns the controls' state into text through markText and
 * keysText. The overlay holds plain pointers to the controls and the texts, so the controls have
 * to outlive it.
 */
#include "platform/app/ReplayOverlay.h"
#include "platform/ui/Catalogue.h"

#include <fmt/format.h>

#include <utility>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace platform {
namespace {
constexpr int kLayer = 500;  // over the game's HUD, under the adverts
constexpr glm::vec4 kShade{0.05f, 0.06f, 0.08f, 0.6f};
constexpr glm::vec4 kRed{0.95f, 0.22f, 0.2f, 1.0f};

// The text gets an object of its own under `parent` and stretches over it, so the parent's size
// sets its area.
Text& label(Scene& scene, const char* name, SceneObject& parent, float fontSize, glm::vec4 colour) {
  Text& t = scene.create(name, &parent).add<Text>();
  t.stretch();
  t.fontSize = fontSize;
  t.color = colour;
  t.bold = true;
  return t;
}
}  // namespace

ReplayOverlay& ReplayOverlay::build(Scene& scene, const ReplayControls& controls, std::function<void()> leave) {
  SceneObject& root = scene.create(kName);
  auto& frame = root.add<UiElement>();
  frame.stretch();
  frame.sortOrder = kLayer;

  // Top right: the HUD's buttons, clock and map keep the other corners.
  UiBuilder ui(scene);
  auto& plate = ui.element<Image>("ReplayMark", &root, Anchor::kTopRight, {-24.0f, 24.0f}, {250.0f, 46.0f});
  plate.color = kShade;
  auto& strip = ui.element<Image>("ReplayKeys", &root, Anchor::kTopRight, {-24.0f, 74.0f}, {430.0f, 56.0f});
  strip.color = kShade;

  auto& back = ui.element<Button>("LeaveReplayBtn", &root, Anchor::kTopRight, {-24.0f, 140.0f}, {160.0f, 48.0f});
  back.color = {0.78f, 0.66f, 0.38f, 1.0f};
  back.cornerRadius = 10.0f;
  back.taped = false;
  back.focusable = false;  // Esc and B leave already; the focus stays the replay's
  back.onClick.push_back(std::move(leave));
  Text& caption = label(scene, "Label", back.object(), 24.0f, {0.12f, 0.10f, 0.06f, 1.0f});
  caption.text = tr("BACK");
  caption.outline = false;

  auto& overlay = root.add<ReplayOverlay>();
  overlay.controls = &controls;
  overlay.mark = &label(scene, "ReplayMarkText", plate.object(), 30.0f, kRed);
  overlay.keys = &label(scene, "ReplayKeysText", strip.object(), 19.0f, glm::vec4(1.0f));
  // Fills both texts at once, so they are not blank until the first update.
  overlay.lateUpdate();
  return overlay;
}

std::string ReplayOverlay::markText(const ReplayControls& controls) {
  // Tested before the speed, which is kept through a pause and would otherwise be shown.
  if (controls.paused()) return tr("REPLAY  PAUSED");
  return controls.speed() == 1 ? tr("REPLAY") : tr("REPLAY ×{speed}", {{"speed", std::to_string(controls.speed())}});
}

std::string ReplayOverlay::keysText(const ReplayControls& controls) {
  // viewName returns a marked source string, not a translation, so it goes through tr below before
  // it joins the translated line.
  const char* view = ReplayControls::viewName(controls.view());
  if (Input::lastDevice() == InputDevice::Gamepad) {
    return tr("Start pause   LB RB speed   B leave\nY camera: {view}", {{"view", tr(view)}});
  }
  return tr("Space pause   1 2 4 speed   Esc leave\nC camera: {view}", {{"view", tr(view)}});
}

void ReplayOverlay::lateUpdate() {
  // With controls set, mark and keys must be set too: neither is checked.
  if (!controls) return;
  mark->text = markText(*controls);
  keys->text = keysText(*controls);
}

}  // namespace platform
