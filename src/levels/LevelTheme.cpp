/*
 * Turns a level's time of day and weather into the sky, light and fog values of a LevelTheme. The
 * time of day first picks a complete base look; the weather then blends sky and fog towards its
 * own colour, sets the fog density and weakens the sun. The order matters, since the weather step
 * reads and mixes what the time step stored.
 */
#include "levels/LevelTheme.h"

LevelTheme LevelTheme::of(Level::Theme theme) {
  LevelTheme t;
  switch (theme.time) {
    case Level::Time::Dawn:
      // The values follow the field order of LevelTheme, so a field inserted or moved among them
      // shifts the rest; precipitation is left off the list and stays None.
      t = {{0.98f, 0.78f, 0.62f},
           {0.42f, 0.52f, 0.78f},
           {0.42f, 0.38f, 0.40f},
           {0.92f, 0.78f, 0.68f},
           0.0030f,
           {1.0f, 0.78f, 0.55f},
           0.9f,
           -14.0f,
           false};
      break;
    case Level::Time::Noon:
      t = {{0.80f, 0.86f, 0.92f},
           {0.28f, 0.48f, 0.80f},
           {0.42f, 0.44f, 0.48f},
           {0.80f, 0.86f, 0.92f},
           0.0026f,
           {1.0f, 0.97f, 0.9f},
           1.1f,
           -60.0f,
           false};
      break;
    case Level::Time::Dusk:
      t = {{0.95f, 0.55f, 0.35f},
           {0.30f, 0.25f, 0.50f},
           {0.38f, 0.32f, 0.36f},
           {0.80f, 0.52f, 0.42f},
           0.0032f,
           {1.0f, 0.62f, 0.38f},
           0.8f,
           -10.0f,
           false};
      break;
    case Level::Time::Night:
      t = {{0.10f, 0.13f, 0.22f},
           {0.02f, 0.03f, 0.08f},
           {0.16f, 0.18f, 0.26f},
           {0.08f, 0.10f, 0.16f},
           0.0040f,
           {0.55f, 0.62f, 0.85f},
           0.35f,
           -40.0f,
           true};
      break;
  }
  // Weather dims the sun and thickens the air towards its own colour.
  const auto veil = [&t](glm::vec3 colour, float amount, float density, float sun) {
    t.skyHorizon = glm::mix(t.skyHorizon, colour, amount);
    t.skyZenith = glm::mix(t.skyZenith, colour * 0.8f, amount);
    t.fogColour = glm::mix(t.fogColour, colour, amount);
    t.fogDensity = density;
    // The sun is scaled while the density is replaced: noon in fog gives 1.1 * 0.5 = 0.55, with
    // density 0.0120 whatever the time of day.
    t.sunIntensity *= sun;
  };
  const float dark = t.night ? 0.25f : 1.0f;  // at night the veil is the night's own
  switch (theme.weather) {
    case Level::Weather::Clear: break;
    case Level::Weather::Overcast: veil(glm::vec3(0.62f, 0.64f, 0.66f) * dark, 0.7f, 0.0040f, 0.55f); break;
    case Level::Weather::Fog: veil(glm::vec3(0.78f, 0.80f, 0.80f) * dark, 0.85f, 0.0120f, 0.5f); break;
    case Level::Weather::Rain:
      veil(glm::vec3(0.45f, 0.48f, 0.52f) * dark, 0.75f, 0.0065f, 0.45f);
      t.precipitation = Precipitation::Rain;
      break;
    case Level::Weather::SandStorm:
      veil(glm::vec3(0.82f, 0.64f, 0.40f) * dark, 0.85f, 0.0110f, 0.6f);
      t.precipitation = Precipitation::Sand;
      break;
  }
  return t;
}
