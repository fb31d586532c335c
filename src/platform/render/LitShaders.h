#pragma once
#include <array>
#include <memory>

namespace platform {

class Shader;

// The lit mesh shader in its variants: with or without a texture (most
// scenery has none, and sampling is dear on software GL), and with or
// without point lights (only nights have them). Light is summed in linear
// space and written gamma-encoded; colours given by materials, vertices,
// textures and RenderSettings are taken as the sRGB values they look like.
class LitShaders {
 public:
  static constexpr int kMaxPointLights = 4;

  LitShaders();
  ~LitShaders();
  LitShaders(const LitShaders&) = delete;
  LitShaders& operator=(const LitShaders&) = delete;

  // Whether the frame's pair compiled and linked.
  bool ok() const;
  // The frame's pair: with point lights or without. The pair with lights is
  // compiled the first time it is chosen, as days never need it.
  void choose(bool pointLights);
  // The frame's two programs (untextured and textured), for uniforms shared by both.
  Shader& plain() { return *programs_[index(false)]; }
  Shader& textured() { return *programs_[index(true)]; }
  Shader& get(bool textured) { return textured ? this->textured() : plain(); }

 private:
  std::size_t index(bool textured) const { return static_cast<std::size_t>(lamps_ * 2 + (textured ? 1 : 0)); }
  std::array<std::unique_ptr<Shader>, 4> programs_;  // [lamps][textured]; empty: not needed yet
  int lamps_ = 0;
};

}  // namespace platform
