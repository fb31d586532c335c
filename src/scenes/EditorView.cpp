/*
 * Turns the draft's text into the editor's picture, and pointer and key input into edit commands.
 * update() hands changed text to a worker, where build() parses, derives and checks it without
 * touching the view. The result returns through job_ to swapIn(), which renews handles_, the
 * meshes, the markers and the summary line. The pointer and the shortcuts work on that last result
 * and send words through edit(); once the draft's text differs from submitted_, the round starts
 * again. selected_ is an index into handles_, so it has to be checked whenever that list is
 * replaced.
 */
#include "scenes/EditorView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "editor/EditorCamera.h"
#include "editor/LevelEditing.h"
#include "editor/LevelProof.h"
#include "levels/LevelCheck.h"
#include "levels/LevelDerivation.h"
#include "levels/LevelElements.h"
#include "levels/LevelRules.h"
#include "levels/LevelTheme.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

using platform::Input;
using platform::SceneObject;
using platform::tr;
using platform::trMark;
using platform::trn;

namespace {
// Given to the parser and the derivation as the level's name; build() takes it off the front of
// their messages again.
constexpr const char* kDraftName = "level";
// Window pixels, turned into metres by the zoom, so a place is as easy to hit from far as from
// near.
constexpr float kPickPixels = 16.0f;
constexpr float kDragPixels = 4.0f;  // less is a click

// Right of a heading on the ground, with y up: (0, 0, -1) gives (1, 0, 0). A positive side is
// therefore right of the route.
glm::vec3 rightOf(glm::vec3 direction) { return {-direction.z, 0.0f, direction.x}; }

// Rounds to the nearest half and drops needless zeros: 3.3 becomes "3.5", 3.2 becomes "3".
std::string number(float v) { return fmt::format("{:g}", std::round(v * 2.0f) / 2.0f); }

// The view keeps only what is drawn: each mesh of the level as built, at its
// place, without the behaviours that would play it.
void copyMeshes(const platform::Transform& from, SceneObject& into, bool root) {
  // The root is let through because swapIn() keeps it switched off. For the same reason each
  // child's own flag is asked; one switched off hides everything under it.
  if (!root && !from.object().activeSelf()) return;
  if (const auto* r = from.object().get<platform::MeshRenderer>(); r && r->enabled() && r->mesh) {
    SceneObject& o = SceneObject::create(from.object().name(), &into);
    // The copies all hang directly under `into`, whatever their depth was, so each takes its whole
    // pose and scale rather than the part relative to its old parent.
    o.transform().setPosition(from.position());
    o.transform().setRotation(from.rotation());
    o.transform().setLocalScale(from.lossyScale());
    auto& copy = o.add<platform::MeshRenderer>();
    // Mesh and material are shared, not duplicated; the copy keeps them alive once the built level
    // is destroyed.
    copy.mesh = r->mesh;
    copy.material = r->material;
    copy.castShadows = r->castShadows;
  }
  for (const platform::Transform* child : from.children()) copyMeshes(*child, into, false);
}

std::shared_ptr<platform::Material> flat(glm::vec4 colour) {
  auto m = std::make_shared<platform::Material>();
  m->color = colour;
  m->unlit = true;
  return m;
}

// Looks at direct children only and takes the first Text; null when there is none.
platform::Text* captionOf(platform::Button& button) {
  for (const platform::Transform* child : button.object().transform().children()) {
    if (auto* t = child->object().get<platform::Text>()) return t;
  }
  return nullptr;
}
}  // namespace

// Runs on a worker, so it takes its input by value and uses no member. It stops at the first stage
// that fails, leaving `ok` false and that one error as the list of problems; what was made before
// stays usable.
std::shared_ptr<const EditorView::Built> EditorView::build(std::string text, int mode, glm::vec3 largestBus) {
  auto out = std::make_shared<Built>();
  out->text = std::move(text);
  out->source = LevelSource::parse(out->text, kDraftName, mode);
  const std::string prefix = std::string(kDraftName) + ": ";
  // "level: bays[1]: ..." becomes "bays[1]: ...". placeOf() reads the field from the front of a
  // message and would otherwise find "level".
  const auto strip = [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e; };
  if (!out->source.error.empty()) {
    out->problems = {strip(out->source.error)};
    return out;
  }
  // Set before the derivation, so places along the route can still be picked and mended when the
  // derivation fails.
  out->designed = RouteLine(out->source.route);
  out->level = LevelDerivation::derive(out->source, mode, kDraftName);
  if (!out->level.ok()) {
    out->problems = {strip(out->level.error)};
    return out;
  }
  // Means that the level could be derived, not that it is free of problems: the checks below may
  // still fill the list. prove() therefore asks for both.
  out->ok = true;
  out->problems = LevelCheck::problems(out->level, largestBus);
  // Scenery is only looks: a headless run goes without.
  if (!platform::Application::headless()) out->scenery = LevelBuilder::sceneryMeshes(out->level);
  return out;
}

// An index counts within its own field, since that is the number the edit commands take. Route
// corners come first, so they win a tie when picking.
std::vector<EditorView::Handle> EditorView::handles(const Built& built) {
  std::vector<Handle> out;
  const LevelSource& s = built.source;
  const RouteLine& road = built.designed;
  const auto along = [&](float at, float side) {
    // A place past either end is shown at that end: 500 on a route of 300 m stands at 300.
    const float clamped = std::clamp(at, 0.0f, road.length());
    return road.pointAt(clamped) + rightOf(road.directionAt(clamped)) * side;
  };
  for (std::size_t i = 0; i < s.route.size(); ++i)
    out.push_back({"route", i, {s.route[i].at.x, 0.0f, s.route[i].at.y}});
  // Without a length there is nothing to measure along, so only the route's corners can be picked.
  if (road.length() <= 0.0f) return out;
  const auto spots = [&](const char* field, const std::vector<LevelSource::Spot>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back({field, i, along(list[i].at, list[i].side)});
  };
  const auto places = [&](const char* field, const std::vector<float>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back({field, i, along(list[i], 0.0f)});
  };
  const auto patches = [&](const char* field, const std::vector<LevelSource::Patch>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back({field, i, along(list[i].spot.at, list[i].spot.side)});
  };
  spots("bays", s.bays);
  spots("coinBoxes", s.coinBoxes);
  places("checkpoints", s.checkpoints);
  places("checkposts", s.checkposts);
  patches("water", s.water);
  patches("failureZones", s.failureZones);
  for (const auto& [field, list] : s.elements) patches(field.c_str(), list);
  patches("fords", s.fords);
  patches("bridges", s.bridges);
  // Taken from the derived level, which has their positions; valueAt() writes them as offsets from
  // a bay.
  for (std::size_t i = 0; i < built.level.passengers.size(); ++i) {
    out.push_back({"passengers", i, built.level.passengers[i].position});
  }
  for (std::size_t i = 0; i < s.roadActors.size(); ++i) {
    // An actor is picked by the first corner of its loop. One without corners gets no handle, and
    // the others keep their indices.
    if (!s.roadActors[i].loop.empty()) {
      const glm::vec2 p = s.roadActors[i].loop.front().at;
      out.push_back({"roadActors", i, {p.x, 0.0f, p.y}});
    }
  }
  return out;
}

glm::vec3 EditorView::placeOf(const std::string& problem, const std::vector<Handle>& handles, glm::vec3 otherwise) {
  // "bays[1]: ..." stops at the bracket: the field is "bays", and atoi reads 1 up to the closing
  // bracket. Without any of these characters the whole message counts as the field.
  const std::size_t end = problem.find_first_of(".[:");
  const std::string field = problem.substr(0, end);
  std::size_t index = 0;
  const bool indexed = end != std::string::npos && problem[end] == '[';
  if (indexed) index = static_cast<std::size_t>(std::atoi(problem.c_str() + end + 1));
  const Handle* first = nullptr;
  for (const Handle& h : handles) {
    if (h.field != field) continue;
    if (!first) first = &h;
    if (indexed && h.index == index) return h.at;
  }
  // Reached without an index, or with one past the end of the list. A field with no handles, such
  // as the clock, gives the fallback place.
  return first ? first->at : otherwise;
}

// Returns only the value; the caller puts the command and field before it. With `existing` false
// the index is ignored and defaults are used; with it true, what a move must not change is read
// back from the source. An unknown field gives no words.
std::vector<std::string> EditorView::valueAt(const Built& built, const std::string& field, std::size_t index,
                                             glm::vec3 ground, bool existing) {
  const LevelSource& s = built.source;
  const RouteLine& road = built.designed;
  float at = 0.0f;
  float side = 0.0f;
  if (road.length() > 0.0f) {
    road.distanceTo(ground, &at);
    // The reverse of along() in handles(): signed metres to the right of the route at its nearest
    // point.
    side = glm::dot(ground - road.pointAt(at), rightOf(road.directionAt(at)));
  }
  // Whole metres along the route, while number() keeps halves for the side.
  const std::string along = fmt::format("{:.0f}", at);
  if (field == "route") {
    const float radius = existing && index < s.route.size() ? s.route[index].radius : 20.0f;
    // A moved roundabout has to be written in its own form, as the three plain numbers below would
    // not say that it is one.
    if (existing && index < s.route.size() && s.route[index].roundabout) {
      return {fmt::format("roundabout={:.0f},{:.0f}", ground.x, ground.z), "radius=" + number(radius)};
    }
    return {fmt::format("{:.0f}", ground.x), fmt::format("{:.0f}", ground.z), number(radius)};
  }
  if (field == "roundabout") {
    return {fmt::format("roundabout={:.0f},{:.0f}", ground.x, ground.z), "radius=16"};
  }
  if (field == "bays" || field == "checkpoints" || field == "checkposts") return {along};
  if (field == "coinBoxes") {
    // Keeps a box a metre inside the road's edges: on an 8 m road the side is held to -3..3. The
    // floor of zero keeps the clamp's bounds in order on a road narrower than 2 m.
    const float half = std::max(built.source.roadWidth * 0.5f - 1.0f, 0.0f);
    return {along, number(std::clamp(side, -half, half))};
  }
  // The given size is for new entries; a moved one keeps its own. Fields that are not sided leave
  // the side out altogether.
  const auto patch = [&](const std::vector<LevelSource::Patch>& list, glm::vec2 size, bool sided) {
    if (existing && index < list.size()) size = list[index].size;
    std::vector<std::string> words{"at=" + along};
    if (sided) words.push_back("side=" + number(side));
    words.push_back(fmt::format("size={},{}", number(size.x), number(size.y)));
    return words;
  };
  if (field == "water") return patch(s.water, {16.0f, 16.0f}, true);
  if (field == "failureZones") return patch(s.failureZones, {8.0f, 8.0f}, true);
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    if (field != kind.field) continue;
    const auto laid = s.elements.find(field);
    // A kind not yet laid in this level has no list, so an empty one is passed and the default
    // size applies.
    return patch(laid == s.elements.end() ? std::vector<LevelSource::Patch>{} : laid->second, {s.roadWidth, 16.0f},
                 true);
  }
  if (field == "fords") return patch(s.fords, {s.roadWidth, 12.0f}, true);
  if (field == "bridges") return patch(s.bridges, {s.roadWidth + 12.0f, 20.0f}, false);
  if (field == "passengers") {
    // Right of and ahead of the bay where that passenger boards.
    const LevelRules::Plan plan = built.level.plan;
    // A new passenger is reckoned with the index it will get at the end of the list, which decides
    // the bay.
    const std::size_t bay = LevelRules::pickupBay(plan, existing ? index : s.passengers.size());
    // No such bay to measure from, so a fixed offset is given: 6 to the right, none ahead.
    if (bay >= built.level.bays.size()) return {"6", "0"};
    const Level::Pose& pose = built.level.bays[bay];
    // Heading 0 looks along -z and 90 along +x. With heading 0 and the bay at (10, 0, 20), a click
    // at (14, 0, 18) is 4 to the right and 2 ahead.
    const glm::vec3 ahead =
        glm::vec3(std::sin(glm::radians(pose.heading)), 0.0f, -std::cos(glm::radians(pose.heading)));
    const glm::vec3 offset = ground - pose.position;
    return {number(glm::dot(offset, rightOf(ahead))), number(glm::dot(offset, ahead))};
  }
  if (field == "roadActors") {
    // A new actor drives a square round the point; a moved one keeps its shape.
    std::vector<glm::vec2> loop{{-20.0f, -20.0f}, {20.0f, -20.0f}, {20.0f, 20.0f}, {-20.0f, 20.0f}};
    glm::vec2 origin(ground.x, ground.z);
    std::string speed = "7", colour = "#C98E2B";
    if (existing && index < s.roadActors.size() && !s.roadActors[index].loop.empty()) {
      const LevelSource::Actor& a = s.roadActors[index];
      loop.clear();
      // Corners are taken relative to the first, which is where the handle stands, so the dragged
      // point becomes the new first corner.
      for (const RouteLine::Corner& c : a.loop) loop.push_back(c.at - a.loop.front().at);
      speed = number(a.speed);
      // Channels run from 0 to 1 and are written as two hex digits: 0.2 becomes 51, which is 33.
      const glm::ivec3 rgb = glm::ivec3(glm::round(a.colour * 255.0f));
      colour = fmt::format("#{:02X}{:02X}{:02X}", rgb.x, rgb.y, rgb.z);
    }
    std::string points;
    // A new square at (100, 50) reads "80,30;120,30;120,70;80,70"; the separator goes before each
    // corner but the first.
    for (const glm::vec2& p : loop) {
      points += fmt::format("{}{:.0f},{:.0f}", points.empty() ? "" : ";", origin.x + p.x, origin.y + p.y);
    }
    return {"loop=" + points, "speed=" + speed, "colour=" + colour};
  }
  return {};
}

void EditorView::onCreate() {
  world_ = &SceneObject::create("EditorWorld");
  markers_ = &SceneObject::create("EditorMarkers");
  // Lives among the markers but is made only once, so showMarkers() has to spare it when it clears
  // the rest.
  selection_ = &SceneObject::create("EditorSelection", markers_);
  auto& ring = selection_->add<platform::MeshRenderer>();
  ring.mesh = platform::Mesh::cylinder(2.0f, 24.0f);
  ring.material = flat({1.0f, 0.85f, 0.15f, 1.0f});
  selection_->setActive(false);
  chooseTool("select");
}

void EditorView::chooseTool(const std::string& field) {
  tool_ = field;
  for (platform::Button* b : toolButtons) b->shine = b->object().name() == "Tool:" + field;
  // The ring and Delete go by this index, so a change of tool leaves nothing selected.
  selected_ = -1;
}

void EditorView::say(const std::string& line) {
  // Remembered as well as shown, so that the next swap does not at once replace it with the count
  // of problems.
  message_ = line;
  if (status) status->text = line;
}

void EditorView::edit(const std::vector<std::string>& words) {
  // An empty answer means the edit was accepted, and nothing is said then.
  const std::string why = LevelEditing::run(words);
  if (!why.empty()) say(why);
}

void EditorView::deleteSelected() {
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= handles_.size()) {
    say(tr("Select a place first, then delete it"));
    return;
  }
  const Handle h = handles_[static_cast<std::size_t>(selected_)];
  // Cleared before the edit: once the entry is gone, the same index could stand for its neighbour.
  selected_ = -1;
  edit({"remove", h.field, std::to_string(h.index)});
}

void EditorView::prove() {
  const Built* built = shown();
  if (!built || !built->ok || !built->problems.empty()) {
    say(tr("Mend every problem before proving the level"));
    return;
  }
  // Proves the text of the level on view, which can be behind the draft while a rebuild runs.
  // False means one is already running.
  if (!LevelProof::start(built->text, built->level.mode, LevelRules::customClock(built->source.clock))) {
    say(tr("A proof is already under way"));
    return;
  }
  say(tr("Proving: the autopilot plays the level..."));
}

void EditorView::goToProblem(std::size_t index) {
  // The places are in the order of the problems and so of the list's buttons; an index past the
  // end does nothing.
  if (index < problemPlaces_.size() && eye) eye->lookAt({problemPlaces_[index].x, problemPlaces_[index].z});
}

void EditorView::update() {
  LevelDraft* draft = LevelEditing::draft();
  if (!draft) return;
  // One rebuild at a time; the newest text is taken up once it is done.
  if (!job_.valid() && draft->text() != submitted_) {
    // Noted when sent, not when done, so a text that fails to parse is not sent again every frame.
    submitted_ = draft->text();
    job_ = platform::WorkerPool::instance().submit(
        [text = submitted_, mode = draft->mode(), bus = largestBus] { return build(text, mode, bus); });
  }
  // A wait of zero only asks whether it is done. get() empties the future, which lets the next
  // text be sent. Swapping before pointer() means that input meets the new handles.
  if (job_.valid() && job_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) swapIn(job_.get());
  pointer();
  if (proveBar) {
    proveBar->object().setActive(LevelProof::running());
    proveBar->size.x = 680.0f * LevelProof::progress();
  }
  if (const std::optional<LevelProof::Result> proof = LevelProof::take()) {
    platform::Log::line(proof->line());
    if (proof->completed) {
      const float clock = proof->proposedClock();
      // Goes through edit() like any other change. The message follows it, so it is the line that
      // stays up through the swap.
      edit({"set", "clock", fmt::format("{:g}", clock)});
      say(tr("{proof}: clock set to {seconds} s, twice that (Undo keeps yours)",
             {{"proof", proof->line()}, {"seconds", fmt::format("{:g}", clock)}}));
    } else {
      say(proof->line());
    }
  }
  if (Input::keyPressed("Delete") || Input::buttonPressed("x")) deleteSelected();
  const bool ctrl = Input::keyHeld("Left Ctrl") || Input::keyHeld("Right Ctrl");
  if ((ctrl && Input::keyPressed("Z")) || Input::buttonPressed("leftshoulder")) edit({"undo"});
  if ((ctrl && Input::keyPressed("Y")) || Input::buttonPressed("rightshoulder")) edit({"redo"});
  if (Input::keyPressed("F5") || Input::buttonPressed("start")) edit({"play"});
  // During a drag pointer() moves the ring, so it is left alone here. After the release it goes
  // back to the handle's old place until the rebuild brings the new one.
  if (selected_ >= 0 && static_cast<std::size_t>(selected_) < handles_.size() && !dragging_) {
    selection_->setActive(true);
    selection_->transform().setPosition(handles_[static_cast<std::size_t>(selected_)].at);
  } else if (!dragging_) {
    selection_->setActive(false);
  }
}

void EditorView::pointer() {
  if (!eye || !shown_) return;
  const auto& canvas = platform::Engine::get().service<platform::Canvas>();
  for (const platform::Pointer& p : Input::pointers()) {
    if (canvas.pressedBy(p.id)) continue;  // on the palette or a list
    // The view's size is half its height in metres. At size 300 in a window 1200 high a pixel is
    // 0.5 m, so the pick radius is 8 m. The lower bound of 1 avoids dividing by a height of zero.
    const float metresPerPixel = LevelEditing::view().size * 2.0f / std::max(Input::windowSize().y, 1.0f);
    const glm::vec3 ground = eye->groundAt(p.position);
    // A press only decides what the gesture may become; the draft is changed on release.
    if (p.pressedThisFrame) {
      lastPointer_ = p.position;
      dragging_ = panning_ = false;
      if (tool_ == "select" && !LevelEditing::view().orbit) {
        // Starting from the pick radius leaves out anything farther; the strict comparison keeps
        // the earlier of two equally near handles.
        float best = kPickPixels * metresPerPixel;
        selected_ = -1;
        for (std::size_t i = 0; i < handles_.size(); ++i) {
          const float d = glm::distance(glm::vec2(handles_[i].at.x, handles_[i].at.z), glm::vec2(ground.x, ground.z));
          if (d < best) {
            best = d;
            selected_ = static_cast<int>(i);
          }
        }
        dragging_ = selected_ >= 0;
      }
      // Also set with a placing tool: moving then pans, while a release without movement places
      // the entry.
      panning_ = !dragging_;
      continue;
    }
    // Measured from the press, so a pointer brought back to within 4 pixels counts as a click
    // again.
    const bool moved = glm::distance(p.position, p.pressPosition) > kDragPixels;
    if (p.down) {
      if (panning_ && moved) eye->drag(p.position - lastPointer_);
      if (dragging_) {
        selection_->setActive(true);
        selection_->transform().setPosition(ground);
      }
      // Followed even before the movement counts as a drag, so the first pan step is one frame's
      // movement and not a jump.
      lastPointer_ = p.position;
      continue;
    }
    if (!p.releasedThisFrame) continue;
    if (dragging_ && moved && selected_ >= 0) {
      const Handle h = handles_[static_cast<std::size_t>(selected_)];
      std::vector<std::string> words{"move", h.field, std::to_string(h.index)};
      for (std::string& w : valueAt(*shown_, h.field, h.index, ground, true)) words.push_back(std::move(w));
      edit(words);
    } else if (!moved && tool_ != "select" && !LevelEditing::view().orbit) {
      // A new entry where it was clicked; bays are kept in their order along the route.
      const bool roundabout = tool_ == "roundabout";
      const std::string field = roundabout ? "route" : tool_;
      std::vector<std::string> value = valueAt(*shown_, tool_, 0, ground, false);
      std::vector<std::string> words{"add", field};
      // Goes in before the last corner, so the route keeps its end: with 4 corners it is inserted
      // at 3. A route with fewer than two has it added at the end.
      if (roundabout && shown_->source.route.size() >= 2) {
        words = {"insert", field, std::to_string(shown_->source.route.size() - 1)};
      } else if (field == "bays") {
        // With bays at 50, 120 and 300, a click at 200 passes two and is inserted at 2. One at an
        // equal distance goes before the existing bay.
        const float at = std::stof(value.front());
        std::size_t before = 0;
        while (before < shown_->source.bays.size() && shown_->source.bays[before].at < at) ++before;
        words = {"insert", field, std::to_string(before)};
      }
      for (std::string& w : value) words.push_back(std::move(w));
      edit(words);
    }
    dragging_ = panning_ = false;
  }
}

// The world is replaced only if the level could be derived; otherwise the last good one stays on
// view while handles, markers and problems follow the new text.
void EditorView::swapIn(std::shared_ptr<const Built> built) {
  shown_ = std::move(built);
  handles_ = handles(*shown_);
  // A level opened is first seen whole.
  LevelEditing::View& view = LevelEditing::view();
  if (!view.framed && shown_->designed.length() > 0.0f) {
    // The bounds start inside out, so the first point sets both.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : shown_->designed.points()) {
      low = glm::min(low, glm::vec2(p.x, p.z));
      high = glm::max(high, glm::vec2(p.x, p.z));
    }
    view.centre = (low + high) * 0.5f;
    // The height needed is the route's own, or its width over 1.78 if that is more; 0.65 of it is
    // half plus a margin. A route 800 wide and 300 deep needs 449, giving about 322.
    view.size = std::clamp(std::max(high.y - low.y, (high.x - low.x) / 1.78f) * 0.65f + 30.0f, 40.0f, 1200.0f);
    view.framed = true;
  }
  // Entries may have gone. An index still in range is kept, so a moved place stays selected.
  if (selected_ >= static_cast<int>(handles_.size())) selected_ = -1;
  if (shown_->ok) {
    // The new level is built aside, never switched on, and its meshes taken.
    SceneObject& aside = SceneObject::create("EditorBuild");
    aside.setActive(false);
    SceneObject& container = SceneObject::create("Level", &aside);
    SceneObject& bus = SceneObject::create("BusFrame", &aside);
    LevelBuilder::build(shown_->level, shown_->scenery, container,
                        {shown_->level.mode, 0, &bus.transform(), nullptr, nullptr});
    // The old world goes only after the new level has been built.
    world_->destroy();
    world_ = &SceneObject::create("EditorWorld");
    copyMeshes(aside.transform(), *world_, true);
    aside.destroy();
    const LevelTheme look = LevelTheme::of(shown_->level.theme);
    platform::RenderSettings::setAmbient(look.ambient);
    platform::RenderSettings::setFog(look.fogColour, look.fogDensity * 0.25f);  // a map reads through the haze
    platform::RenderSettings::setNight(look.night);
    auto sky = std::make_shared<platform::Material>();
    sky->name = "editor sky";
    sky->isSky = true;
    sky->skyHorizon = look.skyHorizon;
    sky->skyZenith = look.skyZenith;
    platform::RenderSettings::setSkybox(sky);
    if (sun) {
      sun->color = look.sunColour;
      sun->intensity = look.sunIntensity;
    }
  }
  showMarkers();
  showProperties();
}

void EditorView::showMarkers() {
  for (const platform::Transform* child : markers_->transform().children()) {
    if (&child->object() != selection_) child->object().destroy();
  }
  problemPlaces_.clear();
  // The view's centre is flat: its y is the ground's z. Problems without a place of their own are
  // put there.
  const glm::vec3 otherwise(LevelEditing::view().centre.x, 0.0f, LevelEditing::view().centre.y);
  // Static, so rebuilds share these meshes and materials instead of making them anew.
  static const std::shared_ptr<platform::Mesh> pillar = platform::Mesh::cylinder(5.0f, 40.0f);
  static const std::shared_ptr<platform::Material> red = flat({0.95f, 0.15f, 0.1f, 1.0f});
  // Every place that can be picked, a disc coloured by what it is.
  static const std::shared_ptr<platform::Mesh> disc = platform::Mesh::cylinder(3.5f, 0.6f);
  static const std::shared_ptr<platform::Material> routePoint = flat({1.0f, 1.0f, 1.0f, 1.0f});
  static const std::shared_ptr<platform::Material> place = flat({0.2f, 0.8f, 1.0f, 1.0f});
  for (const Handle& h : handles_) {
    SceneObject& dot = SceneObject::create("PlaceMarker", markers_);
    dot.transform().setPosition(h.at + glm::vec3(0.0f, 1.0f, 0.0f));
    auto& r = dot.add<platform::MeshRenderer>();
    r.mesh = disc;
    r.material = h.field == "route" ? routePoint : place;
    r.castShadows = false;
  }
  for (const std::string& problem : shown_->problems) {
    const glm::vec3 at = placeOf(problem, handles_, otherwise);
    // One for each problem in the same order, which goToProblem() relies on.
    problemPlaces_.push_back(at);
    SceneObject& marker = SceneObject::create("ProblemMarker", markers_);
    marker.transform().setPosition(at);
    auto& r = marker.add<platform::MeshRenderer>();
    r.mesh = pillar;
    r.material = red;
    r.castShadows = false;
  }
  // Buttons without a problem are hidden. Problems beyond the last button still get a pillar.
  for (std::size_t i = 0; i < problemButtons.size(); ++i) {
    platform::Button& b = *problemButtons[i];
    const bool used = i < shown_->problems.size();
    b.object().setActive(used);
    if (!used) continue;
    std::string line = shown_->problems[i];
    // Longer lines are cut to 37 bytes and three dots, 40 in all.
    if (line.size() > 40) line = line.substr(0, 37) + "...";
    if (platform::Text* caption = captionOf(b)) {
      caption->text = line;
      caption->fontSize = 15.0f;
      caption->bold = false;
      caption->outline = false;
    }
  }
  const std::size_t n = shown_->problems.size();
  if (message_.empty() && status) {
    status->text = n == 0 ? tr("No problems: ready to play-test and share")
                          : trn("{n} problem: select one to go there", "{n} problems: select one to go there",
                                static_cast<long>(n));
  }
  // A message outlasts one swap; the next shows the count again unless something new was said.
  message_.clear();
}

void EditorView::showProperties() {
  if (!properties) return;
  const LevelSource& s = shown_->source;
  const LevelDraft* draft = LevelEditing::draft();
  static const char* const kTimes[] = {trMark("dawn"), trMark("noon"), trMark("dusk"), trMark("night")};
  static const char* const kWeathers[] = {trMark("clear"), trMark("overcast"), trMark("fog"), trMark("rain"),
                                          trMark("sandstorm")};
  // A text that did not parse has no settings to sum up.
  if (!shown_->source.error.empty()) {
    properties->text = "";
    return;
  }
  const LevelRules::ClockReading clock = LevelRules::clockReading(LevelRules::customClock(s.clock));
  properties->text =
      fmt::format("{}  |  {}  |  {}  |  {} {}  |  {}  |  {}  |  {}  |  {}", s.name,
                  draft && draft->mode() == 1 ? tr("off-road") : tr("city"), s.district,
                  tr(kTimes[static_cast<int>(s.theme.time)]), tr(kWeathers[static_cast<int>(s.theme.weather)]),
                  tr("road {metres} m", {{"metres", fmt::format("{:g}", s.roadWidth)}}),
                  tr("seed {seed}", {{"seed", std::to_string(s.seed)}}),
                  tr("clock {clock}",
                     {{"clock", fmt::format("{:02}:{:02}", clock.mins, static_cast<int>(clock.secs))}}),
                  tr("route {metres} m", {{"metres", fmt::format("{:.0f}", shown_->designed.length())}}));
}
