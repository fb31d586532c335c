#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Sprite;

// Simple pictures made in code for the HUD: shapes drawn with smooth
// (anti-aliased) edges on a transparent ground. Sizes are in pixels; a
// sprite is drawn stretched to its element, so make it about the size it
// shows at. Icons point up or read upright; turn them with UiElement::rotation.
// Headless, nothing is drawn: a sprite keeps its name and size, no pixels.
class SpriteFactory {
 public:
  static std::shared_ptr<const Sprite> roundedRect(int width, int height, float radius, glm::vec4 color);
  // A rounded rectangle with a border of another colour inside its edge.
  static std::shared_ptr<const Sprite> roundedRect(int width, int height, float radius, glm::vec4 color, float border,
                                                   glm::vec4 borderColor);
  // A rounded rectangle as a nine-slice picture (Sprite::slice), for
  // images at least slicedSize(radius) wide and high; the border, if any,
  // thinner than the radius.
  static std::shared_ptr<const Sprite> slicedRoundedRect(float radius, glm::vec4 color, float border,
                                                         glm::vec4 borderColor);
  static int slicedSize(float radius);
  static std::shared_ptr<const Sprite> circle(int diameter, glm::vec4 color);
  static std::shared_ptr<const Sprite> ring(int diameter, float thickness, glm::vec4 color);
  // A glowing band two thirds of the way out, fading both ways, over a faint disc.
  static std::shared_ptr<const Sprite> softRing(int diameter, glm::vec4 color);
  // Top colour to bottom colour.
  static std::shared_ptr<const Sprite> gradient(int width, int height, glm::vec4 top, glm::vec4 bottom);
  static std::shared_ptr<const Sprite> arrow(int size, glm::vec4 color);  // points up
  static std::shared_ptr<const Sprite> checkMark(int size, glm::vec4 color);
  static std::shared_ptr<const Sprite> cross(int size, glm::vec4 color);
  static std::shared_ptr<const Sprite> lock(int size, glm::vec4 color);
  static std::shared_ptr<const Sprite> coin(int size);  // gold, with a rim
  static std::shared_ptr<const Sprite> fuelPump(int size, glm::vec4 color);
  static std::shared_ptr<const Sprite> star(int size, glm::vec4 color);
  // A round face of `skin` with dark eyes and a mouth: `mood` 1 smiles, 0 is
  // straight, -1 frowns.
  static std::shared_ptr<const Sprite> face(int size, glm::vec4 skin, float mood);
  // A head-and-shoulders figure on a round ground, for portraits: a face of
  // `skin` with eyes and mouth under a helmet, shoulders and helmet of `figure`.
  static std::shared_ptr<const Sprite> portrait(int size, glm::vec4 ground, glm::vec4 figure, glm::vec4 skin);
  // The game's icon: a sand-coloured bus on the road, on an olive tile. The
  // window and the installed icons are both painted by it.
  static std::shared_ptr<const Sprite> appIcon(int size);
};

}  // namespace platform
