#pragma once
#include <glm/glm.hpp>
#include <memory>

namespace platform {

class Material;

// Scene-wide look: the sky material, ambient light, fog and time of day.
class RenderSettings {
 public:
  static std::shared_ptr<Material> skybox();
  static void setSkybox(std::shared_ptr<Material> sky);
  static glm::vec3 ambient();
  static void setAmbient(glm::vec3 colour);
  static glm::vec3 fogColor();
  static float fogDensity();
  static void setFog(glm::vec3 colour, float density);
  // Scales the scene's light before the tone map's shoulder: 1 shows
  // colours as given.
  static float exposure();
  static void setExposure(float exposure);
  // Night switches on street lamps and vehicle headlights.
  static bool night();
  static void setNight(bool night);
};

}  // namespace platform
