#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Button;
class Canvas;
struct FontAtlas;
class Image;
class Shader;
class Sprite;
class Text;
class TextureCache;
class UiElement;

// Draws the HUD over the 3D view in window pixels: images (sprite or colour,
// fills, rounded corners), button looks and shine, and text from the font
// atlas, and the keyboard focus ring over all. Quads are batched until the
// texture changes.
class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Returns the number of quads drawn.
  int draw(const Canvas& canvas, TextureCache& textures, glm::vec2 window);

 private:
  enum Mode { kPicture = 0, kGlyph = 1, kShine = 2, kOutlinedGlyph = 3 };
  struct Vertex {
    glm::vec2 position, uv;
    glm::vec4 color;
    glm::vec2 local, half;  // pixels from the element's centre; its half size
    float radius, shape, mode, unused;
  };
  // Maps a canvas point to window pixels, through the rotations of the element and its parents.
  struct Placement {
    const Canvas* canvas;
    glm::mat3 rotation{1.0f};  // canvas -> canvas
    glm::vec2 toWindow(glm::vec2 canvasPoint) const;
  };
  struct Quad {
    glm::vec4 rect;    // canvas x, y, width, height
    glm::vec4 uvRect;  // u0, v0, u1, v1
    glm::vec4 color;
    glm::vec4 frame;  // the whole element's canvas rect, for corners and the radial fill
    float radius = 0.0f;
    float shape = -1.0f;  // pictures: radial fill shown (0..1, negative: none); shine: band position
    Mode mode = kPicture;
  };

  void drawImage(const Image& image, const Placement& placement);
  void drawText(const Text& text, const Placement& placement);
  void drawFocusRing(const Button& button, const Placement& placement, glm::vec3 ringColour);
  void add(const Quad& quad, const Placement& placement);
  void addSliced(const Quad& quad, const Sprite& sprite, const Placement& placement);
  void useTexture(GLuint texture);
  void endRun();
  GLuint atlasTexture(const std::shared_ptr<const FontAtlas>& atlas);
  // Gives back the textures of font atlases no text has drawn from for a
  // while (the menu's sizes, once in a level); they are packed again if wanted.
  void releaseIdleAtlases();
  void flush();
  Placement placementOf(const UiElement& element) const;

  std::unique_ptr<Shader> shader_;
  GLuint vao_ = 0, buffer_ = 0, indices_ = 0, white_ = 0, sampler_ = 0;
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
  // Quads drawn with one texture, in order: a run a texture change.
  struct Run {
    GLuint texture;
    std::size_t first, vertices;
  };
  std::vector<Run> runs_;
  std::size_t runStart_ = 0;
  static constexpr std::uint64_t kAtlasIdleFrames = 60;
  struct Atlas {
    GLuint texture;
    std::uint64_t drawn;  // the frame it was last drawn from
  };
  std::unordered_map<std::uint64_t, Atlas> atlases_;  // font atlases by id
  const Canvas* canvas_ = nullptr;
  TextureCache* textures_ = nullptr;
  int quads_ = 0;
};

}  // namespace platform
