/*
 * Turns the bytes of a binary glTF model into a flat list of named nodes whose parts hold meshes
 * and materials ready to draw. load() reads the file for parse(), which has tinygltf unpack the
 * container through hooks that decode images and refuse outside files. A Converter then walks one
 * scene depth first, while its Reader checks indices and ranges before copying data out. The first
 * problem ends the walk, empties the node list and leaves one message. Far shapes met on the way
 * are set aside and joined to their near nodes afterwards.
 */
#include "platform/render/ModelFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <tuple>

#include "platform/core/SafeFile.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Sprite.h"

// tinygltf reads the container and its JSON; images go through stb_image,
// kept private to this file. It opens no file of its own: every file system
// call is refused, so a model can name nothing outside itself.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace platform {
namespace {

// Caps one accessor's elements and also one merged part's vertices, at 4,194,304.
constexpr std::size_t kMaxVertices = 1u << 22;
// At four bytes a pixel the largest picture takes 4096 * 4096 * 4 bytes, 64 MiB.
constexpr int kMaxImageSide = 4096;
// Bounds the recursion in node(). Roots are at depth 0, so 65 levels pass.
constexpr int kMaxDepth = 64;

// The first problem found; every reader gives up once there is one.
struct Reader {
  const tinygltf::Model& model;
  std::string problem;

  // Returns false so that a reader can fail and return in one statement. Later reasons are
  // ignored, as they may only follow from the first.
  bool fail(const std::string& reason) {
    if (problem.empty()) problem = reason;
    return false;
  }

  // The bytes of accessor `index` as `count` elements of `components`
  // values; false when any of it lies outside its buffer.
  bool span(int index, int wantedType, const unsigned char*& data, std::size_t& count, std::size_t& stride,
            int& componentType, const char* what) {
    // Accessor, buffer view and buffer each name the next by index, so each index is checked
    // before it is followed.
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
      return fail(fmt::format("{}: no accessor {}", what, index));
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor patches some values from further buffer views; reading its base alone
    // would give a wrong shape.
    if (a.sparse.isSparse) return fail(fmt::format("{}: sparse accessors are not read", what));
    if (a.type != wantedType) return fail(fmt::format("{}: accessor {} has the wrong type", what, index));
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) {
      return fail(fmt::format("{}: accessor {} has no buffer view", what, index));
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
      return fail(fmt::format("{}: buffer view {} has no buffer", what, a.bufferView));
    }
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0)
      return fail(fmt::format("{}: accessor {} is of no known kind", what, index));
    const std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A stride of 0 means tightly packed: three floats are 12 bytes apart. Position, normal and uv
    // interleaved would be 32 apart, and the readers step over the rest.
    stride = view.byteStride == 0 ? element : view.byteStride;
    if (stride < element) return fail(fmt::format("{}: accessor {} overlaps itself", what, index));
    count = a.count;
    // Zero must be refused before the count - 1 below, which would wrap.
    if (count == 0 || count > kMaxVertices)
      return fail(fmt::format("{}: accessor {} has {} elements", what, index, count));
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs no padding after it: 10 positions of 12 bytes at stride 32 take 32 *
    // 9 + 12 = 300 bytes, not 320.
    const std::size_t need = stride * (count - 1) + element;
    // The range must fit the view and the buffer, as a view may claim more than its buffer holds.
    // Each subtraction comes after the test that keeps it from going below zero, so keep this
    // order.
    if (view.byteOffset > buffer.size() || a.byteOffset > view.byteLength || need > view.byteLength - a.byteOffset ||
        start > buffer.size() || need > buffer.size() - start) {
      return fail(fmt::format("{}: accessor {} reaches past its buffer", what, index));
    }
    // Points into the model's own buffer, so it is good only while the model lives.
    data = buffer.data() + start;
    componentType = a.componentType;
    return true;
  }

  // N must agree with `type`: span() checks the range by the type, while the copy takes N floats
  // from each element.
  template <int N>
  bool floats(int index, int type, std::vector<glm::vec<N, float>>& out, const char* what) {
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
    int componentType = 0;
    if (!span(index, type, data, count, stride, componentType, what)) return false;
    if (componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(fmt::format("{}: must be floats", what));
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      float v[N];
      // Copied bytewise, since the file need not place floats at aligned addresses.
      std::memcpy(v, data + i * stride, sizeof v);
      for (int c = 0; c < N; ++c) {
        // One infinite position would spoil the mesh's bounding sphere, and with it the culling.
        if (!std::isfinite(v[c])) return fail(fmt::format("{}: a value is not a number", what));
        out[i][c] = v[c];
      }
    }
    return true;
  }

  // Vertex colours: floats or normalized bytes or shorts, RGB or RGBA.
  bool colours(int index, std::vector<glm::vec4>& out) {
    // Looks ahead only to learn whether the colours are RGB or RGBA. A bad index falls through as
    // RGBA and is reported by span().
    const tinygltf::Accessor* a = index >= 0 && static_cast<std::size_t>(index) < model.accessors.size()
                                      ? &model.accessors[static_cast<std::size_t>(index)]
                                      : nullptr;
    const int type = a && a->type == TINYGLTF_TYPE_VEC3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
    int componentType = 0;
    if (!span(index, type, data, count, stride, componentType, "COLOR_0")) return false;
    const int n = type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    // Starts as opaque white, so RGB colours end up with alpha 1.
    out.assign(count, glm::vec4(1.0f));
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* at = data + i * stride;
      for (int c = 0; c < n; ++c) {
        float v = 1.0f;
        if (componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
          std::memcpy(&v, at + c * 4, 4);
          if (!std::isfinite(v)) return fail("COLOR_0: a value is not a number");
        } else if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
          // Byte 255 becomes 1.0 and 128 about 0.502.
          v = static_cast<float>(at[c]) / 255.0f;
        } else if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          std::uint16_t s = 0;
          std::memcpy(&s, at + c * 2, 2);
          v = static_cast<float>(s) / 65535.0f;
        } else {
          return fail("COLOR_0: must be floats, bytes or shorts");
        }
        out[i][c] = std::clamp(v, 0.0f, 1.0f);
      }
    }
    return true;
  }

  // Gives vertex numbers within this primitive; primitive() shifts them into the merged mesh.
  // Without an index accessor the vertices are taken in order, so 0, 1, 2 make the first triangle.
  bool indices(int index, std::size_t vertices, std::vector<unsigned>& out) {
    if (index < 0) {
      out.resize(vertices);
      for (std::size_t i = 0; i < vertices; ++i) out[i] = static_cast<unsigned>(i);
    } else {
      const unsigned char* data = nullptr;
      std::size_t count = 0, stride = 0;
      int componentType = 0;
      if (!span(index, TINYGLTF_TYPE_SCALAR, data, count, stride, componentType, "indices")) return false;
      out.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* at = data + i * stride;
        std::uint32_t v = 0;
        if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
          v = at[0];
        } else if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          std::uint16_t s = 0;
          std::memcpy(&s, at, 2);
          v = s;
        } else if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
          std::memcpy(&v, at, 4);
        } else {
          return fail("indices: must be unsigned bytes, shorts or ints");
        }
        // primitive() looks positions up by these numbers without another check, so each must be
        // below the vertex count.
        if (v >= vertices) return fail(fmt::format("indices: vertex {} of {}", v, vertices));
        out[i] = v;
      }
    }
    // Applies without an index accessor too: 9 vertices make three triangles, 7 are refused.
    if (out.size() % 3 != 0) return fail("indices: not whole triangles");
    return true;
  }

  // Texture `index` as a picture; empty for -1.
  std::shared_ptr<const Sprite> picture(int index, std::map<int, std::shared_ptr<const Sprite>>& made) {
    // Null can mean no texture or a failure; callers look at `problem` to tell the two apart.
    if (index < 0) return nullptr;
    // Materials that name the same texture share one sprite.
    if (const auto found = made.find(index); found != made.end()) return found->second;
    if (static_cast<std::size_t>(index) >= model.textures.size()) {
      fail(fmt::format("no texture {}", index));
      return nullptr;
    }
    const int source = model.textures[static_cast<std::size_t>(index)].source;
    if (source < 0 || static_cast<std::size_t>(source) >= model.images.size()) {
      fail(fmt::format("texture {} has no image", index));
      return nullptr;
    }
    const tinygltf::Image& image = model.images[static_cast<std::size_t>(source)];
    // Expects just what loadImage leaves behind: four channels of 8 bits and width * height * 4
    // bytes.
    if (image.width <= 0 || image.height <= 0 || image.component != 4 || image.bits != 8 ||
        image.image.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
      fail(fmt::format("image {} is not read", source));
      return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = image.name.empty() ? fmt::format("image {}", source) : image.name;
    sprite->width = image.width;
    sprite->height = image.height;
    // Copied, because the model goes away at the end of parse() and the sprite lives on.
    sprite->rgba = image.image;
    made[index] = sprite;
    return sprite;
  }
};

// How primitives group into parts: glass, glow, texture and tint each keep
// their own, and the surface's metalness and roughness part them too.
struct Look {
  std::string tint;
  bool blend = false;
  float emission = 0.0f;
  float metallic = 0.0f;
  float roughness = 1.0f;
  int texture = -1;
  int material = -1;  // only for the looks that keep their own material
  bool operator<(const Look& o) const {
    // A field missing from this list would let looks that differ only there fall into one part.
    // The order also decides the order of a mesh's parts, by which attachFar pairs them.
    return std::tie(tint, blend, emission, metallic, roughness, texture, material) <
           std::tie(o.tint, o.blend, o.emission, o.metallic, o.roughness, o.texture, o.material);
  }
};

// glTF factors are linear while Material colours are taken as sRGB. The square root comes near
// that curve: 0.25 becomes 0.5, where exact sRGB gives about 0.54.
float gammaOf(double linear) { return static_cast<float>(std::sqrt(std::clamp(linear, 0.0, 1.0))); }

// Extras are free-form, so a missing key or a value of another type counts as not given and is no
// error.
std::string stringExtra(const tinygltf::Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return {};
  const tinygltf::Value& v = extras.Get(key);
  return v.IsString() ? v.Get<std::string>() : std::string();
}

double numberExtra(const tinygltf::Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return 0.0;
  const tinygltf::Value& v = extras.Get(key);
  return v.IsNumber() ? v.GetNumberAsDouble() : 0.0;
}

// Serves one conversion: run() once, then problem() if it returned false. The output may be half
// filled by then, and parse() clears it. Model and output are held by reference and must outlive
// this.
class Converter {
 public:
  Converter(const tinygltf::Model& model, ModelFile& out) : reader_{model, {}}, model_(model), out_(out) {}

  bool run() {
    if (model_.scenes.empty()) return reader_.fail("no scene");
    // A negative default means the file names none, and the first scene is taken.
    const std::size_t sceneIndex = model_.defaultScene >= 0 ? static_cast<std::size_t>(model_.defaultScene) : 0;
    if (sceneIndex >= model_.scenes.size()) return reader_.fail("no default scene");
    std::vector<bool> seen(model_.nodes.size(), false);
    for (const int root : model_.scenes[sceneIndex].nodes) {
      if (!node(root, -1, 0, seen)) return false;
    }
    // Done last, since a far node may come before its near one.
    for (const auto& [near, far] : far_) attachFar(near, far);
    return reader_.problem.empty();
  }

  const std::string& problem() const { return reader_.problem; }

 private:
  // Adds the node and then its children, so a parent always has a smaller number than its
  // children. `index` counts in the file but `parent` in the output, and the two numberings can
  // differ.
  bool node(int index, int parent, int depth, std::vector<bool>& seen) {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size()) {
      return reader_.fail(fmt::format("no node {}", index));
    }
    // A second visit means a shared child or a loop; a loop would otherwise run on to the depth
    // limit.
    if (seen[static_cast<std::size_t>(index)]) return reader_.fail(fmt::format("node {} is reached twice", index));
    if (depth > kMaxDepth) return reader_.fail("nodes nest too deep");
    seen[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& n = model_.nodes[static_cast<std::size_t>(index)];
    if (n.skin >= 0 || !n.weights.empty()) return reader_.fail(fmt::format("node {}: skins are not read", index));
    ModelFile::Node made;
    // Cut at the first dot: "wheel.001" becomes "wheel". Siblings can therefore end up with one
    // name, and find() returns the first. Without a dot the name stays whole.
    made.name = n.name.substr(0, n.name.find('.'));
    std::replace(made.name.begin(), made.name.end(), '/', '_');  // a name is one step of an object path
    made.parent = parent;
    if (!transform(n, made)) return false;
    if (n.mesh >= 0) {
      if (static_cast<std::size_t>(n.mesh) >= model_.meshes.size()) {
        return reader_.fail(fmt::format("node {}: no mesh {}", index, n.mesh));
      }
      if (!parts(n.mesh, made.parts)) return false;
    }
    constexpr const char* kFar = "_far";
    // The length is tested first because size() is unsigned, and 3 - 4 would wrap.
    const std::size_t farAt = made.name.size() >= 4 ? made.name.size() - 4 : std::string::npos;
    if (farAt != std::string::npos && made.name.compare(farAt, 4, kFar) == 0) {
      // Without the extra the error is 0, and the distant shape is then chosen at every distance,
      // so a far node needs it.
      const float error = static_cast<float>(numberExtra(n.extras, "distantError"));
      // Remembered by output parent and near name: "tower_far" under node 2 will look for "tower"
      // under node 2.
      far_.emplace_back(std::make_pair(parent, made.name.substr(0, farAt)), std::make_pair(made.parts, error));
      return true;  // a far shape carries no children of its own
    }
    // Taken before the push, so it is the number this node is about to get, which its children
    // receive as parent.
    const int self = static_cast<int>(out_.nodes.size());
    out_.nodes.push_back(std::move(made));
    for (const int child : n.children) {
      if (!node(child, self, depth + 1, seen)) return false;
    }
    return true;
  }

  // A matrix, when given, wins over separate translation, rotation and scale. What the file leaves
  // out keeps the defaults of ModelFile::Node.
  bool transform(const tinygltf::Node& n, ModelFile::Node& made) {
    const auto finite = [](const std::vector<double>& v) {
      // Absent fields are empty vectors and pass, as all_of is true for them.
      return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x) && std::abs(x) < 1e6; });
    };
    if (!finite(n.translation) || !finite(n.rotation) || !finite(n.scale) || !finite(n.matrix)) {
      return reader_.fail("a node's transform is not a number");
    }
    if (!n.matrix.empty()) {
      if (n.matrix.size() != 16) return reader_.fail("a node's matrix has not 16 values");
      glm::mat4 m(1.0f);
      // glTF lists a matrix column by column, as glm stores it: values 12, 13 and 14 land in m[3],
      // the position.
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
      made.position = glm::vec3(m[3]);
      // The length of each axis column is its scale: a first column of (0, 0, -2) gives x scale 2.
      made.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
      if (made.scale.x <= 0.0f || made.scale.y <= 0.0f || made.scale.z <= 0.0f) {
        return reader_.fail("a node's matrix is flat");
      }
      // quat_cast expects a pure rotation, so the scale is divided out first; that is why a zero
      // length was refused above.
      made.rotation = glm::normalize(glm::quat_cast(
          glm::mat3(glm::vec3(m[0]) / made.scale.x, glm::vec3(m[1]) / made.scale.y, glm::vec3(m[2]) / made.scale.z)));
      return true;
    }
    if (n.translation.size() == 3) {
      made.position = {n.translation[0], n.translation[1], n.translation[2]};
    }
    if (n.rotation.size() == 4) {
      // glTF stores x, y, z, w but this constructor takes w first, hence element 3 leads.
      made.rotation = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
      // A quaternion of nearly no length has no direction to normalize.
      if (glm::length(made.rotation) < 1e-3f) return reader_.fail("a node's rotation is not a turn");
      made.rotation = glm::normalize(made.rotation);
    }
    if (n.scale.size() == 3) made.scale = {n.scale[0], n.scale[1], n.scale[2]};
    return true;
  }

  // The parts of mesh `index`, made once however many nodes show it.
  bool parts(int index, std::vector<ModelFile::Part>& out) {
    // Nodes showing the same mesh get their own list of parts, but the meshes and materials in it
    // are shared.
    if (const auto found = meshes_.find(index); found != meshes_.end()) {
      out = found->second;
      return true;
    }
    // Primitives of equal look merge, so five primitives in two looks give two parts.
    std::map<Look, ModelFile::Part> groups;
    for (const tinygltf::Primitive& p : model_.meshes[static_cast<std::size_t>(index)].primitives) {
      if (!primitive(p, groups)) return false;
    }
    // Runs in the order of Look, not of the file, so a near and a far mesh with matching looks
    // list their parts alike.
    for (auto& [look, part] : groups) {
      part.mesh->shrinkToFit();
      out.push_back(part);
    }
    meshes_[index] = out;
    return true;
  }

  // Reads the primitive's arrays, settles its look, then appends to that look's part, making the
  // part on first need.
  bool primitive(const tinygltf::Primitive& p, std::map<Look, ModelFile::Part>& groups) {
    // tinygltf starts the mode at -1, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return reader_.fail("only triangles are read");
    const auto attribute = [&p](const char* name) {
      const auto found = p.attributes.find(name);
      return found == p.attributes.end() ? -1 : found->second;
    };
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<unsigned> triangles;
    if (attribute("POSITION") < 0) return reader_.fail("a primitive has no POSITION");
    if (!reader_.floats<3>(attribute("POSITION"), TINYGLTF_TYPE_VEC3, positions, "POSITION")) return false;
    if (attribute("NORMAL") >= 0 && !reader_.floats<3>(attribute("NORMAL"), TINYGLTF_TYPE_VEC3, normals, "NORMAL")) {
      return false;
    }
    if (attribute("TEXCOORD_0") >= 0 &&
        !reader_.floats<2>(attribute("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uvs, "TEXCOORD_0")) {
      return false;
    }
    if (attribute("COLOR_0") >= 0 && !reader_.colours(attribute("COLOR_0"), colours)) return false;
    const std::size_t n = positions.size();
    // The loops below use one vertex number for all the arrays, so those present must match the
    // positions in length.
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
        (!colours.empty() && colours.size() != n)) {
      return reader_.fail("a primitive's attributes differ in length");
    }
    if (!reader_.indices(p.indices, n, triangles)) return false;

    Look look;
    glm::vec4 base(1.0f);
    Material maps;  // the material's pictures, for a look of its own
    if (p.material >= 0) {
      if (static_cast<std::size_t>(p.material) >= model_.materials.size()) {
        return reader_.fail(fmt::format("no material {}", p.material));
      }
      const tinygltf::Material& m = model_.materials[static_cast<std::size_t>(p.material)];
      const auto& pbr = m.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4) {
        // Alpha is coverage, not light, so it is clamped but not gamma-encoded.
        base = {gammaOf(pbr.baseColorFactor[0]), gammaOf(pbr.baseColorFactor[1]), gammaOf(pbr.baseColorFactor[2]),
                static_cast<float>(std::clamp(pbr.baseColorFactor[3], 0.0, 1.0))};
      }
      look.tint = stringExtra(m.extras, "tint");
      look.blend = m.alphaMode == "BLEND";
      look.texture = pbr.baseColorTexture.index;
      float glow = 0.0f;
      if (m.emissiveFactor.size() == 3) {
        for (const double e : m.emissiveFactor) glow = std::max(glow, gammaOf(e));
      }
      const float brightest = std::max({base.r, base.g, base.b, 1e-3f});
      // Material wants emission as a share of its own colour. An emissive factor of 0.25 becomes
      // 0.5 in gamma; over a brightest channel of 0.8 that is 0.625. The floor of 1e-3 keeps a
      // black base from dividing by zero.
      look.emission = std::clamp(glow / brightest, 0.0f, 1.0f);
      look.metallic = static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0));
      look.roughness = static_cast<float>(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
      // Read before the look is complete, because having a map is one of the reasons to keep a
      // material apart.
      maps.normalMap = reader_.picture(m.normalTexture.index, pictures_);
      maps.metallicRoughnessMap = reader_.picture(pbr.metallicRoughnessTexture.index, pictures_);
      maps.occlusionMap = reader_.picture(m.occlusionTexture.index, pictures_);
      if (!reader_.problem.empty()) return false;
      // Other materials leave this at -1, so those that differ only in base colour share a part:
      // that colour goes into the vertices.
      if (look.blend || look.emission > 0.0f || look.texture >= 0 || maps.hasMaps()) look.material = p.material;
    }
    // Creates an empty part for a new look; the null mesh below tells it from one already begun.
    ModelFile::Part& part = groups[look];
    if (!part.mesh) {
      part.tint = look.tint;
      part.mesh = std::make_shared<Mesh>();
      // Starts as a copy of `maps`, which brings the three pictures along.
      part.material = std::make_shared<Material>(maps);
      Material& material = *part.material;
      // Named after the first material to reach this part, though others may share it.
      material.name = p.material >= 0 ? model_.materials[static_cast<std::size_t>(p.material)].name : "model";
      material.transparent = look.blend;
      material.emission = look.emission;
      // Emission was clamped to 1, so this holds for a glow at least as bright as the base colour.
      material.unlit = look.emission >= 1.0f;
      material.metallic = look.metallic;
      material.roughness = look.roughness;
      material.texture = reader_.picture(look.texture, pictures_);
      if (!reader_.problem.empty()) return false;
    }
    Mesh& mesh = *part.mesh;
    if (mesh.vertices.size() + n > kMaxVertices) return reader_.fail("too many vertices");
    // Shift for this primitive's indices: if the part already holds 100 vertices, its vertex 0
    // becomes 100.
    const auto first = static_cast<unsigned>(mesh.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
      Mesh::Vertex v;
      v.position = positions[i];
      // Without normals this is only a start: the triangle loop below replaces it, except at
      // vertices that only zero-area triangles use.
      v.normal = normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : normals[i];
      v.uv = uvs.empty() ? glm::vec2(0.0f) : uvs[i];
      // The base colour is baked in here, so the material's own rgb stays white and can still tint
      // the whole part.
      const glm::vec4 c = colours.empty() ? base : base * colours[i];
      v.color = glm::vec3(c);
      mesh.vertices.push_back(v);
    }
    // Mesh vertices carry no alpha, so a blended part's opacity has to live in its material.
    if (look.blend) part.material->color.a = base.a;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
      if (normals.empty()) {
        // No normals given: each triangle faces where its corners turn.
        const glm::vec3 a = positions[triangles[i]], b = positions[triangles[i + 1]], c = positions[triangles[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A zero-area triangle faces nowhere, and normalizing its zero vector would give NaN.
        if (glm::length(face) > 0.0f) {
          for (int k = 0; k < 3; ++k)
            mesh.vertices[first + triangles[i + static_cast<std::size_t>(k)]].normal = glm::normalize(face);
        }
      }
      for (int k = 0; k < 3; ++k) mesh.indices.push_back(first + triangles[i + static_cast<std::size_t>(k)]);
    }
    return true;
  }

  // A far shape's parts go to the near node's parts of the same look, in order.
  void attachFar(const std::pair<int, std::string>& near, const std::pair<std::vector<ModelFile::Part>, float>& far) {
    const int index = out_.find(near.second, near.first);
    // A far shape without a near node of that name under the same parent is dropped without an
    // error.
    if (index < 0) return;
    auto& nearParts = out_.nodes[static_cast<std::size_t>(index)].parts;
    // Pairs parts by position up to the shorter list; near parts beyond it gain no distant shape.
    for (std::size_t i = 0; i < nearParts.size() && i < far.first.size(); ++i) {
      // The mesh is shared by the nodes that show it, so all of them get the distant shape.
      nearParts[i].mesh->distant = far.first[i].mesh;
      nearParts[i].mesh->distantError = far.second;
    }
  }

  Reader reader_;
  const tinygltf::Model& model_;
  ModelFile& out_;
  // Finished parts by the file's mesh index.
  std::map<int, std::vector<ModelFile::Part>> meshes_;
  std::map<int, std::shared_ptr<const Sprite>> pictures_;
  // Each entry: output parent and near name, then the far parts and their error.
  std::vector<std::pair<std::pair<int, std::string>, std::pair<std::vector<ModelFile::Part>, float>>> far_;
};

// Images: PNG or JPEG inside the file, decoded to RGBA, none larger than
// kMaxImageSide a side (checked before any pixel is unpacked).
bool loadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    *err = fmt::format("image {} is not a picture", index);
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    *err = fmt::format("image {} is {}x{}, more than {} a side", index, w, h, kMaxImageSide);
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, so the size copied below is right for grey
  // or RGB pictures too. `channels` still reports the file's own count and is not used.
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!pixels) {
    *err = fmt::format("image {} cannot be decoded", index);
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool refuseExists(const std::string&, void*) { return false; }
// Hands the path back unchanged, so nothing in it is expanded.
std::string keepPath(const std::string& path, void*) { return path; }
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  *err = "names an outside file \"" + path + "\"";
  return false;
}
bool refuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

}  // namespace

// Failure comes back as a message beginning with fileName and a list without nodes. The result
// keeps no pointer into `bytes`.
ModelFile ModelFile::parse(const std::string& bytes, const std::string& fileName) {
  ModelFile file;
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(loadImage, nullptr);
  loader.SetFsCallbacks(tinygltf::FsCallbacks{refuseExists, keepPath, refuseRead, refuseWrite, nullptr});
  loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
  tinygltf::Model model;
  std::string error, warning;
  // Stays false if the loader throws, so an exception and a plain refusal are reported by the same
  // branch.
  bool read = false;
  try {
    read = loader.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned>(bytes.size()), "");
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!read) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    // Loader messages can span several lines; they are flattened to fit into one.
    std::replace(error.begin(), error.end(), '\n', ' ');
    file.error = fileName + ": not a glTF binary model" + (error.empty() ? "" : " (" + error + ")");
    return file;
  }
  Converter converter(model, file);
  if (!converter.run()) {
    // Nodes converted before the problem are dropped, so callers get a whole model or none.
    file.nodes.clear();
    file.error = fileName + ": " + converter.problem();
  }
  return file;
}

// A file that cannot be read is reported just like a bad model, so callers have only `error` to
// check.
ModelFile ModelFile::load(const std::string& path) {
  std::string bytes, error;
  if (SafeFile::read(path, kMaxFileBytes, bytes, error) != SafeFile::Read::ok) {
    ModelFile file;
    file.error = path + ": " + error;
    return file;
  }
  return parse(bytes, path);
}

// Both name and parent must match; parent -1 searches the roots. The first match wins, and -1
// means there is none.
int ModelFile::find(const std::string& name, int parent) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].parent == parent && nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform
