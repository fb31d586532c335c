#include "platform/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/core/MappedFile.h"
#include "platform/ui/Catalogue.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// The faces a character looks in for its glyph: its script's own first, then
// these in order. The Latin face gives every line its height.
enum FaceIndex { kLatin, kArabic, kHan, kFaceCount };
constexpr std::array<const char*, kFaceCount> kFamilies = {"DejaVu Sans", "Noto Sans Arabic", "WenQuanYi Micro Hei"};
constexpr char32_t kMissing = '?';
// Beyond this a size is drawn scaled up from this bake: atlases stay a few megabytes at most.
constexpr int kLargestBake = 160;
constexpr int kPad = FontAtlas::kPadding;
// Layouts kept for texts drawn again unchanged (most texts, most frames).
constexpr std::size_t kKeptLayouts = 1024;

struct Face {
  MappedFile data;
  stbtt_fontinfo info{};
  hb_blob_t* blob = nullptr;
  hb_face_t* shapeFace = nullptr;
  hb_font_t* font = nullptr;

  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    hb_font_destroy(font);
    hb_face_destroy(shapeFace);
    hb_blob_destroy(blob);
  }
  bool has(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font, c, &glyph) != 0;
  }
  // Pixels per font unit at an em of `em` pixels.
  float scaleFor(float em) const { return stbtt_ScaleForMappingEmToPixels(&info, em); }
};

// fontconfig always answers with some face: only the family asked for will do.
bool isFamily(FcPattern* match, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
  }
  return false;
}

// The file and face index of a family at a weight; "" when the system has none.
std::string findFace(const char* family, bool bold, int& index) {
  static FcConfig* const config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && isFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

std::unique_ptr<Face> loadFace(const char* family, bool bold) {
  int index = 0;
  const std::string file = findFace(family, bold, index);
  if (file.empty()) return nullptr;
  auto f = std::make_unique<Face>();
  f->data = MappedFile(file);
  if (f->data.empty()) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), index);
  if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) return nullptr;
  f->blob = hb_blob_create(reinterpret_cast<const char*>(f->data.data()), static_cast<unsigned>(f->data.size()),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  f->shapeFace = hb_face_create(f->blob, static_cast<unsigned>(index));
  f->font = hb_font_create(f->shapeFace);
  const int unitsPerEm = static_cast<int>(hb_face_get_upem(f->shapeFace));
  hb_font_set_scale(f->font, unitsPerEm, unitsPerEm);  // positions in font units, as stb_truetype's
  return f;
}

// Where a glyph is in an atlas, and its bitmap's box from the pen.
struct Placed {
  int face = 0;
  int glyph = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int x0 = 0, y0 = 0;
};

struct Baked {
  std::shared_ptr<FontAtlas> atlas;
  std::vector<std::uint8_t> unclaimed;  // the coverage until a renderer takes it
  std::unordered_map<std::uint64_t, Placed> glyphs;
  std::vector<std::uint64_t> order;  // the glyphs' keys as placed, for drawing them again
  int shelfX = kPad, shelfY = kPad, shelfHeight = 0;
  int height = 0;      // rows in use, with the padding below
  bool grown = false;  // glyphs added since `atlas` was made
  float ascent = 0.0f, lineHeight = 0.0f;
};

struct State {
  std::array<std::array<std::unique_ptr<Face>, kFaceCount>, 2> faces;
  std::array<bool, 2> tried{};
  std::map<std::pair<bool, int>, std::unique_ptr<Baked>> baked;
  std::map<std::tuple<std::string, bool, int, float, int, bool, float, float, float, float>, TextLayout> kept;
  hb_buffer_t* buffer = nullptr;
  std::uint64_t nextId = 1;
};
State& state() {
  static State s;
  return s;
}

// The faces of a weight; the Latin one null when it cannot be read.
const std::array<std::unique_ptr<Face>, kFaceCount>& faces(bool bold) {
  State& s = state();
  auto& set = s.faces[bold ? 1 : 0];
  if (!s.tried[bold ? 1 : 0]) {
    s.tried[bold ? 1 : 0] = true;
    for (int i = 0; i < kFaceCount; ++i) {
      set[static_cast<std::size_t>(i)] = loadFace(kFamilies[static_cast<std::size_t>(i)], bold);
      if (set[static_cast<std::size_t>(i)]) continue;
      Log::error("Font: cannot find {}{}; {}", kFamilies[static_cast<std::size_t>(i)], bold ? " Bold" : "",
                 i == kLatin ? "text is not drawn" : "its script shows as ?");
    }
  }
  return set;
}

std::uint64_t keyOf(int face, int glyph) {
  return (static_cast<std::uint64_t>(face) << 32) | static_cast<std::uint32_t>(glyph);
}

void draw(const Placed& p, const Face& face, float em, int width, std::vector<std::uint8_t>& pixels) {
  if (p.w <= 0 || p.h <= 0) return;
  const float scale = face.scaleFor(em);
  stbtt_MakeGlyphBitmap(&face.info, pixels.data() + static_cast<std::size_t>(p.y) * width + p.x, p.w, p.h, width, scale,
                        scale, p.glyph);
}

// Every glyph of the bake drawn again into width x rows.
std::vector<std::uint8_t> drawAll(const Baked& b, int rows) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(b.atlas->width) * b.height, 0);
  const auto& set = faces(b.atlas->bold);
  for (const std::uint64_t key : b.order) {
    const Placed& p = b.glyphs.at(key);
    if (p.y + p.h <= rows) draw(p, *set[static_cast<std::size_t>(p.face)], b.atlas->pixelSize, b.atlas->width, pixels);
  }
  pixels.resize(static_cast<std::size_t>(b.atlas->width) * rows);
  return pixels;
}

// A glyph's place, put on the current shelf (or a new one below) the first
// time it is asked for; null for one wider than the atlas.
const Placed* place(Baked& b, int face, int glyph) {
  const std::uint64_t key = keyOf(face, glyph);
  if (auto it = b.glyphs.find(key); it != b.glyphs.end()) return &it->second;
  const Face& f = *faces(b.atlas->bold)[static_cast<std::size_t>(face)];
  const float scale = f.scaleFor(static_cast<float>(b.atlas->pixelSize));
  Placed p{face, glyph};
  int x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &p.x0, &p.y0, &x1, &y1);
  p.w = x1 - p.x0;
  p.h = y1 - p.y0;
  const int width = b.atlas->width;
  if (p.w + 2 * kPad > width) return nullptr;
  if (b.shelfX + p.w + kPad > width) {
    b.shelfY += b.shelfHeight + kPad;
    b.shelfX = kPad;
    b.shelfHeight = 0;
  }
  p.x = b.shelfX;
  p.y = b.shelfY;
  b.shelfX += p.w + kPad;
  b.shelfHeight = std::max(b.shelfHeight, p.h);
  const int rows = std::max(b.height, b.shelfY + b.shelfHeight + kPad);
  // Pixels not yet taken grow in place; taken ones are drawn again when next asked for.
  const bool drawNow = !b.unclaimed.empty() || b.order.empty();
  b.height = rows;
  if (drawNow) {
    b.unclaimed.resize(static_cast<std::size_t>(width) * rows, 0);
    draw(p, f, static_cast<float>(b.atlas->pixelSize), width, b.unclaimed);
  }
  b.grown = true;
  b.order.push_back(key);
  return &b.glyphs.emplace(key, p).first->second;
}

// The atlas for what the bake holds now: a new one after glyphs were added.
void publish(Baked& b) {
  if (!b.grown) return;
  auto next = std::make_shared<FontAtlas>(*b.atlas);
  next->id = state().nextId++;
  next->height = b.height;
  b.atlas = std::move(next);
  b.grown = false;
}

Baked* bake(bool bold, int pixelSize) {
  auto& slot = state().baked[{bold, pixelSize}];
  if (slot) return slot.get();
  const Face* latin = faces(bold)[kLatin].get();
  if (!latin) return nullptr;
  const float em = static_cast<float>(pixelSize);
  const float scale = latin->scaleFor(em);
  // Printable Latin-1, tallest first, so shelves pack tight.
  std::vector<std::pair<int, int>> glyphs;  // height, glyph
  double area = 0.0;
  for (int c = 32; c < 256; ++c) {
    if (c >= 127 && c < 160) continue;
    const int glyph = stbtt_FindGlyphIndex(&latin->info, c);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&latin->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    area += static_cast<double>(x1 - x0 + kPad) * (y1 - y0 + kPad);
    glyphs.emplace_back(y1 - y0, glyph);
  }
  std::stable_sort(glyphs.begin(), glyphs.end(), [](auto a, auto b) { return a.first > b.first; });
  int width = 64;
  while (static_cast<double>(width) * width < area) width *= 2;
  auto baked = std::make_unique<Baked>();
  auto atlas = std::make_shared<FontAtlas>();
  atlas->bold = bold;
  atlas->pixelSize = pixelSize;
  atlas->width = width;
  baked->atlas = atlas;
  for (const auto& [height, glyph] : glyphs) place(*baked, kLatin, glyph);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&latin->info, &ascent, &descent, &gap);
  baked->ascent = static_cast<float>(ascent) * scale;
  baked->lineHeight = static_cast<float>(ascent - descent + gap) * scale;
  atlas->id = state().nextId++;
  atlas->height = baked->height;
  baked->grown = false;
  slot = std::move(baked);
  return slot.get();
}

// UTF-8 to code points; broken bytes as '?', tabs as spaces, no carriage returns.
std::vector<char32_t> decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    bool valid = length > 0 && i + length <= s.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    i += valid ? length : 1;
    if (!valid) cp = kMissing;
    if (cp == '\r') continue;
    out.push_back(cp == '\t' ? ' ' : cp);
  }
  return out;
}

bool isHan(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Chinese breaks between any two characters, but not before its closing
// punctuation nor after its opening brackets.
bool breaksBefore(char32_t previous, char32_t c) {
  static constexpr char32_t kNoBreakBefore[] = {0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1A,
                                                0xFF1B, 0xFF09, 0x300D, 0x300F, 0x2026, 0xFF0E};
  static constexpr char32_t kNoBreakAfter[] = {0xFF08, 0x300C, 0x300E};
  if (!isHan(previous) && !isHan(c)) return false;
  if (std::find(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), c) != std::end(kNoBreakBefore)) return false;
  return std::find(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), previous) == std::end(kNoBreakAfter);
}

struct ShapedGlyph {
  int face;
  int glyph;
  std::size_t cluster;  // the first character it draws
  float advance, dx, dy;
};

struct Run {
  std::size_t begin, end;
  FriBidiLevel level;
  std::vector<ShapedGlyph> glyphs;  // in visual order
};

struct Line {
  std::vector<ShapedGlyph> glyphs;  // in visual order, dx made the pen position
  float width = 0.0f;
};

// The face of each character: the one before it for spaces, digits and
// marks that face has, else its script's own, else the first that has it.
std::vector<int> chooseFaces(std::vector<char32_t>& text, const std::array<std::unique_ptr<Face>, kFaceCount>& set) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  const auto has = [&](int face, char32_t c) {
    return set[static_cast<std::size_t>(face)] && set[static_cast<std::size_t>(face)]->has(c);
  };
  std::vector<int> out(text.size(), kLatin);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, text[i]);
    const bool shared = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
    const int own = script == HB_SCRIPT_ARABIC ? kArabic
                    : script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
                            script == HB_SCRIPT_BOPOMOFO
                        ? kHan
                        : kLatin;
    int chosen = -1;
    // Direction marks and isolates: read by FriBidi, drawn as nothing.
    const bool control = (text[i] >= 0x200B && text[i] <= 0x200F) || (text[i] >= 0x202A && text[i] <= 0x202E) ||
                         (text[i] >= 0x2060 && text[i] <= 0x2069);
    if (control) chosen = i > 0 ? out[i - 1] : kLatin;
    if (chosen < 0 && shared && i > 0 && has(out[i - 1], text[i])) chosen = out[i - 1];
    if (chosen < 0 && has(own, text[i])) chosen = own;
    for (int f = 0; chosen < 0 && f < kFaceCount; ++f) {
      if (has(f, text[i])) chosen = f;
    }
    if (chosen < 0) {
      text[i] = kMissing;
      chosen = kLatin;
    }
    out[i] = chosen;
  }
  return out;
}

// One paragraph shaped run by run (one face, one direction each) and broken
// into lines no wider than `maxWidth` pixels, each in visual order.
std::vector<Line> shapeParagraph(std::vector<char32_t> text, float maxWidth, bool rightToLeft, const Baked& baked,
                                 bool& brokeWord) {
  const std::size_t n = text.size();
  if (n == 0) return {Line{}};
  const auto& set = faces(baked.atlas->bold);
  const std::vector<int> faceOf = chooseFaces(text, set);
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  const auto length = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n, 0);
  fribidi_get_bidi_types(chars, length, types.data());
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  // Right to left in a language written so, where the paragraph has a letter
  // of it: a clock, a number or a Latin name reads left to right anyway.
  const bool hasRightToLeft = std::any_of(types.begin(), types.end(),
                                          [](FriBidiCharType t) { return FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t); });
  FriBidiParType base = rightToLeft && hasRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0) {
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
  }

  State& s = state();
  if (!s.buffer) s.buffer = hb_buffer_create();
  std::vector<Run> runs;
  std::vector<float> widths(n, 0.0f);
  for (std::size_t begin = 0; begin < n;) {
    std::size_t end = begin + 1;
    while (end < n && levels[end] == levels[begin] && faceOf[end] == faceOf[begin]) ++end;
    const Face& face = *set[static_cast<std::size_t>(faceOf[begin])];
    hb_buffer_clear_contents(s.buffer);
    hb_buffer_add_utf32(s.buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(n),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(s.buffer, (levels[begin] & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(s.buffer);
    hb_shape(face.font, s.buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(s.buffer, &count);
    const float scale = face.scaleFor(static_cast<float>(baked.atlas->pixelSize));
    Run run{begin, end, levels[begin], {}};
    for (unsigned g = 0; g < count; ++g) {
      const ShapedGlyph shaped{faceOf[begin],
                               static_cast<int>(info[g].codepoint),
                               info[g].cluster,
                               static_cast<float>(position[g].x_advance) * scale,
                               static_cast<float>(position[g].x_offset) * scale,
                               static_cast<float>(position[g].y_offset) * scale};
      widths[shaped.cluster] += shaped.advance;
      run.glyphs.push_back(shaped);
    }
    runs.push_back(std::move(run));
    begin = end;
  }

  // Greedy breaks in reading order: a line ends before its last space or
  // Chinese break that fits, or inside a word that alone is too wide.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (std::size_t start = 0; start < n;) {
    float w = 0.0f;
    std::size_t cut = std::string::npos;
    std::size_t i = start;
    for (; i < n; ++i) {
      if (i > start && (text[i] == ' ' || breaksBefore(text[i - 1], text[i]))) cut = i;
      if (text[i] != ' ' && w + widths[i] > maxWidth && i > start) break;
      w += widths[i];
    }
    if (i == n) {
      spans.emplace_back(start, n);
      break;
    }
    const std::size_t end = cut != std::string::npos ? cut : i;
    brokeWord = brokeWord || cut == std::string::npos;
    spans.emplace_back(start, end);
    start = end;
    while (start < n && text[start] == ' ') ++start;
  }

  std::vector<Line> lines;
  for (const auto& [begin, end] : spans) {
    // The pieces of the runs on this line, then reversed level by level (rule L2).
    std::vector<Run> pieces;
    for (const Run& run : runs) {
      if (run.end <= begin || run.begin >= end) continue;
      Run piece{std::max(run.begin, begin), std::min(run.end, end), run.level, {}};
      for (const ShapedGlyph& g : run.glyphs) {
        if (g.cluster >= begin && g.cluster < end) piece.glyphs.push_back(g);
      }
      pieces.push_back(std::move(piece));
    }
    int highest = 0, lowestOdd = 1000;
    for (const Run& p : pieces) {
      highest = std::max(highest, static_cast<int>(p.level));
      if ((p.level & 1) != 0) lowestOdd = std::min(lowestOdd, static_cast<int>(p.level));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
      for (std::size_t i = 0; i < pieces.size();) {
        if (pieces[i].level < level) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < pieces.size() && pieces[j].level >= level) ++j;
        std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    }
    Line line;
    for (const Run& p : pieces) {
      for (ShapedGlyph g : p.glyphs) {
        g.dx += line.width;
        line.width += g.advance;
        line.glyphs.push_back(g);
      }
    }
    lines.push_back(std::move(line));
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
  const std::size_t size = static_cast<std::size_t>(atlas.width) * atlas.height;
  auto found = state().baked.find({atlas.bold, atlas.pixelSize});
  if (found == state().baked.end()) {
    // The bake is gone: made again, it holds the same Latin-1 in the same places.
    const Baked* again = bake(atlas.bold, atlas.pixelSize);
    if (!again || again->atlas->width != atlas.width || again->height < atlas.height) return alpha;
    found = state().baked.find({atlas.bold, atlas.pixelSize});
  }
  Baked& b = *found->second;
  if (b.atlas->width != atlas.width || b.height < atlas.height) return alpha;
  if (b.unclaimed.empty()) return drawAll(b, atlas.height);
  if (b.atlas->id == atlas.id) {
    alpha.swap(b.unclaimed);
    return alpha;
  }
  // An older atlas of this bake: its rows of the pixels now.
  alpha.assign(b.unclaimed.begin(), b.unclaimed.begin() + static_cast<std::ptrdiff_t>(size));
  return alpha;
}

TextLayout Font::layout(const Text& text, glm::vec4 windowRect, float scale) {
  TextLayout out;
  if (text.text.empty()) return out;
  const float wanted = text.fontSize * scale;
  if (!bake(text.bold, std::clamp(static_cast<int>(std::lround(wanted)), 4, kLargestBake))) return out;
  const bool rightToLeft = Catalogue::current().language().rightToLeft;
  State& s = state();
  Text::Align align = text.align;
  if (text.mirrored && align != Text::Align::Center) {
    align = align == Text::Align::Left ? Text::Align::Right : Text::Align::Left;
  }
  auto key = std::make_tuple(text.text, text.bold, 0, wanted, static_cast<int>(align), rightToLeft, windowRect.x,
                             windowRect.y, windowRect.z, windowRect.w);
  if (auto kept = s.kept.find(key); kept != s.kept.end()) {
    const auto bakedNow = s.baked.find({text.bold, kept->second.atlas->pixelSize});
    if (bakedNow != s.baked.end() && bakedNow->second && bakedNow->second->atlas == kept->second.atlas) {
      return kept->second;
    }
  }

  // A text too long for its box (in some language) is drawn smaller, down
  // to kSmallest of its size, rather than cut off or broken inside a word.
  constexpr float kSmallest = 0.6f;
  const bool boxed = windowRect.z > 0.0f && windowRect.w > 0.0f;
  const std::vector<char32_t> all = decode(text.text);
  std::vector<Line> lines;
  Baked* baked = nullptr;
  float stretch = 1.0f;
  bool exact = true;
  std::vector<int> triedOnly;  // sizes baked here just to measure: dropped again below
  for (float size = wanted;; size = std::max(size * 0.92f, wanted * kSmallest)) {
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size)), 4, kLargestBake);
    if (!s.baked.count({text.bold, pixelSize})) triedOnly.push_back(pixelSize);
    baked = bake(text.bold, pixelSize);
    if (!baked) return out;
    // 1 unless the size is beyond the largest bake (or below the smallest).
    const float k = size / static_cast<float>(pixelSize);
    exact = std::abs(k - 1.0f) < 0.02f;
    stretch = exact ? 1.0f : k;
    lines.clear();
    bool brokeWord = false;
    for (std::size_t begin = 0; begin <= all.size();) {
      const auto newline = std::find(all.begin() + static_cast<std::ptrdiff_t>(begin), all.end(), U'\n');
      const auto end = static_cast<std::size_t>(newline - all.begin());
      std::vector<char32_t> paragraph(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                      all.begin() + static_cast<std::ptrdiff_t>(end));
      for (Line& line : shapeParagraph(std::move(paragraph), windowRect.z / stretch, rightToLeft, *baked, brokeWord)) {
        lines.push_back(std::move(line));
      }
      begin = end + 1;
    }
    out.fits = !brokeWord && baked->lineHeight * stretch * static_cast<float>(lines.size()) <= windowRect.w + 0.5f;
    if (out.fits || !boxed || size <= wanted * kSmallest + 0.01f) break;
  }
  for (const int size : triedOnly) {
    if (size != baked->atlas->pixelSize) s.baked.erase({text.bold, size});
  }

  const float lineHeight = baked->lineHeight * stretch;
  const float total = lineHeight * static_cast<float>(lines.size());
  const float top = windowRect.y + 0.5f * (windowRect.w - total);
  out.lines = static_cast<int>(lines.size());
  out.extent.y = total;
  std::vector<std::pair<const Placed*, glm::vec2>> drawn;  // placed glyph, window position
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float width = lines[l].width * stretch;
    out.extent.x = std::max(out.extent.x, width);
    float x = windowRect.x;
    if (align == Text::Align::Center) x += 0.5f * (windowRect.z - width);
    if (align == Text::Align::Right) x += windowRect.z - width;
    const glm::vec2 origin(std::round(x), std::round(top + baked->ascent * stretch + lineHeight * l));
    for (const ShapedGlyph& g : lines[l].glyphs) {
      const Placed* p = place(*baked, g.face, g.glyph);
      if (!p || p->w <= 0 || p->h <= 0) continue;
      glm::vec2 at(g.dx + static_cast<float>(p->x0), -g.dy + static_cast<float>(p->y0));
      if (exact) at = glm::round(at);
      drawn.emplace_back(p, origin + at * stretch);
    }
  }
  publish(*baked);
  const FontAtlas& atlas = *baked->atlas;
  const glm::vec2 texel = 1.0f / glm::vec2(atlas.width, atlas.height);
  for (const auto& [p, at] : drawn) {
    out.quads.push_back({{at.x, at.y, static_cast<float>(p->w) * stretch, static_cast<float>(p->h) * stretch},
                         {static_cast<float>(p->x) * texel.x, static_cast<float>(p->y) * texel.y,
                          static_cast<float>(p->x + p->w) * texel.x, static_cast<float>(p->y + p->h) * texel.y}});
  }
  out.atlas = baked->atlas;
  if (s.kept.size() >= kKeptLayouts) s.kept.clear();
  s.kept.emplace(std::move(key), out);
  return out;
}

void Font::reset() {
  State& s = state();
  s.kept.clear();
  s.baked.clear();
  for (auto& set : s.faces) {
    for (auto& face : set) face.reset();
  }
  s.tried = {};
}

}  // namespace platform
