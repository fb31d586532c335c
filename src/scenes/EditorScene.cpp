/*
 * Sets up the level editor's scene: the sun, the camera, the EditorView and one panel of buttons,
 * lines and boxes. A click on most buttons calls a method of the view; an edit reaches it as a
 * short list of words such as "set", a field and a value. Save and the orbit switch go straight to
 * LevelEditing, which also holds the draft. The view is given pointers to the camera, the sun and
 * the widgets it works with, so it is made before them and filled in as they appear. A draft must
 * exist before the settings bar is built, since the district choices depend on its mode.
 */
#include "scenes/EditorScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "editor/EditorCamera.h"
#include "editor/LevelEditing.h"
#include "gameplay/CustomLevel.h"
#include "levels/LevelSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/EditorView.h"
#include "scenes/FocusWiring.h"
#include "scenes/MenuLook.h"
#include "scenes/VehicleCatalog.h"

using platform::Anchor;
using platform::SceneObject;
using platform::tr;
using platform::trMark;

namespace {
using namespace MenuLook;

// The palette: one tool for each list of the file, as the file names it.
const std::vector<std::pair<const char*, const char*>> kTools = {{"select", trMark("Select / move")},
                                                                 {"route", trMark("Route point")},
                                                                 {"roundabout", trMark("Roundabout")},
                                                                 {"bays", trMark("Bay")},
                                                                 {"passengers", trMark("Passenger")},
                                                                 {"checkpoints", trMark("Checkpoint")},
                                                                 {"coinBoxes", trMark("Coin box")},
                                                                 {"checkposts", trMark("Checkpost")},
                                                                 {"water", trMark("Water")},
                                                                 {"failureZones", trMark("Failure zone")},
                                                                 {"fords", trMark("Ford")},
                                                                 {"mud", trMark("Mud")},
                                                                 {"bridges", trMark("Bridge")},
                                                                 {"roadActors", trMark("Road actor")}};

// The next of `choices` after the current one, round.
std::string after(const std::vector<std::string>& choices, const std::string& now) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == now) return choices[(i + 1) % choices.size()];
  }
  // A value not in the list starts the round again at the first choice. The list must not be
  // empty, because both the remainder above and front() need an element.
  return choices.front();
}

void build(platform::Scene& scene) {
  CustomLevel::stop();  // back from a play-test
  // A draft that is already there is kept, so coming back from a play-test goes on with the same
  // level. The settings bar further down reads the draft without checking for null and relies on
  // this line.
  if (!LevelEditing::draft()) LevelEditing::start(LevelDraft::fresh(0));
  platform::UiBuilder ui(scene, MenuLook::style());

  SceneObject& sunObject = scene.create("Sun");
  auto& sun = sunObject.add<platform::Light>();
  // The right-hand factor acts first: the light is pitched by 50 degrees, then turned to its
  // heading of 35.
  sunObject.transform().setRotation(platform::fromHeading(35.0f) *
                                    glm::angleAxis(glm::radians(-50.0f), platform::kRight));
  SceneObject& eyeObject = scene.create("editorCam");
  auto& camera = eyeObject.add<platform::Camera>();
  camera.shadowReach = 400.0f;
  auto& eye = eyeObject.add<EditorCamera>();
  eye.camera = &camera;

  SceneObject& viewObject = scene.create("EditorView");
  auto& view = viewObject.add<EditorView>();
  view.eye = &eye;
  view.sun = &sun;
  // The maximum is taken for each axis on its own, so the result may match no single bus: 2.5 x 3
  // x 9 and 2.4 x 2.6 x 12 give 2.5 x 3 x 12.
  glm::vec3 largest(0.0f);
  for (const VehicleEntry& bus : VehicleCatalog::get().vehicles()) largest = glm::max(largest, bus.geometry.bodySize);
  view.largestBus = largest;

  // Every button in one panel, so the keys and the pad reach them all.
  SceneObject& panel = ui.group("editorPanel", nullptr);
  // The click handlers run long after build() has returned, so they copy this pointer instead of
  // referring to a local variable.
  EditorView* v = &view;
  const auto run = [v](std::vector<std::string> words) { return [v, words] { v->edit(words); }; };

  ui.box("ToolsPalette", &panel, Anchor::kTopLeft, {8.0f, 8.0f}, {212.0f, 704.0f}, kPanel).blocksPointer = true;
  // Running top edge of the palette's rows. Fourteen tools at 38 each bring it from 14 to 546, and
  // the gap of 6 puts Undo at 552 and Back at 666, ending at 700. The box ends at 712, so one more
  // tool needs a taller box or tighter rows.
  float y = 14.0f;
  for (const auto& [field, caption] : kTools) {
    const std::string name = field;
    auto& b = ui.button("Tool:" + name, &panel, tr(caption), Anchor::kTopLeft, {20.0f, y}, {188.0f, 34.0f}, kButton,
                        [v, name] { v->chooseTool(name); });
    view.toolButtons.push_back(&b);
    y += 38.0f;
  }
  y += 6.0f;
  ui.button("EditorUndo", &panel, tr("Undo"), Anchor::kTopLeft, {20.0f, y}, {90.0f, 34.0f}, kButton, run({"undo"}));
  ui.button("EditorRedo", &panel, tr("Redo"), Anchor::kTopLeft, {118.0f, y}, {90.0f, 34.0f}, kButton, run({"redo"}));
  y += 38.0f;
  ui.button("EditorDelete", &panel, tr("Delete"), Anchor::kTopLeft, {20.0f, y}, {90.0f, 34.0f}, kRed,
            [v] { v->deleteSelected(); });
  ui.button("EditorProve", &panel, tr("Prove"), Anchor::kTopLeft, {118.0f, y}, {90.0f, 34.0f}, kButton,
            [v] { v->prove(); });
  y += 38.0f;
  ui.button("EditorSave", &panel, tr("Save"), Anchor::kTopLeft, {20.0f, y}, {90.0f, 34.0f}, kGreen, [v] {
    // The first save uses "my level"; later ones write under the name already saved.
    const std::string name = LevelEditing::savedName().empty() ? "my level" : LevelEditing::savedName();
    const std::string why = LevelEditing::save(name);
    // An empty answer from save() means success; otherwise it is the reason, shown as it is.
    v->say(why.empty() ? tr("Saved as {file}", {{"file", (CustomLevel::folder() / (name + ".json")).string()}}) : why);
  });
  ui.button("EditorPlay", &panel, tr("Play"), Anchor::kTopLeft, {118.0f, y}, {90.0f, 34.0f}, kGreen, run({"play"}));
  y += 38.0f;
  ui.button("EditorBackBtn", &panel, tr("Back"), Anchor::kTopLeft, {20.0f, y}, {188.0f, 34.0f}, kButton,
            [] { platform::Engine::get().loadScene("MainMenu"); });

  // The level's settings along the top, each button stepping one.
  ui.box("SettingsBar", &panel, Anchor::kTop, {110.0f, 8.0f}, {1040.0f, 92.0f}, kPanel).blocksPointer = true;
  // Captures by reference because it is called only while build() runs. The x values below go up
  // by 124: the width of 118 and a gap of 6.
  const auto setting = [&](const char* name, const char* caption, float x, std::function<void()> click) {
    ui.button(name, &panel, tr(caption), Anchor::kTop, {x, 16.0f}, {118.0f, 34.0f}, kButton, std::move(click));
  };
  // Makes a click handler that moves a field to its next choice. The choices and the current value
  // are read at each click, so undo or another edit is taken into account. The handler keeps
  // `field` as a bare pointer, so pass a string literal.
  const auto cycle = [v](const char* field, std::function<std::vector<std::string>()> choices,
                         std::function<std::string(const LevelSource&)> now) {
    return [v, field, choices = std::move(choices), now = std::move(now)] {
      if (!v->shown() || !v->shown()->source.error.empty()) {
        v->say(tr("Mend the problem first: the level's settings cannot be read"));
        return;
      }
      v->edit({"set", field, after(choices(), now(v->shown()->source))});
    };
  };
  // Like cycle, but for numbers: a road of 29.5 plus 1 is held at 30. The "g" format writes 7 and
  // not 7.000000.
  const auto step = [v](const char* field, float by, float least, float most,
                        std::function<float(const LevelSource&)> now) {
    return [=] {
      if (!v->shown() || !v->shown()->source.error.empty()) return;
      const float next = std::clamp(now(v->shown()->source) + by, least, most);
      v->edit({"set", field, fmt::format("{:g}", next)});
    };
  };
  // Read once, so the district button offers this mode's districts for as long as the scene lasts.
  const int mode = LevelEditing::draft()->mode();
  setting("EditorDistrict", trMark("District"), -330.0f,
          cycle(
              "district", [mode] { return LevelSource::districts(mode); },
              [](const LevelSource& s) { return s.district; }));
  setting("EditorTime", trMark("Time"), -206.0f,
          cycle(
              "theme.time",
              [] {
                return std::vector<std::string>{"dawn", "noon", "dusk", "night"};
              },
              [](const LevelSource& s) {
                // The enum's value is used as an index, so this list must follow the enum's order
                // and match the choices above. The weather lists below work the same way.
                return std::vector<std::string>{"dawn", "noon", "dusk", "night"}[static_cast<int>(s.theme.time)];
              }));
  setting("EditorWeather", trMark("Weather"), -82.0f,
          cycle(
              "theme.weather",
              [] {
                return std::vector<std::string>{"clear", "overcast", "fog", "rain", "sandstorm"};
              },
              [](const LevelSource& s) {
                return std::vector<std::string>{"clear", "overcast", "fog", "rain",
                                                "sandstorm"}[static_cast<int>(s.theme.weather)];
              }));
  setting("EditorRoadNarrower", trMark("Road -"), 42.0f,
          step("roadWidth", -1.0f, 6.0f, 30.0f, [](const LevelSource& s) { return s.roadWidth; }));
  setting("EditorRoadWider", trMark("Road +"), 166.0f,
          step("roadWidth", 1.0f, 6.0f, 30.0f, [](const LevelSource& s) { return s.roadWidth; }));
  // Steps from what customClock() makes of the level's clock, not from the raw field.
  setting("EditorClockLess", trMark("Clock -"), 290.0f,
          step("clock", -5.0f, 30.0f, 3600.0f, [](const LevelSource& s) { return LevelRules::customClock(s.clock); }));
  setting("EditorClockMore", trMark("Clock +"), 414.0f,
          step("clock", 5.0f, 30.0f, 3600.0f, [](const LevelSource& s) { return LevelRules::customClock(s.clock); }));
  // Counts up only, and stays at the upper limit once there.
  setting("EditorSeed", trMark("Seed +"), 538.0f,
          step("seed", 1.0f, 0.0f, 1000000.0f, [](const LevelSource& s) { return static_cast<float>(s.seed); }));
  view.properties = &ui.line("EditorProperties", &panel, "", Anchor::kTop, {110.0f, 62.0f}, 1020.0f, 20.0f);

  // The problems, each a button that takes the view to it.
  ui.box("ProblemList", &panel, Anchor::kTopRight, {-8.0f, 108.0f}, {330.0f, 420.0f}, kPanel).blocksPointer = true;
  ui.line("ProblemsTitle", &panel, tr("Problems"), Anchor::kTopRight, {-20.0f, 116.0f}, 300.0f, 24.0f).bold = true;
  // Eight rows fill the box: the last runs from 474 to 514 and the box ends at 528. Each button
  // keeps its row number, which goToProblem() receives, and starts hidden.
  for (std::size_t i = 0; i < 8; ++i) {
    auto& b = ui.button("Problem:" + std::to_string(i), &panel, "problem", Anchor::kTopRight,
                        {-20.0f, 152.0f + 46.0f * static_cast<float>(i)}, {306.0f, 40.0f}, kRed,
                        [v, i] { v->goToProblem(i); });
    b.object().setActive(false);
    view.problemButtons.push_back(&b);
  }
  // The factors of the two zoom buttons are reciprocals, 0.7 and about 1.43, so their product is
  // 1.
  ui.button("EditorZoomIn", &panel, "+", Anchor::kBottomRight, {-96.0f, -16.0f}, {60.0f, 50.0f}, kButton,
            [&eye] { eye.zoom(0.7f); });
  ui.button("EditorZoomOut", &panel, "-", Anchor::kBottomRight, {-20.0f, -16.0f}, {60.0f, 50.0f}, kButton,
            [&eye] { eye.zoom(1.0f / 0.7f); });
  ui.button("EditorOrbit", &panel, tr("Orbit view"), Anchor::kBottomRight, {-172.0f, -16.0f}, {150.0f, 50.0f}, kButton,
            [] { LevelEditing::view().orbit = !LevelEditing::view().orbit; });
  // Between the palette and the view buttons, clear of both.
  constexpr float kStatusX = -50.0f;
  ui.box("StatusBar", &panel, Anchor::kBottom, {kStatusX, -8.0f}, {700.0f, 40.0f}, kPanel).blocksPointer = true;
  auto& bar = ui.rect("ProveBar", &panel, Anchor::kBottom, {kStatusX, -10.0f}, {0.0f, 6.0f}, kGold);
  bar.object().setActive(false);
  view.proveBar = &bar;
  view.status = &ui.line("EditorStatus", &panel, "", Anchor::kBottom, {kStatusX, -16.0f}, 680.0f, 20.0f);
  // Comes last because it is given only the scene, and by now all the buttons are in it.
  FocusWiring::editor(scene);
}
}  // namespace

// Builds nothing itself: the scene is filled when the definition's function is called. The shared
// pointer passed to that function is ignored.
platform::SceneDefinition editorScene() {
  platform::SceneDefinition definition;
  definition.build = [](platform::Scene& scene, std::shared_ptr<void>) { build(scene); };
  return definition;
}
