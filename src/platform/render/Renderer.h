#pragma once
#include <memory>

#include "platform/core/EngineSystem.h"

namespace platform {

class MeshBatches;
class ParticlePass;
class Shader;
class ShadowMap;
class SkyPass;
class TextureCache;
class UiPainter;

// Draws the frame with OpenGL: every active camera in depth order (sky, lit
// and shadowed meshes, transparent ones, particles), then the HUD canvas.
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

  // What the last frame drew; for the benchmark and tests.
  const Stats& stats() const { return stats_; }

 private:
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshBatches> batches_;
  std::unique_ptr<ShadowMap> shadows_;
  std::unique_ptr<SkyPass> sky_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiPainter> ui_;
  std::unique_ptr<Shader> lit_, caster_;
  unsigned worldSampler_ = 0;
  Stats stats_;
};

}  // namespace platform
