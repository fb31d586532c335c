#include "scenes/HudPictures.h"

#include <future>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

namespace {
using Factory = platform::SpriteFactory;
using Picture = HudPictures::Picture;

enum class Shape { Rect, Circle, Ring, Arrow, Tick, Pump, Star, Coin, Portrait };

// What a picture is painted from; a nine-slice rectangle has no size.
struct Spec {
  Shape shape;
  int width = 0, height = 0;
  float measure = 0.0f;  // corner radius, ring thickness
  glm::vec4 color{0.0f};
  float border = 0.0f;
  glm::vec4 second{0.0f};  // border colour, portrait figure

  auto tied() const {
    return std::tie(shape, width, height, measure, color.r, color.g, color.b, color.a, border, second.r, second.g,
                    second.b, second.a);
  }
  bool operator<(const Spec& other) const { return tied() < other.tied(); }
};

Spec rect(int width, int height, float radius, glm::vec4 color, float border, glm::vec4 borderColor) {
  const int sliced = Factory::slicedSize(radius);
  const bool slices = width >= sliced && height >= sliced && border < radius;
  return {Shape::Rect, slices ? 0 : width, slices ? 0 : height, radius, color, border, borderColor};
}
Spec icon(Shape shape, int size, glm::vec4 color) { return {shape, size, size, 0.0f, color}; }

Picture paint(const Spec& s) {
  switch (s.shape) {
    case Shape::Rect:
      return s.width == 0 ? Factory::slicedRoundedRect(s.measure, s.color, s.border, s.second)
                          : Factory::roundedRect(s.width, s.height, s.measure, s.color, s.border, s.second);
    case Shape::Circle: return Factory::circle(s.width, s.color);
    case Shape::Ring: return Factory::ring(s.width, s.measure, s.color);
    case Shape::Arrow: return Factory::arrow(s.width, s.color);
    case Shape::Tick: return Factory::checkMark(s.width, s.color);
    case Shape::Pump: return Factory::fuelPump(s.width, s.color);
    case Shape::Star: return Factory::star(s.width, s.color);
    case Shape::Coin: return Factory::coin(s.width);
    case Shape::Portrait: return Factory::portrait(s.width, s.color, s.second);
  }
  return nullptr;
}

Spec sliced(float radius, glm::vec4 color, float border = 0.0f, glm::vec4 borderColor = glm::vec4(-1.0f)) {
  return {Shape::Rect, 0, 0, radius, color, border, borderColor.a < 0.0f ? color : borderColor};
}
// A button's frame: its own colour, darker.
glm::vec4 darker(glm::vec4 c) { return glm::vec4(glm::vec3(c) * 0.6f, 1.0f); }

// Every picture GameHud asks for, in the HUD's colours.
const std::vector<Spec>& table() {
  constexpr glm::vec4 kWhite{1.0f};
  constexpr glm::vec4 kPanel{0.10f, 0.13f, 0.10f, 0.92f};
  constexpr glm::vec4 kBorder{0.80f, 0.70f, 0.35f, 1.0f};
  constexpr glm::vec4 kGreen{0.26f, 0.62f, 0.26f, 1.0f};
  constexpr glm::vec4 kRed{0.78f, 0.22f, 0.18f, 1.0f};
  constexpr glm::vec4 kBlue{0.22f, 0.45f, 0.75f, 1.0f};
  constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.36f, 0.95f};
  constexpr glm::vec4 kAmber{1.0f, 0.72f, 0.12f, 1.0f};
  constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
  constexpr glm::vec4 kKnob{0.9f, 0.9f, 0.9f, 0.8f};
  constexpr glm::vec4 kStickBase{0.0f, 0.0f, 0.0f, 0.35f};
  constexpr glm::vec4 kUnlit{0.6f, 0.6f, 0.6f, 0.8f};
  constexpr glm::vec4 kSoldier{0.33f, 0.40f, 0.24f, 1.0f};
  static const std::vector<Spec> pictures{
      // Boxes and dialog windows.
      sliced(12.0f, kShade),
      sliced(12.0f, {0.0f, 0.0f, 0.0f, 0.5f}),
      sliced(12.0f, glm::vec4(0.0f)),
      sliced(12.0f, {0.05f, 0.06f, 0.05f, 0.94f}),
      sliced(12.0f, kGreen),
      sliced(12.0f, kRed),
      sliced(12.0f, kBlue),
      sliced(12.0f, kGrey),
      sliced(12.0f, kAmber),
      sliced(16.0f, kPanel, 3.0f, kBorder),
      sliced(16.0f, {0.2f, 0.7f, 0.25f, 0.9f}, 3.0f, kBorder),
      sliced(10.0f, {0.0f, 0.0f, 0.0f, 0.7f}, 2.0f, kBorder),
      {Shape::Rect, 180, 24, 12.0f, {0.0f, 0.0f, 0.0f, 0.8f}, 0.0f, {0.0f, 0.0f, 0.0f, 0.8f}},
      // Buttons.
      sliced(14.0f, kGreen, 3.0f, darker(kGreen)),
      sliced(14.0f, kRed, 3.0f, darker(kRed)),
      sliced(14.0f, kBlue, 3.0f, darker(kBlue)),
      sliced(14.0f, kGrey, 3.0f, darker(kGrey)),
      // The hazard button and the steering wheel's spoke.
      sliced(6.0f, {0.5f, 0.3f, 0.3f, 0.8f}),
      sliced(6.0f, kRed),
      sliced(8.0f, {0.2f, 0.2f, 0.2f, 0.9f}),
      // Sticks and the wheel.
      icon(Shape::Circle, 256, kStickBase),
      icon(Shape::Circle, 128, kKnob),
      icon(Shape::Circle, 128, {0.9f, 0.9f, 0.9f, 0.85f}),
      {Shape::Ring, 256, 256, 30.0f, {0.12f, 0.12f, 0.12f, 0.9f}},
      // Icons.
      icon(Shape::Arrow, 64, {0.3f, 1.0f, 0.3f, 1.0f}),
      icon(Shape::Arrow, 64, kUnlit),
      icon(Shape::Arrow, 64, kAmber),
      icon(Shape::Arrow, 96, kWhite),
      icon(Shape::Tick, 64, {0.3f, 1.0f, 0.35f, 1.0f}),
      icon(Shape::Pump, 48, kRed),
      icon(Shape::Pump, 48, kWhite),
      icon(Shape::Star, 64, kAmber),
      icon(Shape::Coin, 64, glm::vec4(0.0f)),
      // The passengers' portraits.
      {Shape::Portrait, 128, 128, 0.0f, {0.35f, 0.45f, 0.3f, 1.0f}, 0.0f, kSoldier},
      {Shape::Portrait, 128, 128, 0.0f, {0.4f, 0.38f, 0.28f, 1.0f}, 0.0f, kSoldier},
      {Shape::Portrait, 128, 128, 0.0f, {0.3f, 0.38f, 0.45f, 1.0f}, 0.0f, kSoldier},
  };
  return pictures;
}

struct Store {
  std::mutex mutex;
  std::map<Spec, std::shared_future<Picture>> pictures;
  int unlisted = 0;
};
Store& store() {
  static Store s;
  return s;
}

Picture lookUp(const Spec& spec) {
  Store& s = store();
  std::shared_future<Picture> picture;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.pictures.find(spec);
    if (it == s.pictures.end()) {
      ++s.unlisted;
      std::promise<Picture> painted;
      painted.set_value(paint(spec));
      it = s.pictures.emplace(spec, painted.get_future().share()).first;
    }
    picture = it->second;
  }
  // Waited for unlocked: the waiting thread may paint other pictures meanwhile.
  return platform::WorkerPool::instance().wait(picture);
}
}  // namespace

void HudPictures::prepare() {
  Store& s = store();
  std::vector<std::shared_future<Picture>> painting;
  {
    std::lock_guard lock(s.mutex);
    for (const Spec& spec : table()) {
      auto& picture = s.pictures[spec];
      if (!picture.valid()) picture = platform::WorkerPool::instance().submit([spec] { return paint(spec); }).share();
      painting.push_back(picture);
    }
  }
  for (auto& picture : painting) platform::WorkerPool::instance().wait(picture);
}

int HudPictures::unlisted() {
  std::lock_guard lock(store().mutex);
  return store().unlisted;
}

Picture HudPictures::roundedRect(int width, int height, float radius, glm::vec4 color) {
  return lookUp(rect(width, height, radius, color, 0.0f, color));
}
Picture HudPictures::roundedRect(int width, int height, float radius, glm::vec4 color, float border,
                                 glm::vec4 borderColor) {
  return lookUp(rect(width, height, radius, color, border, borderColor));
}
Picture HudPictures::circle(int diameter, glm::vec4 color) { return lookUp(icon(Shape::Circle, diameter, color)); }
Picture HudPictures::ring(int diameter, float thickness, glm::vec4 color) {
  return lookUp({Shape::Ring, diameter, diameter, thickness, color});
}
Picture HudPictures::arrow(int size, glm::vec4 color) { return lookUp(icon(Shape::Arrow, size, color)); }
Picture HudPictures::checkMark(int size, glm::vec4 color) { return lookUp(icon(Shape::Tick, size, color)); }
Picture HudPictures::fuelPump(int size, glm::vec4 color) { return lookUp(icon(Shape::Pump, size, color)); }
Picture HudPictures::star(int size, glm::vec4 color) { return lookUp(icon(Shape::Star, size, color)); }
Picture HudPictures::coin(int size) { return lookUp(icon(Shape::Coin, size, glm::vec4(0.0f))); }
Picture HudPictures::portrait(int size, glm::vec4 ground, glm::vec4 figure) {
  return lookUp({Shape::Portrait, size, size, 0.0f, ground, 0.0f, figure});
}
