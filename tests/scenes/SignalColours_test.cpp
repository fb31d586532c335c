#include "art/SignalColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using ColourBlind = platform::PlayerOptions::ColourBlind;

namespace {
// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
const glm::mat3 kProtanopia = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,  //
                                                       0.114503f, 0.786281f, 0.099216f,   //
                                                       -0.003882f, -0.048116f, 1.051998f));
const glm::mat3 kDeuteranopia = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,  //
                                                         0.280085f, 0.672501f, 0.047413f,   //
                                                         -0.011820f, 0.042940f, 0.968881f));
const glm::mat3 kTritanopia = glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f,  //
                                                       -0.078411f, 0.930809f, 0.147602f,   //
                                                       0.004733f, 0.691367f, 0.303900f));

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIELAB (D65) of a linear RGB colour.
glm::vec3 lab(glm::vec3 rgb) {
  rgb = glm::clamp(rgb, 0.0f, 1.0f);
  const glm::mat3 toXyz = glm::transpose(glm::mat3(0.4124f, 0.3576f, 0.1805f,  //
                                                   0.2126f, 0.7152f, 0.0722f,  //
                                                   0.0193f, 0.1192f, 0.9505f));
  const glm::vec3 xyz = toXyz * rgb / glm::vec3(0.95047f, 1.0f, 1.08883f);
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(xyz.y) - 16.0f, 500.0f * (f(xyz.x) - f(xyz.y)), 200.0f * (f(xyz.y) - f(xyz.z))};
}

// How an sRGB colour looks to an eye with the deficiency `seen` (identity: full colour vision).
glm::vec3 seenAs(glm::vec3 srgb, const glm::mat3& seen) {
  return lab(seen * glm::vec3(linear(srgb.r), linear(srgb.g), linear(srgb.b)));
}

// The closest two roles of a set, as CIE76 colour difference.
float closest(const SignalColours& set, const glm::mat3& seen, std::string& pair) {
  const auto roles = set.roles();
  float nearest = 1e9f;
  for (std::size_t a = 0; a < roles.size(); ++a) {
    for (std::size_t b = a + 1; b < roles.size(); ++b) {
      const float d = glm::length(seenAs(roles[a], seen) - seenAs(roles[b], seen));
      if (d < nearest) {
        nearest = d;
        pair = std::to_string(a) + "-" + std::to_string(b);
      }
    }
  }
  return nearest;
}

// A difference of 20 in CIELAB is a plain difference of colour at a glance
// (2.3 is the least one can tell side by side).
constexpr float kDistinct = 20.0f;

TEST(SignalColours, EachSetKeepsEveryTwoColoursApartForItsEyeAndForFullColourVision) {
  struct Case {
    ColourBlind setting;
    const glm::mat3* eye;
  };
  for (const Case c : {Case{ColourBlind::Deuteranopia, &kDeuteranopia}, Case{ColourBlind::Protanopia, &kProtanopia},
                       Case{ColourBlind::Tritanopia, &kTritanopia}}) {
    SCOPED_TRACE(platform::PlayerOptions::colourBlindName(c.setting));
    std::string pair;
    EXPECT_GE(closest(SignalColours::of(c.setting), *c.eye, pair), kDistinct) << "roles " << pair;
    EXPECT_GE(closest(SignalColours::of(c.setting), glm::mat3(1.0f), pair), kDistinct) << "roles " << pair;
  }
}

// What the sets are for: the game's own colours run together for these eyes
// (coin and bay are one yellow; the gold markers and the amber gauge are
// near), and the simulation tells red from green apart only for full vision.
TEST(SignalColours, TheGamesOwnColoursAndRedAgainstGreenDoNotPass) {
  std::string pair;
  for (const glm::mat3* eye : {&kDeuteranopia, &kProtanopia, &kTritanopia}) {
    EXPECT_LT(closest(SignalColours::of(ColourBlind::Off), *eye, pair), kDistinct);
  }
  const glm::vec3 red{0.8f, 0.3f, 0.1f}, green{0.35f, 0.55f, 0.1f};
  EXPECT_GT(glm::length(seenAs(red, glm::mat3(1.0f)) - seenAs(green, glm::mat3(1.0f))), 50.0f);
  EXPECT_LT(glm::length(seenAs(red, kDeuteranopia) - seenAs(green, kDeuteranopia)), 15.0f);
  const glm::vec3 blue{0.2f, 0.4f, 0.9f}, teal{0.0f, 0.6f, 0.6f};
  EXPECT_LT(glm::length(seenAs(blue, kTritanopia) - seenAs(teal, kTritanopia)),
            glm::length(seenAs(blue, glm::mat3(1.0f)) - seenAs(teal, glm::mat3(1.0f))));
}
}  // namespace
