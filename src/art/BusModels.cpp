#include "art/BusModels.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "art/BodyRoll.h"
#include "art/BusLamps.h"
#include "art/ModelParts.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PointLight.h"

using platform::Mesh;
using platform::SceneObject;
using platform::VehicleGeometry;

namespace {
constexpr glm::vec3 kGlass{0.55f, 0.68f, 0.78f};
constexpr glm::vec3 kRubber{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kRim{0.62f, 0.64f, 0.60f};
constexpr glm::vec3 kChrome{0.70f, 0.72f, 0.74f};
constexpr glm::vec3 kSeat{0.35f, 0.20f, 0.14f};
constexpr glm::vec3 kWhite{0.93f, 0.92f, 0.86f};
constexpr glm::vec3 kDimHead{0.75f, 0.74f, 0.66f};
constexpr glm::vec3 kDimRed{0.40f, 0.06f, 0.05f};
constexpr glm::vec3 kDimAmber{0.50f, 0.32f, 0.06f};
constexpr glm::vec3 kDimWhite{0.55f, 0.55f, 0.52f};
constexpr float kWidth = BusModels::kWidth;
constexpr float kFloorHeight = BusModels::kFloorHeight;

void box(Mesh& m, glm::vec3 centre, glm::vec3 size, glm::vec3 colour, glm::quat r = glm::quat(1, 0, 0, 0)) {
  ModelParts::addBox(m, centre, size, colour, r);
}

void cylinderX(Mesh& m, glm::vec3 centre, float radius, float width, glm::vec3 colour, int segments) {
  const glm::mat4 at =
      glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  m.append(*Mesh::cylinder(radius, width, segments), at, colour);
}

// A flat decal frame: u to the viewer's right, v up, n out of the surface.
glm::mat4 decalFrame(glm::vec3 origin, glm::vec3 u, glm::vec3 n) {
  glm::mat4 f(1.0f);
  f[0] = glm::vec4(u, 0.0f);
  f[1] = glm::vec4(glm::cross(n, u), 0.0f);
  f[2] = glm::vec4(n, 0.0f);
  f[3] = glm::vec4(origin, 1.0f);
  return f;
}

// A five-pointed star of radius r, lying in the decal plane.
void addStar(Mesh& into, const glm::mat4& frame, float r, glm::vec3 colour) {
  Mesh star;
  star.vertices.push_back({{0, 0, 0.01f}, {0, 0, 1}, {0.5f, 0.5f}, colour});
  for (int i = 0; i <= 10; ++i) {
    const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
    const float radius = i % 2 == 0 ? r : r * 0.382f;
    star.vertices.push_back({{std::cos(a) * radius, std::sin(a) * radius, 0.01f}, {0, 0, 1}, {0, 0}, colour});
  }
  for (unsigned i = 1; i <= 10; ++i) {
    star.indices.insert(star.indices.end(), {0u, i, i + 1});
  }
  into.append(star, frame);
}

// The star on a dark roundel, as on the army's vehicles.
void addRoundel(Mesh& into, const glm::mat4& frame, float r, glm::vec3 ground) {
  Mesh disc;
  const glm::mat4 flat = glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  disc.append(*Mesh::cylinder(r, 0.01f, 20), flat, ground);
  into.append(disc, frame);
  addStar(into, frame, r * 0.85f, kWhite);
}

// A number in seven-segment strokes, h tall, centred on the frame's origin.
void addNumber(Mesh& into, const glm::mat4& frame, int number, float h, glm::vec3 colour) {
  static const char* const kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                            "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  const std::string digits = std::to_string(number);
  const float w = h * 0.55f, t = h * 0.14f, gap = h * 0.25f;
  const float total = static_cast<float>(digits.size()) * w + static_cast<float>(digits.size() - 1) * gap;
  Mesh strokes;
  for (std::size_t d = 0; d < digits.size(); ++d) {
    const float x0 = -total * 0.5f + static_cast<float>(d) * (w + gap);
    for (const char* s = kSegments[digits[d] - '0']; *s; ++s) {
      const float hx = x0 + w * 0.5f;
      switch (*s) {
        case 'a': box(strokes, {hx, h * 0.5f, 0}, {w, t, 0.01f}, colour); break;
        case 'g': box(strokes, {hx, 0, 0}, {w, t, 0.01f}, colour); break;
        case 'd': box(strokes, {hx, -h * 0.5f, 0}, {w, t, 0.01f}, colour); break;
        case 'b': box(strokes, {x0 + w, h * 0.25f, 0}, {t, h * 0.5f, 0.01f}, colour); break;
        case 'c': box(strokes, {x0 + w, -h * 0.25f, 0}, {t, h * 0.5f, 0.01f}, colour); break;
        case 'f': box(strokes, {x0, h * 0.25f, 0}, {t, h * 0.5f, 0.01f}, colour); break;
        case 'e': box(strokes, {x0, -h * 0.25f, 0}, {t, h * 0.5f, 0.01f}, colour); break;
        default: break;
      }
    }
  }
  into.append(strokes, frame);
}

// How a family differs; everything else is the shared shell.
struct Style {
  float roof = 3.15f;          // top of the roof panel (the body box reaches 3.2)
  float windowBottom = 1.65f;  // glass band on the sides
  float windowTop = 2.5f;
  float pillarEvery = 1.6f;  // m between window pillars
  float screenRake = 0.0f;   // windscreen lean, radians
  glm::vec3 stripe{0.92f, 0.90f, 0.82f};
  glm::vec3 roundel{0.18f, 0.22f, 0.14f};
  int unit = 14;  // painted on the sides, back and front
};

Style styleOf(const std::string& model) {
  Style s;
  if (model == "shuttle") {
    s.roof = 2.9f;
    s.windowTop = 2.35f;
  } else if (model == "troopCarrier") {
    s.windowBottom = 1.8f;
    s.windowTop = 2.45f;
    s.pillarEvery = 1.1f;
    s.stripe = {0.30f, 0.27f, 0.18f};
    s.unit = 23;
  } else if (model == "desertRunner") {
    s.roof = 3.05f;
    s.windowBottom = 1.75f;
    s.windowTop = 2.45f;
    s.pillarEvery = 1.4f;
    s.stripe = {0.55f, 0.38f, 0.20f};
    s.roundel = {0.42f, 0.33f, 0.20f};
    s.unit = 37;
  } else if (model == "convoyCoach") {
    s.roof = 3.2f;
    s.windowBottom = 1.55f;
    s.windowTop = 2.75f;
    s.pillarEvery = 2.1f;
    s.screenRake = 0.18f;
    s.stripe = {0.80f, 0.70f, 0.25f};
    s.unit = 52;
  } else if (model == "commander") {
    s.roof = 3.1f;
    s.windowBottom = 1.6f;
    s.windowTop = 2.55f;
    s.pillarEvery = 1.9f;
    s.screenRake = 0.12f;
    s.stripe = {0.85f, 0.68f, 0.20f};
    s.roundel = {0.10f, 0.12f, 0.16f};
    s.unit = 1;
  }
  return s;
}

// A side wall from z0 to z1 at side x: paint below and above the glass band,
// pillars through it. The glass goes to its own see-through mesh.
void sideWall(Mesh& body, Mesh& glass, const Style& s, float x, float z0, float z1, glm::vec3 colour) {
  const float length = z1 - z0, mid = (z0 + z1) * 0.5f;
  constexpr float t = 0.08f;
  const float lowTop = s.windowBottom, highBottom = s.windowTop, roof = s.roof;
  box(body, {x, (kFloorHeight + lowTop) * 0.5f, mid}, {t, lowTop - kFloorHeight, length}, colour);
  box(body, {x, (highBottom + roof) * 0.5f, mid}, {t, roof - highBottom, length}, colour);
  box(glass, {x, (lowTop + highBottom) * 0.5f, mid}, {t * 0.5f, highBottom - lowTop, length}, kGlass);
  const int pillars = std::max(1, static_cast<int>(length / s.pillarEvery));
  for (int i = 0; i <= pillars; ++i) {
    const float z = z0 + length * static_cast<float>(i) / static_cast<float>(pillars);
    box(body, {x, (lowTop + highBottom) * 0.5f, std::clamp(z, z0 + 0.06f, z1 - 0.06f)},
        {t * 1.3f, highBottom - lowTop, 0.12f}, colour * 0.85f);
  }
}

// What every family shares: floor, roof, walls with the door opening,
// windscreen, rear, bumpers, unlit lamp lenses, mirrors, cabin and seats.
void shell(Mesh& m, Mesh& glass, const VehicleGeometry& g, const Style& s, glm::vec3 colour) {
  const float roof = s.roof;
  const float hw = kWidth * 0.5f, nose = g.front(), tail = g.rear(), length = tail - nose;
  const float mid = (nose + tail) * 0.5f;
  const glm::vec3 dark = colour * 0.55f;
  box(m, {0.0f, 0.52f, mid}, {kWidth, 0.16f, length}, dark);
  box(m, {0.0f, roof - 0.08f, mid}, {kWidth + 0.04f, 0.16f, length + 0.04f}, colour * 1.08f);

  const float doorFront = BusModels::kDoorCentre.z - 0.65f, doorBack = BusModels::kDoorCentre.z + 0.65f;
  sideWall(m, glass, s, -hw, nose, tail, colour);
  sideWall(m, glass, s, hw, nose, doorFront, colour);
  sideWall(m, glass, s, hw, doorBack, tail, colour);
  box(m, {hw, (2.7f + roof) * 0.5f, BusModels::kDoorCentre.z}, {0.08f, roof - 2.7f, doorBack - doorFront}, colour);

  // Front: the panel under the windscreen, the screen (raked on the long
  // buses), the destination board and the bumper.
  box(m, {0.0f, 0.95f, nose}, {kWidth, 1.1f, 0.1f}, colour);
  box(m, {0.0f, 1.5f, nose + 0.02f}, {kWidth, 0.2f, 0.12f}, colour * 0.9f);
  const glm::quat rake = glm::angleAxis(s.screenRake, glm::vec3(1, 0, 0));
  const float screenTop = roof - 0.4f;
  box(glass, {0.0f, (1.6f + screenTop) * 0.5f, nose + 0.02f + std::sin(s.screenRake) * 0.55f},
      {kWidth - 0.12f, screenTop - 1.6f, 0.06f}, kGlass, rake);
  box(m, {0.0f, (screenTop + roof) * 0.5f, nose}, {kWidth, roof - screenTop, 0.1f}, colour);
  box(m, {0.0f, roof - 0.2f, nose - 0.06f}, {1.5f, 0.22f, 0.04f}, {0.95f, 0.6f, 0.1f});
  box(m, {0.0f, 0.55f, nose - 0.12f}, {kWidth + 0.05f, 0.28f, 0.18f}, kRubber);
  box(m, {0.0f, 0.95f, nose - 0.06f}, {1.0f, 0.35f, 0.04f}, kChrome);
  for (const float side : {-1.0f, 1.0f}) {
    box(m, {side * (hw - 0.32f), 1.0f, nose - 0.07f}, {0.38f, 0.24f, 0.05f}, kDimHead);
    box(m, {side * (hw - 0.08f), 1.0f, nose - 0.07f}, {0.1f, 0.24f, 0.05f}, kDimAmber);
    box(m, {side * (hw - 0.25f), 1.05f, tail + 0.07f}, {0.3f, 0.32f, 0.05f}, kDimRed);
    box(m, {side * (hw - 0.25f), 0.8f, tail + 0.07f}, {0.3f, 0.12f, 0.05f}, kDimWhite);
    box(m, {side * (hw - 0.06f), 1.05f, tail + 0.07f}, {0.1f, 0.32f, 0.05f}, kDimAmber);
    // Mirrors on arms ahead of the screen.
    box(m, {side * (hw + 0.12f), 2.1f, nose + 0.25f}, {0.22f, 0.04f, 0.04f}, kRubber);
    box(m, {side * (hw + 0.24f), 2.2f, nose + 0.2f}, {0.06f, 0.38f, 0.2f}, kRubber);
  }
  // Rear: wall, window, bumper.
  box(m, {0.0f, 1.35f, tail}, {kWidth, 1.6f, 0.1f}, colour);
  const float rearTop = roof - 0.4f;
  box(glass, {0.0f, (2.15f + rearTop) * 0.5f, tail + 0.01f}, {kWidth - 0.5f, rearTop - 2.15f, 0.06f}, kGlass);
  for (const float side : {-1.0f, 1.0f}) {
    box(m, {side * (hw - 0.125f), (2.15f + rearTop) * 0.5f, tail}, {0.25f, rearTop - 2.15f, 0.1f}, colour);
  }
  box(m, {0.0f, (rearTop + roof) * 0.5f, tail}, {kWidth, roof - rearTop, 0.1f}, colour);
  box(m, {0.0f, 0.55f, tail + 0.12f}, {kWidth + 0.05f, 0.28f, 0.18f}, kRubber);
  // The stripe along both sides (broken by the door on the right).
  box(m, {-hw - 0.045f, 1.35f, mid}, {0.02f, 0.14f, length - 0.2f}, s.stripe);
  box(m, {hw + 0.045f, 1.35f, (doorBack + tail) * 0.5f}, {0.02f, 0.14f, tail - doorBack - 0.1f}, s.stripe);
  // Wheel arches over each axle.
  for (const float z : g.axles) {
    for (const float side : {-1.0f, 1.0f}) {
      box(m, {side * (hw + 0.03f), g.wheelRadius * 2.0f + 0.12f, z}, {0.06f, 0.1f, g.wheelRadius * 2.8f}, kRubber);
    }
  }
  // Cabin: dashboard, steering wheel, driver's seat, rows of seats to the back.
  box(m, {0.0f, 1.15f, nose + 0.35f}, {kWidth - 0.2f, 0.5f, 0.5f}, glm::vec3(0.15f));
  m.append(*Mesh::cylinder(0.22f, 0.05f, 12),
           glm::translate(glm::mat4(1.0f), glm::vec3(BusModels::kDriverSeat.x, 1.55f, nose + 0.8f)) *
               glm::mat4_cast(glm::angleAxis(glm::radians(60.0f), platform::kRight)),
           kRubber);
  const auto seat = [&m](glm::vec3 at) {
    box(m, at + glm::vec3(0.0f, 0.45f, 0.0f), {0.5f, 0.1f, 0.45f}, kSeat);
    box(m, at + glm::vec3(0.0f, 0.8f, 0.22f), {0.5f, 0.65f, 0.08f}, kSeat);
    box(m, at + glm::vec3(0.0f, 0.22f, 0.0f), {0.08f, 0.45f, 0.08f}, kChrome);
  };
  seat({BusModels::kDriverSeat.x, kFloorHeight, BusModels::kDriverSeat.z + 0.15f});
  for (float z = BusModels::kSeats[0].z; z < tail - 0.9f; z += 1.15f) {
    for (const float x : {-0.85f, -0.4f, 0.4f, 0.85f}) seat({x, kFloorHeight, z});
  }
}

// The family's own silhouette and kit on top of the shell.
void familyParts(Mesh& m, Mesh& glass, const std::string& model, const VehicleGeometry& g, const Style& s,
                 glm::vec3 colour) {
  const float roof = s.roof;
  const float hw = kWidth * 0.5f, nose = g.front(), tail = g.rear(), mid = (nose + tail) * 0.5f;
  const glm::vec3 dark = colour * 0.6f;
  if (model == "shuttle") {
    // Rounded roof edges and a roof hatch; a short, friendly box.
    for (const float side : {-1.0f, 1.0f}) {
      box(m, {side * (hw - 0.12f), roof + 0.02f, mid}, {0.3f, 0.12f, tail - nose - 0.1f}, colour * 1.12f,
          glm::angleAxis(side * -0.5f, glm::vec3(0, 0, 1)));
    }
    box(m, {0.0f, roof + 0.06f, mid + 0.8f}, {0.9f, 0.1f, 0.9f}, glm::vec3(0.4f));
  } else if (model == "troopCarrier") {
    // Canvas-covered roof load, grille bars over the windows, jerry cans at the back.
    box(m, {0.0f, roof + 0.12f, mid + 0.5f}, {kWidth - 0.3f, 0.24f, tail - nose - 3.0f}, {0.42f, 0.40f, 0.28f});
    for (float z = nose + 1.8f; z < tail - 0.3f; z += 0.7f) {
      for (const float side : {-1.0f, 1.0f}) {
        if (side > 0.0f && std::abs(z - BusModels::kDoorCentre.z) < 0.7f) continue;
        box(m, {side * (hw + 0.07f), 2.1f, z}, {0.03f, 0.7f, 0.05f}, dark);
      }
    }
    for (const float x : {-0.6f, 0.6f}) box(m, {x, 0.95f, tail + 0.2f}, {0.45f, 0.6f, 0.22f}, {0.25f, 0.30f, 0.18f});
    box(m, {0.0f, 0.7f, nose - 0.3f}, {kWidth * 0.8f, 0.5f, 0.2f}, kRubber);  // push bar
  } else if (model == "desertRunner") {
    // Snorkel, roof rack with sand ladders, spare wheel and a bull bar.
    box(m, {hw + 0.1f, 2.3f, nose + 0.6f}, {0.14f, 1.7f, 0.14f}, kRubber);
    box(m, {hw + 0.1f, 3.2f, nose + 0.5f}, {0.18f, 0.16f, 0.35f}, kRubber);
    for (const float side : {-1.0f, 1.0f}) {
      box(m, {side * (hw - 0.2f), roof + 0.2f, mid}, {0.06f, 0.06f, tail - nose - 1.5f}, kRubber);
      box(m, {side * 0.45f, roof + 0.24f, mid - 0.5f}, {0.3f, 0.05f, 2.6f}, {0.85f, 0.45f, 0.1f});
    }
    for (float z = nose + 1.0f; z < tail - 0.5f; z += 1.3f) {
      box(m, {0.0f, roof + 0.2f, z}, {kWidth - 0.4f, 0.06f, 0.06f}, kRubber);
    }
    cylinderX(m, {0.0f, 1.9f, tail + 0.2f}, g.wheelRadius, 0.3f, kRubber, 14);
    box(m, {0.0f, 1.9f, tail + 0.36f}, {0.3f, 0.3f, 0.04f}, kRim);
    for (const float x : {-0.9f, -0.3f, 0.3f, 0.9f}) box(m, {x, 0.95f, nose - 0.32f}, {0.08f, 0.9f, 0.08f}, kRubber);
    box(m, {0.0f, 1.35f, nose - 0.32f}, {kWidth, 0.08f, 0.08f}, kRubber);
  } else if (model == "convoyCoach") {
    // Luggage bays low on the sides, air conditioning on the roof, a spoiler.
    for (const float side : {-1.0f, 1.0f}) {
      for (float z = BusModels::kDoorCentre.z + 2.0f; z < tail - 2.0f; z += 1.8f) {
        box(m, {side * (hw + 0.045f), 0.95f, z}, {0.02f, 0.55f, 1.5f}, colour * 0.8f);
      }
    }
    box(m, {0.0f, roof + 0.18f, mid + 1.0f}, {1.6f, 0.3f, 2.8f}, glm::vec3(0.6f));
    box(m, {0.0f, roof + 0.1f, tail - 0.3f}, {kWidth, 0.12f, 0.5f}, colour * 0.8f);
    box(glass, {0.0f, roof + 0.01f, mid}, {kWidth - 0.8f, 0.04f, 2.0f}, kGlass);  // skylight
  } else if (model == "commander") {
    // Antennas, a light bar, pennants on the wings and chrome trim.
    for (const float side : {-1.0f, 1.0f}) {
      box(m, {side * 0.9f, roof + 0.9f, tail - 1.0f}, {0.03f, 1.8f, 0.03f}, kRubber);
      box(m, {side * (hw - 0.15f), 1.75f, nose - 0.05f}, {0.02f, 0.5f, 0.02f}, kChrome);
      box(m, {side * (hw - 0.15f) + side * 0.14f, 1.9f, nose - 0.05f}, {0.26f, 0.16f, 0.01f},
          side < 0 ? glm::vec3(0.8f, 0.1f, 0.1f) : glm::vec3(0.95f, 0.8f, 0.2f));
      box(m, {side * (hw + 0.05f), 0.75f, mid}, {0.02f, 0.06f, tail - nose - 0.3f}, kChrome);
    }
    box(m, {0.0f, roof + 0.1f, nose + 0.6f}, {1.5f, 0.14f, 0.25f}, glm::vec3(0.2f));
    box(m, {0.0f, roof + 0.04f, mid + 1.5f}, {1.2f, 0.06f, 1.2f}, glm::vec3(0.3f));
  }
}

// The star and the unit number on both sides, the roof (seen from above)
// and the back; the number also on the front.
void markings(Mesh& m, const VehicleGeometry& g, const Style& s) {
  const int unit = s.unit;
  const float roof = s.roof;
  const float hw = kWidth * 0.5f + 0.05f, nose = g.front(), tail = g.rear();
  const float starZ = std::min(BusModels::kDoorCentre.z + 2.6f, (nose + tail) * 0.5f + 1.0f);
  const float mid = (nose + tail) * 0.5f;
  addRoundel(m, decalFrame({hw, 1.05f, starZ}, {0, 0, -1}, {1, 0, 0}), 0.36f, s.roundel);
  addRoundel(m, decalFrame({-hw, 1.05f, starZ}, {0, 0, 1}, {-1, 0, 0}), 0.36f, s.roundel);
  addRoundel(m, decalFrame({0.0f, roof + 0.01f, mid - 1.5f}, {1, 0, 0}, {0, 1, 0}), 0.9f, s.roundel);
  addNumber(m, decalFrame({hw, 1.05f, tail - 1.2f}, {0, 0, -1}, {1, 0, 0}), unit, 0.3f, kWhite);
  addNumber(m, decalFrame({-hw, 1.05f, tail - 1.2f}, {0, 0, 1}, {-1, 0, 0}), unit, 0.3f, kWhite);
  addNumber(m, decalFrame({0.0f, 1.3f, tail + 0.06f}, {1, 0, 0}, {0, 0, 1}), unit, 0.22f, kWhite);
  addNumber(m, decalFrame({0.0f, 0.62f, nose - 0.22f}, {-1, 0, 0}, {0, 0, -1}), unit, 0.14f, kWhite);
}

// A tyre with a rim, hub and five spokes on each face (they show the turning).
std::shared_ptr<Mesh> wheelMesh(float radius, bool sixWheeler) {
  auto wheel = std::make_shared<Mesh>();
  const float width = sixWheeler ? 0.32f : 0.36f;
  cylinderX(*wheel, glm::vec3(0.0f), radius, width, kRubber, 16);
  cylinderX(*wheel, glm::vec3(0.0f), radius * 0.62f, width + 0.02f, kRim, 12);
  cylinderX(*wheel, glm::vec3(0.0f), radius * 0.2f, width + 0.06f, kChrome, 8);
  for (int i = 0; i < 5; ++i) {
    const glm::quat turn = glm::angleAxis(glm::radians(72.0f * static_cast<float>(i)), glm::vec3(1, 0, 0));
    for (const float side : {-1.0f, 1.0f}) {
      box(*wheel, turn * glm::vec3(side * (width * 0.5f + 0.015f), radius * 0.38f, 0.0f),
          {0.02f, radius * 0.4f, radius * 0.12f}, glm::vec3(0.35f), turn);
    }
  }
  return wheel;
}

std::shared_ptr<platform::Material> glassMaterial() {
  static const auto shared = [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "bus glass";
    m->color = {0.75f, 0.85f, 0.95f, 0.38f};
    m->transparent = true;
    return m;
  }();
  return shared;
}

std::shared_ptr<platform::Material> lampMaterial(const std::string& name, glm::vec3 colour) {
  auto m = ModelParts::material(name, colour);
  m->unlit = true;
  m->emission = 1.0f;
  return m;
}

// Headlight beams: low and nearly flat on the road, so they need to be bright.
constexpr float kBeamIntensity = 9.0f;
constexpr float kBeamRange = 38.0f;  // metres

// The glowing lamps, each kind its own object for BusLamps to switch.
void lamps(SceneObject& root, const VehicleGeometry& g, float roof, BusLamps& lamp) {
  const float hw = kWidth * 0.5f, nose = g.front() - 0.1f, tail = g.rear() + 0.1f;
  SceneObject& holder = SceneObject::create("Lamps", &root);
  const auto make = [&holder](const char* name, glm::vec3 colour,
                              const std::vector<std::pair<glm::vec3, glm::vec3>>& parts) {
    auto mesh = std::make_shared<Mesh>();
    for (const auto& [at, size] : parts) box(*mesh, at, size, glm::vec3(1.0f));
    SceneObject& o = ModelParts::meshObject(name, &holder, mesh, lampMaterial(name, colour), false);
    o.setActive(false);
    return &o;
  };
  lamp.headLights = make("HeadLights", {1.0f, 0.97f, 0.82f},
                         {{{-(hw - 0.32f), 1.0f, nose}, {0.4f, 0.26f, 0.05f}},
                          {{hw - 0.32f, 1.0f, nose}, {0.4f, 0.26f, 0.05f}},
                          {{-(hw - 0.25f), 1.05f, tail}, {0.32f, 0.1f, 0.05f}},  // tail lights
                          {{hw - 0.25f, 1.05f, tail}, {0.32f, 0.1f, 0.05f}}});
  // The beams that light the road ahead, on and off with the lamps (at night).
  for (const float side : {-1.0f, 1.0f}) {
    auto& beam = SceneObject::create(side < 0 ? "BeamLeft" : "BeamRight", lamp.headLights).add<platform::PointLight>();
    beam.color = {1.0f, 0.95f, 0.82f};
    beam.intensity = kBeamIntensity;
    beam.range = kBeamRange;
    beam.spotAngle = 32.0f;
    beam.alwaysLit = true;
    beam.transform().setLocalPosition({side * (hw - 0.32f), 1.0f, nose - 0.1f});
    beam.transform().setLocalRotation(glm::angleAxis(glm::radians(-6.0f), platform::kRight));  // dipped
  }
  lamp.brakeLights = make("BrakeLights", {1.0f, 0.12f, 0.08f},
                          {{{-(hw - 0.25f), 1.05f, tail}, {0.32f, 0.34f, 0.06f}},
                           {{hw - 0.25f, 1.05f, tail}, {0.32f, 0.34f, 0.06f}},
                           {{0.0f, roof - 0.25f, tail}, {0.8f, 0.08f, 0.06f}}});
  lamp.reverseLights =
      make("ReverseLights", {1.0f, 1.0f, 0.95f},
           {{{-(hw - 0.25f), 0.8f, tail}, {0.32f, 0.14f, 0.06f}}, {{hw - 0.25f, 0.8f, tail}, {0.32f, 0.14f, 0.06f}}});
  for (const float side : {-1.0f, 1.0f}) {
    const std::vector<std::pair<glm::vec3, glm::vec3>> parts{{{side * (hw - 0.08f), 1.0f, nose}, {0.12f, 0.26f, 0.05f}},
                                                             {{side * (hw - 0.06f), 1.05f, tail},
                                                              {0.12f, 0.34f, 0.06f}},
                                                             {{side * (hw + 0.06f), 1.35f, g.front() + 1.9f},
                                                              {0.04f, 0.1f, 0.25f}}};
    (side < 0 ? lamp.leftIndicator : lamp.rightIndicator) =
        make(side < 0 ? "IndicatorLeft" : "IndicatorRight", {1.0f, 0.62f, 0.08f}, parts);
  }
}
}  // namespace

BusModels::Bus BusModels::bus(const std::string& name, const std::string& model, glm::vec3 colour,
                              const VehicleGeometry& g, SceneObject* parent) {
  Bus made;
  SceneObject& root = SceneObject::create(name, parent);
  made.root = &root;
  const Style style = styleOf(model);
  auto body = std::make_shared<Mesh>();
  auto glass = std::make_shared<Mesh>();
  shell(*body, *glass, g, style, colour);
  familyParts(*body, *glass, model, g, style, colour);
  markings(*body, g, style);
  body->shrinkToFit();
  glass->shrinkToFit();
  // The body, glass, doors and lamps lean together on the springs; the wheels stay.
  SceneObject& sprung = SceneObject::create("Body", &root);
  root.add<BodyRoll>().body = &sprung;
  ModelParts::meshObject("BusBody", &sprung, body, ModelParts::paint());
  ModelParts::meshObject("BusGlass", &sprung, glass, glassMaterial(), false);

  const auto tyre = wheelMesh(g.wheelRadius, g.wheelCount() > 4);
  for (int i = 0; i < g.wheelCount(); ++i) {
    SceneObject& wheel = SceneObject::create("Wheel" + std::to_string(i), &root);
    wheel.transform().setLocalPosition(g.wheelPosition(i));
    ModelParts::meshObject("Tyre", &wheel, tyre, ModelParts::paint());
    made.wheels.push_back(&wheel);
  }

  // Two leaves slide apart along the outside of the right wall.
  auto leaf = std::make_shared<Mesh>();
  box(*leaf, {0.0f, -0.5625f, 0.0f}, {0.05f, 0.925f, 0.64f}, colour * 0.9f);
  box(*leaf, {0.0f, 0.95f, 0.0f}, {0.05f, 0.15f, 0.64f}, colour * 0.9f);
  box(*leaf, {0.0f, 0.0f, 0.31f}, {0.06f, 2.05f, 0.04f}, kRubber);
  auto leafGlass = std::make_shared<Mesh>();
  box(*leafGlass, {0.0f, 0.39f, 0.0f}, {0.03f, 0.97f, 0.56f}, kGlass);
  const float leafX = kWidth * 0.5f + 0.06f, leafY = kFloorHeight + 1.05f;
  made.doorClosed = {leafX, leafY, kDoorCentre.z - 0.32f};
  made.doorClosed2 = {leafX, leafY, kDoorCentre.z + 0.32f};
  made.doorOpen = {leafX + 0.05f, leafY, kDoorCentre.z - 0.95f};
  made.doorOpen2 = {leafX + 0.05f, leafY, kDoorCentre.z + 0.95f};
  made.doorLeaf = &ModelParts::meshObject("DoorLeaf", &sprung, leaf, ModelParts::paint());
  made.doorLeaf->transform().setLocalPosition(made.doorClosed);
  ModelParts::meshObject("DoorGlass", made.doorLeaf, leafGlass, glassMaterial(), false);
  made.doorLeaf2 = &ModelParts::meshObject("DoorLeaf2", &sprung, leaf, ModelParts::paint());
  made.doorLeaf2->transform().setLocalPosition(made.doorClosed2);
  ModelParts::meshObject("DoorGlass", made.doorLeaf2, leafGlass, glassMaterial(), false);

  made.driverSeat = &SceneObject::create("DriverSeat", &root);
  made.driverSeat->transform().setLocalPosition(kDriverSeat);
  for (int i = 0; i < 3; ++i) {
    SceneObject& seat = SceneObject::create("Seat" + std::to_string(i), &root);
    seat.transform().setLocalPosition(kSeats[i]);
    made.seats.push_back(&seat);
  }
  lamps(sprung, g, style.roof, root.add<BusLamps>());
  return made;
}
