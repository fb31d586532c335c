/*
 * Holds the scene-wide look in one shared set of values that the getters read and the setters
 * overwrite, so a setting lasts until it is set again. Nothing is pushed to GL here: the renderer
 * asks for the values as it draws.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

namespace platform {
namespace {
struct Settings {
  std::shared_ptr<Material> sky;
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};
  glm::vec3 fogColor{0.75f, 0.85f, 0.95f};
  float fogDensity = 0.0f;
  float exposure = 1.0f;
  bool night = false;
};
Settings& settings() {
  static Settings current;
  return current;
}
}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() { return settings().sky; }
void RenderSettings::setSkybox(std::shared_ptr<Material> sky) { settings().sky = std::move(sky); }
glm::vec3 RenderSettings::ambient() { return settings().ambient; }
void RenderSettings::setAmbient(glm::vec3 colour) { settings().ambient = colour; }
glm::vec3 RenderSettings::fogColor() { return settings().fogColor; }
float RenderSettings::fogDensity() { return settings().fogDensity; }
// The colour counts even at density 0: the renderer also clears the background to it, and uses it
// as sky colour when no skybox is set.
void RenderSettings::setFog(glm::vec3 colour, float density) {
  settings().fogColor = colour;
  settings().fogDensity = density;
}

float RenderSettings::exposure() { return settings().exposure; }
void RenderSettings::setExposure(float exposure) { settings().exposure = exposure; }

bool RenderSettings::night() { return settings().night; }
void RenderSettings::setNight(bool night) { settings().night = night; }

}  // namespace platform
