#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace platform {

class Sprite;

// GL textures of sprites, uploaded once per sprite (with mipmaps, so tiled
// ground does not shimmer) and dropped once the sprite is gone.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // 0 for a sprite without pixels.
  GLuint get(const std::shared_ptr<const Sprite>& sprite);
  void collect();

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    GLuint texture = 0;
  };
  std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace platform
