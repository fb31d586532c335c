#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Text;

// Glyphs of one weight at one pixel size in a coverage bitmap the renderer
// uploads (Font::pixels). Printable Latin-1 is baked when the atlas is made;
// glyphs of other scripts are added as texts ask for them, and each addition
// gives a new FontAtlas with a new id, so an id still names one texture and
// glyphs already placed never move. Glyphs sit `kPadding` pixels apart, room
// for an outline drawn by sampling around each glyph.
struct FontAtlas {
  static constexpr int kPadding = 2;
  std::uint64_t id = 0;  // unique for the run, never reused
  bool bold = false;
  int pixelSize = 0;
  int width = 0;
  int height = 0;
};

// One glyph to draw: window pixels and atlas UVs.
struct GlyphQuad {
  glm::vec4 rect;  // x, y (top-left), width, height
  glm::vec4 uv;    // u0, v0 (top), u1, v1
};

// A string laid out inside a rectangle.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::shared_ptr<const FontAtlas> atlas;  // null when the font could not be read
  int lines = 0;
  glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
  // Every line inside the rectangle's height and no word broken across
  // lines, at the size asked for or a smaller one.
  bool fits = true;
};

// Text shaped with HarfBuzz in the faces fontconfig finds: DejaVu Sans, with
// Noto Sans Arabic for Arabic and WenQuanYi Micro Hei for Chinese, a face
// chosen per character by its script and what each face covers. Lines run
// in the order of the Unicode bidirectional algorithm (FriBidi), right to
// left first when the language in force is written so. Atlases are per
// (weight, whole pixel size), so text stays crisp at the canvas scale in
// force. Nothing is read or baked until a layout is asked for: headless runs
// never do.
class Font {
 public:
  // The text's string (UTF-8; a character no face has shows as '?') in the
  // window rectangle (x, y, width, height in pixels) at canvas `scale`:
  // lines aligned left, centred or right and the block centred vertically;
  // lines break at spaces, and between Chinese characters, when wider than
  // the rectangle, and a newline starts a new line. A text that would not
  // fit so is drawn smaller, down to 60% of its size.
  static TextLayout layout(const Text& text, glm::vec4 windowRect, float scale);
  // The atlas for a weight at a pixel size (at least 4), baking it if needed.
  static std::shared_ptr<const FontAtlas> atlas(bool bold, int pixelSize);
  // The atlas's width * height coverage, row 0 at the top, for a renderer
  // to upload: the bake's own the first time, drawn again after that (the
  // bake keeps no pixels once they are taken).
  static std::vector<std::uint8_t> pixels(const FontAtlas& atlas);
  // Drops every baked atlas and loaded face (tests).
  static void reset();
};

}  // namespace platform
