// Paints the game's icon at each hicolor size: make_icons OUTDIR writes
// OUTDIR/NxN/apps/shuttle-duty.png. Run by the build, so no picture is kept
// in the repository without the code that made it.
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteFactory.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icons OUTDIR\n", stderr);
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const auto dir = std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    const auto icon = platform::SpriteFactory::appIcon(size);
    const std::string file = (dir / "shuttle-duty.png").string();
    if (!stbi_write_png(file.c_str(), icon->width, icon->height, 4, icon->rgba.data(), icon->width * 4)) {
      std::fprintf(stderr, "make_icons: could not write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
