#pragma once
#include <epoxy/gl.h>
#include <array>
#include <memory>

namespace platform {

class Shader;

// The lit mesh shader in its variants: with or without a texture (most
// scenery has none, and sampling is dear on software GL), with or without
// point lights (only nights have them), and matte or glossy. Matte is what
// most scenery is, and costs what it did before highlights came: glossy
// materials alone pay for the GGX highlight, the sky's reflection and, when
// a model brings them, normal, occlusion and metal-roughness maps. Light is
// summed in linear space, eased through a filmic shoulder and written
// gamma-encoded; colours given by materials, vertices, textures and
// RenderSettings are taken as the sRGB values they look like.
class LitShaders {
 public:
  static constexpr int kMaxPointLights = 4;
  // GLSL for `vec3 filmic(vec3 linear)` with `uniform float uExposure`:
  // straight through the darks and mid-tones (so the sky and fog match
  // across the horizon), a shoulder that eases highlights toward white.
  static const char* const kToneMap;

  enum class Kind { Plain, Textured, Glossy, GlossyTextured, GlossyMapped };
  static constexpr int kKinds = 5;
  // Texture units the glossy-mapped kind reads besides the colour on 0 and
  // the shadow map on 1.
  static constexpr int kNormalUnit = 2, kOcclusionUnit = 3, kMetalRoughUnit = 4;

  LitShaders();
  ~LitShaders();
  LitShaders(const LitShaders&) = delete;
  LitShaders& operator=(const LitShaders&) = delete;

  // Whether the frame's programs compiled and linked.
  bool ok() const;
  // The frame's programs: with point lights or without, glossy kinds or
  // only matte ones (a cheaper picture). Each program is compiled the first
  // time it is chosen, as days never need lamps; the mapped kind only once
  // `maps` asks for it.
  void choose(bool pointLights, bool glossy, bool maps);
  // The kind the frame's set draws `kind` with: glossy kinds fall back to
  // matte when the set has none, the mapped kind to glossy textured.
  Kind resolve(Kind kind) const;
  static bool textured(Kind kind) { return kind != Kind::Plain && kind != Kind::Glossy; }
  Shader& get(Kind kind) { return *programs_[index(resolve(kind))]; }
  // Every program of the frame's set, for the uniforms they share.
  template <typename F>
  void forEach(F&& f) {
    for (int k = 0; k < kKinds; ++k) {
      if (Shader* s = programs_[index(static_cast<Kind>(k))].get(); s && (glossy_ || k < 2)) f(*s);
    }
  }
  // A white picture and a flat normal, for a glossy-mapped material that
  // lacks one of its maps.
  GLuint white() const { return white_; }
  GLuint flatNormal() const { return flatNormal_; }

 private:
  std::size_t index(Kind kind) const { return static_cast<std::size_t>(lamps_ * kKinds + static_cast<int>(kind)); }
  std::array<std::unique_ptr<Shader>, 2 * kKinds> programs_;  // [lamps][kind]; empty: not needed yet
  int lamps_ = 0;
  bool glossy_ = false;
  bool maps_ = false;
  GLuint white_ = 0;
  GLuint flatNormal_ = 0;
};

}  // namespace platform
