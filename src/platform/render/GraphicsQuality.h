#pragma once

namespace platform {

// How much picture the renderer buys with its frame time. Medium is the
// default and holds the frame budget on software GL at 1280x720.
enum class Quality { Low, Medium, High };

// What one quality level means. The renderer reads the current one every
// frame, so a change shows at once; multisampling is asked of the window
// when it opens, and textures are painted at the detail in force when the
// first scene is built.
struct GraphicsQuality {
  Quality level;
  float resolutionScale;  // of the 3-D pass; the HUD is always drawn at full size
  int samples;            // multisampling wanted of the window; 0: none
  bool edgeFilter;        // smooth edges after the 3-D pass when not multisampled
  int shadowSize;         // texels along the shadow map's side
  int shadowTaps;         // filtered shadow-map taps per pixel: 1 or 4
  int textureSize;        // texels along a world texture's side, at most (larger pictures are halved to fit)
  int surfaceSize;        // texels along a painted ground or wall picture's side (a dozen tile the world)
  int anisotropy;         // anisotropic filtering of world textures where a GPU has it (software GL: none); 1: none
  bool glossy;            // highlights and the sky's reflection on glossy materials
  float drawDistance;     // metres; cameras see no farther
  bool extraViews;        // the cameras marked extraView are drawn

  static const GraphicsQuality& of(Quality level);
  static const GraphicsQuality& current();
  static void setQuality(Quality level);
};

}  // namespace platform
