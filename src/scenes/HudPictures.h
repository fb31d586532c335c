#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace platform {
class Sprite;
}  // namespace platform

// The HUD's pictures, painted once a run. `prepare` paints every picture of
// the table (the HUD's, as it asks for them) side by side on the workers
// while the level loads, so building the HUD only looks them up; one the
// table lacks is painted on the spot. Rounded rectangles large enough are
// nine-slice pictures, shared by every size.
class HudPictures {
 public:
  using Picture = std::shared_ptr<const platform::Sprite>;

  // Paints what is not painted yet, and waits for it.
  static void prepare();
  // How many lookups were not in the table (painted while the HUD was built).
  static int unlisted();

  static Picture roundedRect(int width, int height, float radius, glm::vec4 color);
  static Picture roundedRect(int width, int height, float radius, glm::vec4 color, float border, glm::vec4 borderColor);
  static Picture circle(int diameter, glm::vec4 color);
  static Picture ring(int diameter, float thickness, glm::vec4 color);
  static Picture arrow(int size, glm::vec4 color);
  static Picture checkMark(int size, glm::vec4 color);
  static Picture fuelPump(int size, glm::vec4 color);
  static Picture star(int size, glm::vec4 color);
  static Picture coin(int size);
  static Picture portrait(int size, glm::vec4 ground, glm::vec4 figure);
};
