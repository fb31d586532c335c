/*
 * Turns sprites into GL textures, keyed by the sprite's address and tied to it only by a weak
 * pointer, so caching keeps no sprite alive. get() returns the stored texture or uploads one,
 * painting pixels on demand and shrinking large ones when mipmaps are asked for; collect() deletes
 * textures whose sprite is gone. Callers must run collect() from time to time, since get() drops a
 * stale entry only when its address comes up again. The GL context must be current throughout, the
 * destructor included.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/GlCounters.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Sprite.h"

namespace platform {
namespace {
// Half the size each way, each texel the mean of four.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // An odd last column or row is dropped: 5 texels become 2, read from 0 to 3. A side of 1 stays
  // 1, and the clamps below make its one texel stand for both.
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  const auto at = [&](int x, int y, int c) {
    return static_cast<int>(
        rgba[(static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 +
             static_cast<std::size_t>(c)]);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum =
            at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to nearest: a sum of 6 gives 2 where plain division gives 1.
        out[(static_cast<std::size_t>(y) * w + x) * 4 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  width = w;
  height = h;
  return out;
}
}  // namespace

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::get(const std::shared_ptr<const Sprite>& sprite, bool mipmaps) {
  const auto bytes = [](const Sprite& s) { return static_cast<std::size_t>(s.width) * s.height * 4; };
  if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
      (!sprite->paint && sprite->rgba.size() < bytes(*sprite))) {
    return 0;
  }
  auto it = entries_.find(sprite.get());
  // A new sprite can be allocated at a dead one's address. The old weak pointer does not lock to
  // it, and without this test the old picture would be returned.
  if (it != entries_.end() && it->second.sprite.lock() != sprite) {
    glDeleteTextures(1, &it->second.texture);
    entries_.erase(it);
    it = entries_.end();
  }
  // A mipmapped texture serves both kinds of caller; one without goes on below to gain its chain.
  if (it != entries_.end() && (it->second.mipmapped || !mipmaps)) return it->second.texture;

  // Uploading must not change what is bound: the HUD may have quads pending.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (it == entries_.end()) {
    Entry entry{sprite, 0};
    glGenTextures(1, &entry.texture);
    counted::glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A picture painted on demand hands its pixels over here and keeps none.
    const std::vector<std::uint8_t> painted = sprite->paint ? sprite->paint() : std::vector<std::uint8_t>();
    const std::vector<std::uint8_t>& given = sprite->paint ? painted : sprite->rgba;
    // The world's pictures keep no more detail than the quality allows.
    int width = sprite->width, height = sprite->height;
    std::vector<std::uint8_t> smaller;
    const int most = GraphicsQuality::current().textureSize;
    // With a limit of 256, 1000 by 600 goes to 500 by 300 and then 250 by 150. The limit must be
    // at least 1, as no side shrinks below that.
    while (mipmaps && given.size() >= bytes(*sprite) && (width > most || height > most)) {
      smaller = halved(smaller.empty() ? given : smaller, width, height);
    }
    const std::vector<std::uint8_t>& rgba = smaller.empty() ? given : smaller;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.size() >= static_cast<std::size_t>(width) * height * 4 ? rgba.data() : nullptr);
    // The HUD samples with the texture's own filter; the world brings a sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    it = entries_.emplace(sprite.get(), entry).first;
  } else {
    counted::glBindTexture(GL_TEXTURE_2D, it->second.texture);
  }
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    it->second.mipmapped = true;
  }
  counted::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return it->second.texture;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.sprite.expired()) {
      glDeleteTextures(1, &it->second.texture);
      // erase() invalidates the iterator but returns the next, hence no step here.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
