#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiStyle.h"

namespace platform {

class Sprite;

// Points of a parent's rectangle that elements are anchored at.
struct Anchor {
  static constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
  static constexpr glm::vec2 kTop{0.5f, 0.0f};
  static constexpr glm::vec2 kTopRight{1.0f, 0.0f};
  static constexpr glm::vec2 kLeft{0.0f, 0.5f};
  static constexpr glm::vec2 kCentre{0.5f, 0.5f};
  static constexpr glm::vec2 kRight{1.0f, 0.5f};
  static constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};
  static constexpr glm::vec2 kBottom{0.5f, 1.0f};
  static constexpr glm::vec2 kBottomRight{1.0f, 1.0f};
};

// Makes the elements of a screen in the scene being built, in one style.
// Every element is placed the same way: `anchor` is a point of the parent's
// rectangle and also the element's own pivot, `offset` moves it from there
// (reference pixels, y down), `size` is its size. So an element anchored at
// kTopRight with offset (-20, 90) keeps 20 px from the right edge and 90 px
// from the top; one at kCentre is placed by its centre.
class UiBuilder {
 public:
  explicit UiBuilder(Scene& scene, UiStyle style = {}) : scene_(scene), style_(std::move(style)) {}

  // While one lives, what the builder makes is laid out as a screen of a
  // language written right to left, when the language in force is one:
  // mirrored across its parent (anchors and offsets), left- and
  // right-aligned text swapped. For menus and dialogs; the HUD keeps its
  // corners.
  class RightToLeft {
   public:
    explicit RightToLeft(UiBuilder& ui);
    ~RightToLeft() { ui_.mirrored_ = was_; }
    RightToLeft(const RightToLeft&) = delete;
    RightToLeft& operator=(const RightToLeft&) = delete;

   private:
    UiBuilder& ui_;
    bool was_;
  };

  const UiStyle& style() const { return style_; }

  // A plain object, for grouping without a rectangle of its own: its
  // children are placed in the nearest ancestor element.
  SceneObject& object(const std::string& name, SceneObject* parent);
  // A group that covers its parent.
  SceneObject& group(const std::string& name, SceneObject* parent);
  // A full-screen layer of a colour; it takes the presses that miss what is on it.
  Image& layer(const std::string& name, SceneObject* parent, glm::vec4 colour);

  // Any element (a joystick, a wheel), placed.
  template <class T = UiElement>
  T& element(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    T& e = object(name, parent).add<T>();
    place(e, anchor, offset, size);
    return e;
  }

  // A plain colour rectangle, its corners as the style says.
  Image& rect(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
              glm::vec4 colour);
  // A picture, tinted.
  Image& picture(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 std::shared_ptr<const Sprite> sprite, glm::vec4 tint = glm::vec4(1.0f));
  // A painted rounded panel; a framed one has the style's frame.
  Image& box(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             glm::vec4 colour, bool framed = false);

  Text& text(const std::string& name, SceneObject* parent, const std::string& content, glm::vec2 anchor,
             glm::vec2 offset, glm::vec2 size, float fontSize, glm::vec4 colour = glm::vec4(1.0f), bool bold = false);
  // One line of text, its box a line and a half of the font high.
  Text& line(const std::string& name, SceneObject* parent, const std::string& content, glm::vec2 anchor,
             glm::vec2 offset, float width, float fontSize);

  // A button of the colour with a caption (none when empty), clicked by
  // `onClick` when given. B is Button or a kind of it (a pedal). Keyboard
  // and gamepad reach it inside a FocusPanel.
  template <class B = Button>
  B& button(const std::string& name, SceneObject* parent, const std::string& caption, glm::vec2 anchor,
            glm::vec2 offset, glm::vec2 size, glm::vec4 colour, std::function<void()> onClick = nullptr) {
    B& b = element<B>(name, parent, anchor, offset, size);
    dress(b, caption, colour);
    if (onClick) b.onClick.push_back(std::move(onClick));
    return b;
  }

 private:
  void place(UiElement& e, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) const;
  // The style's look and caption on a placed button.
  void dress(Button& b, const std::string& caption, glm::vec4 colour);

  Scene& scene_;
  UiStyle style_;
  bool mirrored_ = false;
};

}  // namespace platform
