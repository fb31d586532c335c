#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace platform {

class Sprite;

// GL textures of sprites, uploaded once per sprite and dropped once the
// sprite is gone. Mipmaps are made only for sprites the world draws (tiled
// ground must not shimmer): the HUD draws its pictures at about their own
// size, and making mipmaps for every one of them cost most of the first
// frame on a software renderer.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // 0 for a sprite without pixels.
  GLuint get(const std::shared_ptr<const Sprite>& sprite, bool mipmaps = false);
  void collect();

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    GLuint texture = 0;
    bool mipmapped = false;
  };
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace platform
