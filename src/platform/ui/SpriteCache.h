#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Sprite;

// SpriteFactory's pictures, painted once per run and shared by every later
// build that asks for the same one (a rebuilt HUD asks again on each load).
// A picture is handed out at once and painted on a worker; finishPainting()
// waits for all of them, which a builder calls before its first frame draws.
class SpriteCache {
 public:
  using Picture = std::shared_ptr<const Sprite>;

  // Nine-slice pictures (SpriteFactory::slicedRoundedRect) for the sizes they fit.
  static Picture roundedRect(int width, int height, float radius, glm::vec4 colour);
  static Picture roundedRect(int width, int height, float radius, glm::vec4 colour, float border,
                             glm::vec4 borderColour);
  static Picture slicedRoundedRect(float radius, glm::vec4 colour, float border, glm::vec4 borderColour);
  static Picture circle(int diameter, glm::vec4 colour);
  static Picture ring(int diameter, float thickness, glm::vec4 colour);
  static Picture arrow(int size, glm::vec4 colour);
  static Picture checkMark(int size, glm::vec4 colour);
  static Picture fuelPump(int size, glm::vec4 colour);
  static Picture star(int size, glm::vec4 colour);
  static Picture coin(int size);
  static Picture portrait(int size, glm::vec4 ground, glm::vec4 figure, glm::vec4 skin);
  static Picture face(int size, glm::vec4 skin, float mood);

  static void finishPainting();
  // How many pictures have been painted (or are being painted) this run.
  static int painted();
};

}  // namespace platform
