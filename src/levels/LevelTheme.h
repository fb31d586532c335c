#pragma once
#include <glm/glm.hpp>

#include "levels/Level.h"

// The sky, light and air of a level's theme (a time of day and a weather),
// as the gameplay scene sets them up.
struct LevelTheme {
  glm::vec3 skyHorizon{0.8f};
  glm::vec3 skyZenith{0.3f, 0.5f, 0.8f};
  glm::vec3 ambient{0.4f};
  glm::vec3 fogColour{0.8f};
  float fogDensity = 0.003f;
  glm::vec3 sunColour{1.0f, 0.97f, 0.9f};
  float sunIntensity = 1.1f;
  float sunPitch = -50.0f;  // degrees below the horizon the light points
  bool night = false;       // street lamps and headlights on
  enum class Precipitation { None, Rain, Sand };
  Precipitation precipitation = Precipitation::None;

  static LevelTheme of(Level::Theme theme);
};
