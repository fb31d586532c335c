#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/core/MappedFile.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
constexpr const char* kFaces[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Printable Latin-1, baked whole so an atlas never has to grow.
constexpr int kRanges[2][2] = {{32, 95}, {160, 96}};
constexpr int kGlyphs = 95 + 96;
constexpr int kMissing = '?';
// Beyond this a size is drawn scaled up from this bake: atlases stay a few megabytes at most.
constexpr int kLargestBake = 160;

int codepointOf(int index) { return index < 95 ? index + 32 : index - 95 + 160; }

struct Face {
  static constexpr short kUnknown = std::numeric_limits<short>::min();
  bool tried = false;
  MappedFile data;
  stbtt_fontinfo info{};
  int glyphs[kGlyphs] = {};    // the face's own glyph numbers
  std::vector<short> kerning;  // font units per pair, looked up once each: the lookup is slow
  bool ok() const { return !data.empty(); }

  int kern(int previous, int glyph) {
    short& k = kerning[static_cast<std::size_t>(previous) * kGlyphs + glyph];
    if (k == kUnknown) k = static_cast<short>(stbtt_GetGlyphKernAdvance(&info, glyphs[previous], glyphs[glyph]));
    return k;
  }
};

struct Baked {
  std::shared_ptr<FontAtlas> atlas;
  std::vector<std::uint8_t> unclaimed;  // the bake's coverage until a renderer takes it
  stbtt_packedchar chars[kGlyphs];
  float ascent = 0.0f, lineHeight = 0.0f, emScale = 0.0f;
};

struct State {
  Face faces[2];
  std::map<std::pair<bool, int>, std::unique_ptr<Baked>> baked;
  std::uint64_t nextId = 1;
};
State& state() {
  static State s;
  return s;
}

Face* face(bool bold) {
  Face& f = state().faces[bold ? 1 : 0];
  if (!f.tried) {
    f.tried = true;
    f.data = MappedFile(kFaces[bold ? 1 : 0]);
    if (f.data.empty() || !stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
      f.data = MappedFile();
      Log::error("Font: cannot read {}; text is not drawn", kFaces[bold ? 1 : 0]);
    } else {
      for (int i = 0; i < kGlyphs; ++i) f.glyphs[i] = stbtt_FindGlyphIndex(&f.info, codepointOf(i));
      f.kerning.assign(static_cast<std::size_t>(kGlyphs) * kGlyphs, Face::kUnknown);
    }
  }
  return f.ok() ? &f : nullptr;
}

// The smallest power-of-two atlas (square, or twice as tall as wide) that
// should take the glyph boxes of a face at a size: their own area, padded as
// the packer pads them, over the share of the atlas a packer fills. A bake at
// 80 px fits in a quarter of a square guessed from the em box.
glm::ivec2 atlasSize(const Face& f, float scale) {
  constexpr float kFill = 0.8f;
  double area = 0.0;
  for (int i = 0; i < kGlyphs; ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, f.glyphs[i], scale, scale, &x0, &y0, &x1, &y1);
    area += static_cast<double>(x1 - x0 + FontAtlas::kPadding) * (y1 - y0 + FontAtlas::kPadding);
  }
  glm::ivec2 size{64, 64};
  while (static_cast<double>(size.x) * size.y * kFill < area) {
    if (size.y == size.x) {
      size.y *= 2;
    } else {
      size.x *= 2;
    }
  }
  return size;
}

// Packs the face's glyphs at `em` pixels into a width x height coverage
// bitmap, their boxes into `chars`; false when they do not fit.
bool pack(const Face& f, float em, int width, int height, std::vector<std::uint8_t>& alpha, stbtt_packedchar* chars) {
  alpha.assign(static_cast<std::size_t>(width) * height, 0);
  stbtt_pack_context context{};
  stbtt_PackBegin(&context, alpha.data(), width, height, 0, FontAtlas::kPadding, nullptr);
  stbtt_pack_range ranges[2];
  int at = 0;
  for (int r = 0; r < 2; ++r) {
    ranges[r] = {};
    ranges[r].font_size = STBTT_POINT_SIZE(em);
    ranges[r].first_unicode_codepoint_in_range = kRanges[r][0];
    ranges[r].num_chars = kRanges[r][1];
    ranges[r].chardata_for_range = chars + at;
    at += kRanges[r][1];
  }
  const int packed = stbtt_PackFontRanges(&context, f.data.data(), 0, ranges, 2);
  stbtt_PackEnd(&context);
  return packed != 0;
}

Baked* bake(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  auto& slot = state().baked[key];
  if (slot) return slot.get();
  Face* f = face(bold);
  if (!f) return nullptr;
  auto baked = std::make_unique<Baked>();
  const float em = static_cast<float>(pixelSize);
  // Grown should the packer need more room after all.
  const glm::ivec2 size = atlasSize(*f, stbtt_ScaleForMappingEmToPixels(&f->info, em));
  int width = size.x;
  int height = size.y;
  while (!pack(*f, em, width, height, baked->unclaimed, baked->chars)) {
    if (height == width) {
      height *= 2;
    } else {
      width *= 2;
    }
  }
  // Cut to the rows the glyphs fill (a third of the texture, often): the
  // packer places each glyph as low as it fits, so packing into the cut
  // height places them all the same.
  int used = 0;
  for (const stbtt_packedchar& c : baked->chars) used = std::max(used, static_cast<int>(c.y1));
  height = std::min(height, used + 2 * FontAtlas::kPadding);
  baked->unclaimed.resize(static_cast<std::size_t>(width) * height);
  auto atlas = std::make_shared<FontAtlas>();
  atlas->id = state().nextId++;
  atlas->bold = bold;
  atlas->pixelSize = pixelSize;
  atlas->width = width;
  atlas->height = height;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
  baked->emScale = stbtt_ScaleForMappingEmToPixels(&f->info, em);
  baked->ascent = ascent * baked->emScale;
  baked->lineHeight = (ascent - descent + gap) * baked->emScale;
  baked->atlas = std::move(atlas);
  slot = std::move(baked);
  return slot.get();
}

// The glyph index in the baked table, '?' for what is not baked.
int glyphIndex(int codepoint) {
  if (codepoint >= 32 && codepoint < 127) return codepoint - 32;
  if (codepoint >= 160 && codepoint < 256) return 95 + codepoint - 160;
  return kMissing - 32;
}

// UTF-8 to baked glyph indices; newlines kept as -1, broken bytes as '?'.
std::vector<int> decode(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    int cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    bool valid = length > 0 && i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    i += valid ? length : 1;
    if (!valid) cp = kMissing;
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    out.push_back(cp == '\n' ? -1 : glyphIndex(cp));
  }
  return out;
}

constexpr int kSpace = ' ' - 32;

struct Line {
  std::size_t begin, end;
  float width;
};

class Measure {
 public:
  Measure(const Baked& baked, Face& face) : baked_(baked), face_(face) {}
  float advance(int glyph, int previous) const {
    float a = baked_.chars[glyph].xadvance;
    if (previous >= 0) a += kern(previous, glyph);
    return a;
  }
  float kern(int previous, int glyph) const { return static_cast<float>(face_.kern(previous, glyph)) * baked_.emScale; }
  float width(const std::vector<int>& g, std::size_t begin, std::size_t end) const {
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i) w += advance(g[i], i > begin ? g[i - 1] : -1);
    return w;
  }

 private:
  const Baked& baked_;
  Face& face_;
};

// Greedy word wrap: a line breaks at its last space before it would overflow,
// or inside a word that alone is wider than the box.
std::vector<Line> wrap(const std::vector<int>& g, const Measure& m, float maxWidth) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start <= g.size()) {
    std::size_t i = start;
    std::size_t lastSpace = std::string::npos;
    float w = 0.0f;
    bool broke = false;
    for (; i < g.size() && g[i] >= 0; ++i) {
      const float a = m.advance(g[i], i > start ? g[i - 1] : -1);
      if (g[i] != kSpace && w + a > maxWidth && i > start) {
        if (lastSpace != std::string::npos) {
          lines.push_back({start, lastSpace, m.width(g, start, lastSpace)});
          start = lastSpace + 1;
        } else {
          lines.push_back({start, i, w});
          start = i;
        }
        broke = true;
        break;
      }
      if (g[i] == kSpace) lastSpace = i;
      w += a;
    }
    if (broke) continue;
    lines.push_back({start, i, w});
    start = i + 1;  // past the newline, or past the end
  }
  return lines;
}
}  // namespace

std::shared_ptr<const FontAtlas> Font::atlas(bool bold, int pixelSize) {
  Baked* baked = bake(bold, std::clamp(pixelSize, 4, kLargestBake));
  return baked ? baked->atlas : nullptr;
}

std::vector<std::uint8_t> Font::pixels(const FontAtlas& atlas) {
  std::vector<std::uint8_t> alpha;
  const auto found = state().baked.find({atlas.bold, atlas.pixelSize});
  if (found != state().baked.end() && found->second->atlas->id == atlas.id && !found->second->unclaimed.empty()) {
    alpha.swap(found->second->unclaimed);
    return alpha;
  }
  stbtt_packedchar chars[kGlyphs];
  const Face* f = face(atlas.bold);
  if (!f || !pack(*f, static_cast<float>(atlas.pixelSize), atlas.width, atlas.height, alpha, chars)) alpha.clear();
  return alpha;
}

TextLayout Font::layout(const Text& text, glm::vec4 windowRect, float scale) {
  TextLayout out;
  if (text.text.empty()) return out;
  const float wanted = text.fontSize * scale;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(wanted)), 4, kLargestBake);
  Baked* baked = bake(text.bold, pixelSize);
  if (!baked) return out;
  // 1 unless the size is beyond the largest bake (or below the smallest).
  const float k = wanted / static_cast<float>(pixelSize);
  const bool exact = std::abs(k - 1.0f) < 0.02f;
  const float stretch = exact ? 1.0f : k;
  const FontAtlas& atlas = *baked->atlas;
  const Measure measure(*baked, *face(text.bold));

  const std::vector<int> glyphs = decode(text.text);
  const std::vector<Line> lines = wrap(glyphs, measure, windowRect.z / stretch);
  const float lineHeight = baked->lineHeight * stretch;
  const float total = lineHeight * static_cast<float>(lines.size());
  const float top = windowRect.y + 0.5f * (windowRect.w - total);
  out.atlas = baked->atlas;
  out.lines = static_cast<int>(lines.size());
  out.extent.y = total;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float width = line.width * stretch;
    out.extent.x = std::max(out.extent.x, width);
    float x = windowRect.x;
    if (text.align == Text::Align::Center) x += 0.5f * (windowRect.z - width);
    if (text.align == Text::Align::Right) x += windowRect.z - width;
    const glm::vec2 origin(std::round(x), std::round(top + baked->ascent * stretch + lineHeight * l));
    float penX = 0.0f, penY = 0.0f;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) penX += measure.kern(glyphs[i - 1], glyphs[i]);
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(baked->chars, atlas.width, atlas.height, glyphs[i], &penX, &penY, &q, exact ? 1 : 0);
      if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;
      out.quads.push_back(
          {{origin.x + q.x0 * stretch, origin.y + q.y0 * stretch, (q.x1 - q.x0) * stretch, (q.y1 - q.y0) * stretch},
           {q.s0, q.t0, q.s1, q.t1}});
    }
  }
  return out;
}

void Font::reset() {
  State& s = state();
  s.baked.clear();
  for (Face& f : s.faces) f = Face{};
}

}  // namespace platform
