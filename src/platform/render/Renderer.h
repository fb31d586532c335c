#pragma once
#include <functional>
#include <memory>

#include "platform/core/EngineSystem.h"

namespace platform {

class LitShaders;
class MeshBatches;
class ParticlePass;
class SceneTarget;
class Shader;
class ShadowMap;
class SkyPass;
class TextureCache;
class UiPainter;

// Draws the frame with OpenGL: every active camera in depth order (sky, lit
// and shadowed meshes, transparent ones, particles), then the HUD canvas.
// The 3-D pass is drawn at the resolution scale of the GraphicsQuality in
// force and stretched over the window with its edges smoothed, unless it is
// at full size in a multisampled window; the HUD is always at full size.
// The first camera is also where the audio listener hears from.
// Made only in windowed runs, once the window's GL context is current, so a
// headless run never touches GL.
class Renderer : public EngineSystem {
 public:
  struct Stats {
    int drawCalls = 0;
    int objects = 0;  // mesh renderers drawn, over all passes
    long triangles = 0;
    int cameras = 0;
    int particles = 0;
    int uiQuads = 0;
  };

  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  int order() const override { return 100; }
  void render() override;
  void sceneUnloaded(Scene&) override;

  // Runs as each frame starts drawing, before its first GL command: where
  // a window shows the frame before, drawn meanwhile.
  void beforeDrawing(std::function<void()> hook) { beforeDrawing_ = std::move(hook); }

  // What the last frame drew; for the benchmark and tests.
  const Stats& stats() const { return stats_; }

 private:
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshBatches> batches_;
  std::unique_ptr<ShadowMap> shadows_;
  std::unique_ptr<SceneTarget> target_;
  std::unique_ptr<SkyPass> sky_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiPainter> ui_;
  std::unique_ptr<LitShaders> lit_;
  std::unique_ptr<Shader> caster_;
  unsigned worldSampler_ = 0;
  float maxAnisotropy_ = 1.0f;  // 1: the driver filters no more than trilinearly
  float anisotropy_ = 1.0f;     // what worldSampler_ is set to
  int windowSamples_ = 0;       // multisampling of the window's own framebuffer
  Stats stats_;
  std::function<void()> beforeDrawing_;
};

}  // namespace platform
