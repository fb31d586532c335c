#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Text;

// Glyphs of one face at one pixel size, baked once (printable Latin-1) into
// a coverage bitmap the renderer uploads (Font::pixels). An atlas never
// changes after it is made, so its id names its texture. Glyphs sit
// `kPadding` pixels apart, room for an outline drawn by sampling around
// each glyph.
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
};

// DejaVu Sans, regular and bold, baked per (face, whole pixel size) on first
// use at that size, so text stays crisp at the canvas scale in force. Nothing
// is read or baked until a layout is asked for: headless runs never do.
class Font {
 public:
  // The text's string (UTF-8; what is not printable Latin-1 shows as '?')
  // in the window rectangle (x, y, width, height in pixels) at canvas
  // `scale`: lines aligned left, centred or right and the block centred
  // vertically; words wrap when wider than the rectangle, and a newline
  // starts a new line.
  static TextLayout layout(const Text& text, glm::vec4 windowRect, float scale);
  // The atlas for a face at a pixel size (at least 4), baking it if needed.
  static std::shared_ptr<const FontAtlas> atlas(bool bold, int pixelSize);
  // The atlas's width * height coverage, row 0 at the top, for a renderer
  // to upload: the bake's own the first time, packed again after that (the
  // bake keeps no pixels once they are taken).
  static std::vector<std::uint8_t> pixels(const FontAtlas& atlas);
  // Drops every baked atlas and loaded face (tests).
  static void reset();
};

}  // namespace platform
