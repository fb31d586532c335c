#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/LevelSource.h"
#include "platform/core/Behaviour.h"
#include "scenes/LevelBuilder.h"

namespace platform {
class Button;
class Light;
class Text;
class UiElement;
class SceneObject;
}  // namespace platform
class EditorCamera;

// The level editor's view: what you see is what you drive. After each edit
// the draft is derived, checked and its scenery made on the worker pool;
// when that is ready the level LevelBuilder builds from it is swapped in
// (its meshes only: nothing in the view plays), so a frame never waits for
// it. Each of the checker's problems stands as a red pillar where it is and
// as a line of the list. The pointer places what the chosen tool makes,
// or, with Select, picks a place to drag (along the route, for what lies
// along it) or delete.
class EditorView : public platform::Behaviour {
 public:
  // What the workers make of one state of the draft.
  struct Built {
    std::string text;
    bool ok = false;
    Level level;
    LevelSource source;
    RouteLine designed;  // the route as the file draws it, which places are measured along
    LevelBuilder::Scenery scenery;
    std::vector<std::string> problems;
  };
  // A place that can be picked: an entry of a list of the file.
  struct Handle {
    std::string field;
    std::size_t index = 0;
    glm::vec3 at{0.0f};
  };
  static std::shared_ptr<const Built> build(std::string text, int mode, glm::vec3 largestBus);
  static std::vector<Handle> handles(const Built& built);
  // Where a problem ("bays[1]: …") is: its entry's place, else its field's first.
  static glm::vec3 placeOf(const std::string& problem, const std::vector<Handle>& handles, glm::vec3 otherwise);
  // The words of an edit putting entry `index` of `field` (or a new one) at `ground`.
  static std::vector<std::string> valueAt(const Built& built, const std::string& field, std::size_t index,
                                          glm::vec3 ground, bool existing);

  EditorCamera* eye = nullptr;
  platform::Light* sun = nullptr;
  platform::Text* status = nullptr;
  platform::Text* properties = nullptr;
  std::vector<platform::Button*> problemButtons;
  platform::UiElement* proveBar = nullptr;     // how far Prove has got, under the status line
  std::vector<platform::Button*> toolButtons;  // named "Tool:FIELD"
  glm::vec3 largestBus{2.5f, 3.2f, 12.0f};

  void chooseTool(const std::string& field);
  void deleteSelected();
  // Has the autopilot play the level headless; its clock is then proposed.
  void prove();
  void goToProblem(std::size_t index);
  void say(const std::string& line);
  // Applies words of an edit ("set", "clock", "180"); shown in the status line when refused.
  void edit(const std::vector<std::string>& words);
  const Built* shown() const { return shown_.get(); }
  bool rebuilding() const { return job_.valid(); }

  void onCreate() override;
  void update() override;

 private:
  void swapIn(std::shared_ptr<const Built> built);
  void pointer();
  void showMarkers();
  void showProperties();

  std::string tool_ = "select";
  std::shared_ptr<const Built> shown_;
  std::future<std::shared_ptr<const Built>> job_;
  std::string submitted_;
  std::vector<Handle> handles_;
  std::vector<glm::vec3> problemPlaces_;
  platform::SceneObject* world_ = nullptr;
  platform::SceneObject* markers_ = nullptr;
  platform::SceneObject* selection_ = nullptr;
  int selected_ = -1;  // into handles_
  bool dragging_ = false, panning_ = false;
  glm::vec2 lastPointer_{0.0f};
  std::string message_;
};
