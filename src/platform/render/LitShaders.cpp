/*
 * Builds the GLSL programs for lit surfaces from one vertex and one fragment source, switched by
 * flags per kind of material and with or without lamps. choose() sets which features are on and
 * builds the programs they need that are not there yet; resolve() then maps a material's kind to
 * one those settings provide, and ok() checks the same set. Construction, choose() and destruction
 * make or delete GL objects, so they need a current GL context.
 */
#include "platform/render/LitShaders.h"

#include <string>

#include "platform/render/GlCounters.h"
#include "platform/render/Shader.h"

namespace platform {

// Values up to 0.8 after exposure pass unchanged; the rest is squeezed into the last 0.2 and nears
// 1 without a hard cut. 1.0 becomes 0.8 + 0.2 * 0.2 / 0.4 = 0.9, and 1.8 about 0.97. The curve
// leaves the knee with slope 1, so no edge shows there. It works on linear colour, channel by
// channel, before the square root that encodes it.
const char* const LitShaders::kToneMap = R"(
uniform float uExposure;
vec3 filmic(vec3 c) {
  c *= uExposure;
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * over / (over + 0.2);
}
)";

namespace {
// World-space vertices, merged per pass (see MeshBatches). Sunlight, the
// sky's ambient and fog distance are found per vertex (flat faces lose
// nothing), so the software rasteriser sets up and interpolates few values
// per triangle. Gamma 2 stands in for sRGB: a square and a square root are
// cheap on every GPU.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow map texture coordinates and depth
uniform float uNormalBias;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform vec3 uSkyAmbient;      // linear, as are the two below: on faces that look up,
uniform vec3 uHorizonAmbient;  // on walls,
uniform vec3 uGroundAmbient;   // and on faces that look down at the ground
uniform float uEmission;
out vec4 vColor;
out vec3 vShadow;
out vec3 vAmbient;
out vec2 vLight;  // x: how squarely the sun meets the surface, y: depth along the view (for fog)
#if TEXTURED
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform float uWorldProjected;
out vec2 vUv;
#endif
#if LAMPS || GLOSSY
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
  vec3 normal = normalize(aNormal);
#if TEXTURED
  vec2 uv = aUv;
  // Top-down on the ground, along the wall (metres across, metres up) elsewhere.
  // Walls-only pictures (uWorldProjected 2) show their bottom row on tops.
  vUv = aUv * uTexScale + uTexOffset;
  if (uWorldProjected > 0.5) {
    vec2 wall = normal.xz / max(length(normal.xz), 1e-4);
    bool top = abs(normal.y) > 0.7;
    uv = top ? aPosition.xz : vec2(dot(aPosition.xz, vec2(-wall.y, wall.x)), aPosition.y);
    vUv = (top && uWorldProjected > 1.5) ? vec2(0.5, 0.02) : uv * uTexScale + uTexOffset;
  }
#endif
#if LAMPS || GLOSSY
  vWorld = aPosition;
  vNormal = normal;
#endif
  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
  vShadow = (uShadowMatrix * vec4(aPosition + normal * uNormalBias, 1.0)).xyz;
  vAmbient = mix(uHorizonAmbient, normal.y > 0.0 ? uSkyAmbient : uGroundAmbient, abs(normal.y)) + uEmission;
  vLight = vec2(max(dot(normal, -uLightDir), 0.0), dot(aPosition - uEye, uViewForward));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLitFragment = R"(
precision mediump float;
uniform mediump sampler2DShadow uShadowMap;
uniform float uShadowed;
uniform float uShadowTaps;
uniform float uShadowTexel;  // one shadow map texel in uv
uniform float uUnlit;
uniform vec3 uLightColor;   // linear, as are the colours below
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec4 vColor;
in vec3 vShadow;
in vec3 vAmbient;
in vec2 vLight;
out vec4 fragColor;
#if TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
#if LAMPS || GLOSSY
in vec3 vWorld;
in vec3 vNormal;
#endif
#if LAMPS
uniform vec4 uLampPosition[4];   // xyz, range
uniform vec4 uLampDirection[4];  // forward, cosine of the cone's edge (-1: all round)
uniform vec3 uLampColor[4];
uniform int uLampCount;
#endif
#if GLOSSY
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
#endif
#if MAPS
uniform sampler2D uNormalMap;
uniform sampler2D uOcclusionMap;
uniform sampler2D uMetalRoughMap;

// Tangent space from the screen-space change of position and uv, so that
// meshes need no tangents.
vec3 mapped(vec3 n) {
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
  vec3 p2 = cross(dp2, n), p1 = cross(n, dp1);
  vec3 t = p2 * duv1.x + p1 * duv2.x;
  vec3 b = p2 * duv1.y + p1 * duv2.y;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
  vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * scale, b * scale, n) * m);
}
#endif

float sunlight() {
  if (uShadowed < 0.5) return 1.0;
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  if (uShadowTaps < 2.0) return texture(uShadowMap, p);
  // Four filtered taps a texel apart: a soft edge two texels wide, with no texel steps.
  vec2 d = vec2(uShadowTexel);
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
}

void main() {
  vec4 base = vColor;
#if TEXTURED
  vec4 picture = texture(uTexture, vUv);
  base *= vec4(picture.rgb * picture.rgb, picture.a);
#endif
  vec3 rgb = base.rgb;
  if (uUnlit < 0.5) {
    vec3 ambient = vAmbient;
#if GLOSSY
    vec3 n = normalize(vNormal);
    float rough = uRoughness;
    float metal = uMetallic;
#if MAPS
    n = mapped(n);
    ambient *= texture(uOcclusionMap, vUv).r;
    vec2 metalRough = texture(uMetalRoughMap, vUv).gb;
    rough *= metalRough.x;
    metal *= metalRough.y;
#endif
    rough = max(rough, 0.08);
    vec3 l = -uLightDir;
    vec3 v = normalize(uEye - vWorld);
    float diffuse = max(dot(n, l), 0.0) * sunlight();
    // GGX highlight with Kelemen's visibility term: sharp and cheap.
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float lh = max(dot(l, h), 0.1);
    float a2 = rough * rough * rough * rough;
    float d = nh * nh * (a2 - 1.0) + 1.0;
    vec3 f0 = mix(vec3(0.04), rgb, metal);
    vec3 highlight = (f0 + (1.0 - f0) * pow(1.0 - lh, 5.0)) * (a2 / (12.566 * d * d * lh * lh));
    // The sky seen in the surface, dimmer and duller the rougher it is.
    float grazing = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, clamp(reflect(-v, n).y, 0.0, 1.0));
    vec3 mirror = (f0 + (max(vec3(1.0 - rough), f0) - f0) * grazing) * sky * (1.0 - 0.8 * rough) * ambient /
                  max(vAmbient, vec3(1e-3));
    rgb *= 1.0 - metal;
#else
    float diffuse = vLight.x;
    if (diffuse > 0.0) diffuse *= sunlight();
#endif
    vec3 light = ambient + uLightColor * diffuse;
#if LAMPS
    vec3 normal = normalize(vNormal);
    for (int i = 0; i < uLampCount; ++i) {
      vec3 toLamp = uLampPosition[i].xyz - vWorld;
      float reach = uLampPosition[i].w;
      float fade = max(1.0 - dot(toLamp, toLamp) / (reach * reach), 0.0);
      vec3 dir = normalize(toLamp);
      float cone = smoothstep(uLampDirection[i].w, mix(uLampDirection[i].w, 1.0, 0.3), dot(-dir, uLampDirection[i].xyz));
      light += uLampColor[i] * (fade * fade * cone * max(dot(normal, dir), 0.0));
    }
#endif
    rgb *= light;
#if GLOSSY
    rgb += highlight * uLightColor * diffuse + mirror;
#endif
  }
  rgb = mix(uFogColor, rgb, exp(-uFogDensity * max(vLight.y, 0.0)));
  fragColor = vec4(sqrt(filmic(rgb)), base.a);
}
)";

std::unique_ptr<Shader> variant(LitShaders::Kind kind, bool lamps) {
  using Kind = LitShaders::Kind;
  // Indexed by the Kind value, so the order must follow the enum.
  static const char* const names[] = {"lit", "lit textured", "lit glossy", "lit glossy textured", "lit glossy mapped"};
  const bool textured = LitShaders::textured(kind);
  const bool glossy = kind == Kind::Glossy || kind == Kind::GlossyTextured || kind == Kind::GlossyMapped;
  // Off flags are written as 0 rather than left out, since #if on an undefined name is an error in
  // GLSL.
  const auto flag = [](const char* name, bool on) { return std::string("#define ") + name + (on ? " 1\n" : " 0\n"); };
  // #version has to come first in a shader. Both stages get the same flags, so the vertex outputs
  // match the fragment inputs. The MAPS code reads vUv and vWorld, so it needs TEXTURED and GLOSSY
  // on as well.
  const std::string defines = "#version 330 core\n" + flag("TEXTURED", textured) + flag("LAMPS", lamps) +
                              flag("GLOSSY", glossy) + flag("MAPS", kind == Kind::GlossyMapped);
  const std::string name = std::string(names[static_cast<int>(kind)]) + (lamps ? " with lamps" : "");
  return std::make_unique<Shader>(name.c_str(), (defines + kLitVertex).c_str(),
                                  (defines + LitShaders::kToneMap + kLitFragment).c_str());
}

// One level is a full mipmap chain for a 1x1 picture, so GL's default filter can sample it. The
// last bind leaves the active texture unit without a 2-D texture.
GLuint onePixel(const unsigned char (&rgba)[4]) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  counted::glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  counted::glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}
}  // namespace

// In the shader's products white changes nothing, and 128, 128, 255 decodes to about (0.004,
// 0.004, 1), a normal that stays practically straight. The call to choose() makes the basic
// programs at once, so ok() has something to check before a caller picks features.
LitShaders::LitShaders() : white_(onePixel({255, 255, 255, 255})), flatNormal_(onePixel({128, 128, 255, 255})) {
  choose(false, false, false);
}

LitShaders::~LitShaders() {
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &flatNormal_);
}

// Can be called again whenever the settings change. Programs built earlier are kept, so going back
// to a former choice builds nothing.
void LitShaders::choose(bool pointLights, bool glossy, bool maps) {
  lamps_ = pointLights ? 1 : 0;
  glossy_ = glossy;
  // Maps need the glossy code, so asking for them alone counts as no maps.
  maps_ = glossy && maps;
  for (int k = 0; k < kKinds; ++k) {
    const auto kind = static_cast<Kind>(k);
    // The first two kinds are wanted under any settings. Glossy without maps adds the other kinds
    // except GlossyMapped. ok() repeats this test and must change along with it.
    const bool wanted = k < 2 || (glossy_ && (kind != Kind::GlossyMapped || maps_));
    if (wanted && !programs_[index(kind)]) programs_[index(kind)] = variant(kind, pointLights);
  }
}

LitShaders::Kind LitShaders::resolve(Kind kind) const {
  // This step comes first so that its result can fall further: with gloss off, GlossyMapped
  // becomes GlossyTextured and then Textured. The other way round it would end at GlossyTextured,
  // which choose() need not have built.
  if (kind == Kind::GlossyMapped && !maps_) kind = Kind::GlossyTextured;
  if (!glossy_ && kind == Kind::Glossy) kind = Kind::Plain;
  if (!glossy_ && kind == Kind::GlossyTextured) kind = Kind::Textured;
  return kind;
}

bool LitShaders::ok() const {
  for (int k = 0; k < kKinds; ++k) {
    const auto kind = static_cast<Kind>(k);
    const bool wanted = k < 2 || (glossy_ && (kind != Kind::GlossyMapped || maps_));
    // choose() has filled each wanted slot, so the pointer is not null here. Kinds that are not
    // wanted may be null and are passed over.
    if (wanted && !programs_[index(kind)]->ok()) return false;
  }
  return true;
}

}  // namespace platform
