/*
 * Compiles one vertex and one fragment source into up to four programs, told apart by the
 * preprocessor switches TEXTURED and LAMPS. The constructor builds the pair without lamps;
 * choose() selects the frame's pair and builds the lamp pair when first needed. The vertex stage
 * works out sun strength, shadow position and fog depth, and the fragment stage turns them into a
 * colour. Call choose() before fetching programs or asking ok(), because both go through the index
 * it sets.
 */
#include "platform/render/LitShaders.h"

#include <string>

#include "platform/render/Shader.h"

namespace platform {
namespace {
// World-space vertices, merged per pass (see MeshBatches). Sunlight and fog
// distance are found per vertex (flat faces lose nothing), so the software
// rasteriser sets up and interpolates few values per triangle. Gamma 2 stands
// in for sRGB: a square and a square root are cheap on every GPU.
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
out vec4 vColor;
out vec3 vShadow;
out vec2 vLight;  // x: how squarely the sun meets the surface, y: depth along the view (for fog)
#if TEXTURED
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform float uWorldProjected;
out vec2 vUv;
#endif
#if LAMPS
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
#if LAMPS
  vWorld = aPosition;
  vNormal = normal;
#endif
  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
  vShadow = (uShadowMatrix * vec4(aPosition + normal * uNormalBias, 1.0)).xyz;
  vLight = vec2(max(dot(normal, -uLightDir), 0.0), dot(aPosition - uEye, uViewForward));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// sunlight() gives the share of sun that arrives, and 1 outside the shadow map, so ground beyond
// it stays lit; surfaces facing away skip the lookup. A lamp fades by (1 - d²/r²)²: at half its
// range that is 0.75² = 0.5625, at the full range 0. Its cone softens inwards from the edge: with
// an edge cosine of 0.8, full strength starts at 0.8 + 0.3 * 0.2 = 0.86. The lamp arrays hold
// four, so uLampCount must not exceed that. Fog is mixed in while colours are still linear, before
// the final square root.
const char* kLitFragment = R"(
precision mediump float;
uniform mediump sampler2DShadow uShadowMap;
uniform float uShadowed;
uniform float uShadowTaps;
uniform float uShadowTexel;  // one shadow map texel in uv
uniform float uUnlit;
uniform float uEmission;
uniform vec3 uLightColor;   // linear, as are the three below
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec4 vColor;
in vec3 vShadow;
in vec2 vLight;
out vec4 fragColor;
#if TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
#if LAMPS
uniform vec4 uLampPosition[4];   // xyz, range
uniform vec4 uLampDirection[4];  // forward, cosine of the cone's edge (-1: all round)
uniform vec3 uLampColor[4];
uniform int uLampCount;
in vec3 vWorld;
in vec3 vNormal;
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
    float diffuse = vLight.x;
    if (diffuse > 0.0) diffuse *= sunlight();
    vec3 light = uAmbient + uLightColor * diffuse + uEmission;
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
  }
  rgb = mix(uFogColor, rgb, exp(-uFogDensity * max(vLight.y, 0.0)));
  fragColor = vec4(sqrt(rgb), base.a);
}
)";

// Both stages must get the same switches: they decide which outputs the vertex stage declares and
// which inputs the fragment stage expects, and a mismatch would not link. The #version line has to
// come ahead of all other code, so it leads the text put before each source.
std::unique_ptr<Shader> variant(const char* name, bool textured, bool lamps) {
  const std::string defines = std::string("#version 330 core\n#define TEXTURED ") + (textured ? "1" : "0") +
                              "\n#define LAMPS " + (lamps ? "1" : "0") + "\n";
  // The joined strings are temporaries that live until the Shader constructor has returned, so the
  // pointers are good throughout it.
  return std::make_unique<Shader>(name, (defines + kLitVertex).c_str(), (defines + kLitFragment).c_str());
}
}  // namespace

// Fills slots 0 and 1; slots 2 and 3, the lamp pair, stay null until choose(true).
LitShaders::LitShaders() : programs_{variant("lit", false, false), variant("lit textured", true, false)} {}

// Defined here because the header only declares Shader, and deleting it through unique_ptr needs
// the full type.
LitShaders::~LitShaders() = default;

void LitShaders::choose(bool pointLights) {
  // Set before the test below, since index() reads it: with lamps on, the two calls name slots 2
  // and 3.
  lamps_ = pointLights ? 1 : 0;
  // Testing one slot is enough, as the two are built together. A pair that did not compile stays
  // in place and is not tried again on later calls.
  if (pointLights && !programs_[index(false)]) {
    programs_[index(false)] = variant("lit with lamps", false, true);
    programs_[index(true)] = variant("lit textured with lamps", true, true);
  }
}

// Speaks only for the pair now chosen; ask again after choose() first switches to lamps, since
// that compiles new programs.
bool LitShaders::ok() const { return programs_[index(false)]->ok() && programs_[index(true)]->ok(); }

}  // namespace platform
