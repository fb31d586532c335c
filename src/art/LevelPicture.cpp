/*
 * Draws a level as a small top-down picture and keeps the result on disk. `of` is the way in for a
 * level file: it reads the text, hashes it into a cache file name and returns the kept pixels if
 * they pass the checks, so parsing and painting happen only on a miss. `paint` fits the world's x
 * and z into the picture once, then passes that one `Fit` to every drawing step so the layers line
 * up. Failing to keep a picture costs only a repaint next time.
 */
#include "art/LevelPicture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

#include "art/Painter.h"
#include "levels/LevelElements.h"
#include "levels/LevelLibrary.h"
#include "platform/ui/Sprite.h"

namespace {
// Raised when the drawing changes, so pictures kept by an older game are drawn again.
constexpr std::uint32_t kVersion = 1;
constexpr std::array<char, 8> kMagic{'S', 'D', 'L', 'V', 'P', 'I', 'C', '1'};
constexpr float kMargin = 6.0f;  // pixels round the map

// The version is folded into the starting value, so raising it gives the same text a different
// file name and the old picture is simply not found.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull ^ kVersion;
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or more would sign-extend where char is signed and flip the
    // upper bits too, giving other names on other platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// World x, z onto the picture: the route and its surroundings fitted inside.
struct Fit {
  glm::vec2 min{0.0f};
  float scale = 1.0f;
  glm::vec2 offset{0.0f};
  glm::vec2 operator()(glm::vec3 p) const { return offset + (glm::vec2(p.x, p.z) - min) * scale; }
};

Fit fitTo(const Level& level) {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  const auto take = [&](glm::vec3 p) {
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  };
  for (const glm::vec3& p : level.route.points()) take(p);
  for (const Level::Pose& bay : level.bays) take(bay.position);
  take(level.busStart.position);
  Fit fit;
  if (lo.x > hi.x) return fit;
  // Some ground round the route, and no zoom into a short one.
  const glm::vec2 pad(level.roadWidth * 2.0f + 20.0f);
  // A road 8 wide pads by 8 * 2 + 20 = 36 on each side, so even a route shrunk to one point spans
  // 72.
  lo -= pad;
  hi += pad;
  const glm::vec2 room(LevelPicture::kWidth - 2.0f * kMargin, LevelPicture::kHeight - 2.0f * kMargin);
  const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1.0f));
  // The tighter axis sets the scale and the other is centred. With room 200 x 100 and extent 100 x
  // 100, the ratios are 2 and 1, so the scale is 1 and the spare 100 across becomes 50 each side,
  // plus the margin.
  fit.scale = std::min(room.x / extent.x, room.y / extent.y);
  fit.min = lo;
  fit.offset = glm::vec2(kMargin) + (room - extent * fit.scale) * 0.5f;
  return fit;
}

// A line of round stamps a pixel apart: a road of `width` pixels.
void line(Painter& painter, const Fit& fit, const std::vector<glm::vec3>& points, float width, glm::vec4 colour) {
  // Written as i + 1 because size() - 1 would wrap on an empty list; fewer than two points draw
  // nothing.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec2 a = fit(points[i]), b = fit(points[i + 1]);
    // At least one step, or two points within the same pixel would divide zero by zero below.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
    for (int s = 0; s <= steps; ++s) {
      painter.circle(glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps)), width * 0.5f, colour);
    }
  }
}

// A box turned to its heading, as seen from above.
void area(Painter& painter, const Fit& fit, const Level::Area& box, glm::vec4 colour) {
  const float turn = glm::radians(box.pose.heading);
  // At heading 0 size.x runs along x and size.z along z; at 90 `across` is (0, 1), so size.x runs
  // along z.
  const glm::vec2 across(std::cos(turn), std::sin(turn)), along(-std::sin(turn), std::cos(turn));
  const glm::vec2 half(box.size.x * 0.5f, box.size.z * 0.5f);
  const glm::vec3 c = box.pose.position;
  std::vector<glm::vec2> corners;
  // The corners go round the box in order; swapping two would make the outline cross itself.
  for (const glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    const glm::vec2 p = glm::vec2(c.x, c.z) + across * half.x * k.x + along * half.y * k.y;
    corners.push_back(fit(glm::vec3(p.x, 0.0f, p.y)));
  }
  painter.polygon(corners, colour);
}

glm::vec4 groundOf(const Level& level) {
  if (level.mode == 1) return {0.62f, 0.54f, 0.36f, 1.0f};  // tracks over open country
  if (level.district == "industrial" || level.district == "port") return {0.45f, 0.46f, 0.44f, 1.0f};
  return {0.36f, 0.50f, 0.28f, 1.0f};
}

// True only for a complete picture of the current size; on false `out` may be partly filled and
// must be dropped.
bool readKept(const std::filesystem::path& file, platform::Sprite& out) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 8> magic{};
  std::int32_t size[2] = {0, 0};
  if (!in.read(magic.data(), magic.size()) || magic != kMagic) return false;
  if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
  // Checked before the resize, so a damaged header cannot ask for a huge buffer.
  if (size[0] != LevelPicture::kWidth || size[1] != LevelPicture::kHeight) return false;
  out.width = size[0];
  out.height = size[1];
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  in.read(reinterpret_cast<char*>(out.rgba.data()), static_cast<std::streamsize>(out.rgba.size()));
  // A short file fails the count, and one with extra bytes fails the end-of-file test.
  return static_cast<std::size_t>(in.gcount()) == out.rgba.size() && in.peek() == std::char_traits<char>::eof();
}

// Written beside and renamed into place, so no reader sees half a file.
void keep(const std::filesystem::path& file, const platform::Sprite& picture) {
  // A folder that cannot be made is not handled here: the open below then fails and `whole` stays
  // false.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path part = file.string() + fmt::format(".{}.part", getpid());
  bool whole = false;
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const std::int32_t size[2] = {picture.width, picture.height};
    out.write(kMagic.data(), kMagic.size());
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    out.write(reinterpret_cast<const char*>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
    // Flushing first brings out late write errors, such as a full disk, while they can still stop
    // the rename.
    whole = static_cast<bool>(out.flush());
  }
  if (whole) std::filesystem::rename(part, file, error);
  if (!whole || error) std::filesystem::remove(part, error);
}
}  // namespace

// Layers go from back to front, each covering those before it: ground, water, elements, buildings,
// roads, bridges, then the markers.
std::shared_ptr<platform::Sprite> LevelPicture::paint(const Level& level) {
  Painter painter(kWidth, kHeight);
  const glm::vec4 ground = groundOf(level);
  painter.rect({0.0f, 0.0f}, {kWidth, kHeight}, ground, 0.0f);
  const Fit fit = fitTo(level);
  const glm::vec4 water{0.25f, 0.45f, 0.70f, 1.0f};
  for (const Level::Area& w : level.water) area(painter, fit, w, water);
  for (const LevelElementKind& kind : LevelElements::kinds()) {
    if (const auto found = level.elements.find(kind.field); found != level.elements.end()) {
      for (const Level::Area& a : found->second) area(painter, fit, a, kind.pictureColour);
    }
  }
  for (const Level::Building& b : level.buildings) {
    area(painter, fit, {b.pose, b.size}, glm::vec4(glm::mix(b.colour, glm::vec3(0.8f), 0.3f), 1.0f));
  }
  // Never thinner than 2 pixels: a width of 8 at scale 0.1 would be 0.8.
  const float road = std::max(2.0f, level.roadWidth * fit.scale);
  const glm::vec4 asphalt = level.mode == 1 ? glm::vec4{0.42f, 0.33f, 0.22f, 1.0f} : glm::vec4{0.2f, 0.2f, 0.22f, 1.0f};
  for (const RouteLine& side : level.roads) line(painter, fit, side.points(), road * 0.8f, asphalt);
  line(painter, fit, level.route.points(), road, asphalt);
  for (const Level::Area& b : level.bridges) area(painter, fit, b, {0.55f, 0.5f, 0.45f, 1.0f});
  // Marker radii are in pixels, not world units, so bays stay visible however large the map is.
  for (const Level::Pose& bay : level.bays) painter.circle(fit(bay.position), 4.0f, {1.0f, 0.82f, 0.2f, 1.0f});
  painter.circle(fit(level.busStart.position), 3.5f, {1.0f, 1.0f, 1.0f, 1.0f});
  return painter.sprite(level.name.empty() ? "level picture" : level.name);
}

// Any edit to the text changes the hash and so the name, which is why no date needs comparing.
std::filesystem::path LevelPicture::keptFile(const std::filesystem::path& cacheDir, const std::string& path, int mode,
                                             const std::string& text) {
  const std::string stem = std::filesystem::path(path).stem().string();
  return cacheDir / fmt::format("{}-{}-{:016x}.pic", mode == 1 ? "offroad" : "city", stem, fnv1a(text));
}

// Null when the file cannot be read or the level does not parse cleanly.
std::shared_ptr<const platform::Sprite> LevelPicture::of(const std::string& path, int mode,
                                                         const std::filesystem::path& cacheDir) {
  std::string error;
  const std::string text = LevelLibrary::read(path, error);
  if (!error.empty()) return nullptr;
  const std::filesystem::path file = keptFile(cacheDir, path, mode, text);
  auto kept = std::make_shared<platform::Sprite>();
  if (readKept(file, *kept)) {
    kept->name = file.filename().string();
    return kept;
  }
  const Level level = LevelLibrary::parse(text, path, mode);
  if (!level.ok()) return nullptr;
  std::shared_ptr<platform::Sprite> picture = paint(level);
  // Replaces the name `paint` gave, so a fresh picture and a kept one carry the same name.
  picture->name = file.filename().string();
  keep(file, *picture);
  return picture;
}
