/*
 * Creates scene objects, puts UI elements on them and gives them position, colours and captions
 * from one shared style. Elements made with an anchor go through place, where right-to-left
 * mirroring changes anchor and offset; group, layer and button captions stretch over their parent
 * instead. The style's recolouring applies in rect, box and text, while picture and layer take
 * their colours as given.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/ui/Catalogue.h"
#include "platform/ui/SpriteCache.h"

namespace platform {

SceneObject& UiBuilder::object(const std::string& name, SceneObject* parent) { return scene_.create(name, parent); }

SceneObject& UiBuilder::group(const std::string& name, SceneObject* parent) {
  SceneObject& g = object(name, parent);
  g.add<UiElement>().stretch();
  return g;
}

Image& UiBuilder::layer(const std::string& name, SceneObject* parent, glm::vec4 colour) {
  auto& i = object(name, parent).add<Image>();
  i.stretch();
  i.color = colour;
  i.blocksPointer = true;
  return i;
}

// Saves the flag before overwriting it, so nested scopes each restore the state they found.
// Elements made earlier keep their placement.
UiBuilder::RightToLeft::RightToLeft(UiBuilder& ui) : ui_(ui), was_(ui.mirrored_) {
  ui.mirrored_ = Catalogue::current().language().rightToLeft;
}

void UiBuilder::place(UiElement& e, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) const {
  // Mirroring comes before the pivot is set, so the pivot flips too: anchor (1, 0) with offset
  // (-20, 90) becomes (0, 0) with (20, 90), still 20 px inside the edge.
  if (mirrored_) {
    anchor.x = 1.0f - anchor.x;
    offset.x = -offset.x;
  }
  e.setAnchor(anchor);
  e.pivot = anchor;
  e.offset = offset;
  e.size = size;
}

Image& UiBuilder::rect(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                       glm::vec4 colour) {
  Image& i = element<Image>(name, parent, anchor, offset, size);
  i.color = style_.boxColour ? style_.boxColour(colour) : colour;
  i.cornerRadius = style_.rectCorner;
  return i;
}

Image& UiBuilder::picture(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset,
                          glm::vec2 size, std::shared_ptr<const Sprite> sprite, glm::vec4 tint) {
  Image& i = element<Image>(name, parent, anchor, offset, size);
  i.sprite = std::move(sprite);
  i.color = tint;
  return i;
}

Image& UiBuilder::box(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                      glm::vec4 colour, bool framed) {
  const auto w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // The colour is painted into the sprite, so it is recoloured first, and picture then keeps its
  // white tint. Fractions of the size are dropped for the sprite only, not for the element.
  if (style_.boxColour) colour = style_.boxColour(colour);
  return picture(name, parent, anchor, offset, size,
                 framed ? SpriteCache::roundedRect(w, h, style_.framedBoxCorner, colour, style_.frameWidth,
                                                   style_.frameColour)
                        : SpriteCache::roundedRect(w, h, style_.boxCorner, colour));
}

Text& UiBuilder::text(const std::string& name, SceneObject* parent, const std::string& content, glm::vec2 anchor,
                      glm::vec2 offset, glm::vec2 size, float fontSize, glm::vec4 colour, bool bold) {
  Text& t = element<Text>(name, parent, anchor, offset, size);
  t.text = content;
  t.fontSize = fontSize;
  t.color = style_.textColour ? style_.textColour(colour) : colour;
  t.bold = bold;
  t.mirrored = mirrored_;
  return t;
}

Text& UiBuilder::line(const std::string& name, SceneObject* parent, const std::string& content, glm::vec2 anchor,
                      glm::vec2 offset, float width, float fontSize) {
  return text(name, parent, content, anchor, offset, {width, fontSize * 1.5f}, fontSize);
}

// Needs the button's size already set, since both the painted sprite and the caption's font size
// are worked out from it.
void UiBuilder::dress(Button& b, const std::string& caption, glm::vec4 colour) {
  if (style_.buttonBorder > 0.0f) {
    b.sprite = SpriteCache::roundedRect(static_cast<int>(b.size.x), static_cast<int>(b.size.y), style_.buttonCorner,
                                        colour, style_.buttonBorder, glm::vec4(glm::vec3(colour) * 0.6f, 1.0f));
  } else {
    b.color = colour;
    b.cornerRadius = style_.buttonCorner;
  }
  if (caption.empty()) return;
  auto& t = object(style_.captionName, &b.object()).add<Text>();
  t.stretch();
  // Stretching left the size at zero and size adds to the parent's, so an inset of 8 gives -16: 8
  // px less on each side about the centred pivot.
  t.size -= glm::vec2(2.0f * style_.captionInset);
  t.text = caption;
  t.fontSize = style_.captionFontSize(b.size, caption);
  t.bold = true;
  t.color = style_.captionColour;
  t.outline = style_.captionOutline;
}

}  // namespace platform
