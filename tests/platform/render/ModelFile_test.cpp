/*
 * Builds small binary glTF files in memory, parses them and checks the nodes, meshes, materials
 * and error texts that come out. The helpers stack: modelJson joins nodes, meshes and materials to
 * fixed buffers, triangleJson swaps one piece of that text, triangleBin makes the matching bytes
 * and glb wraps both into a file. Good models are checked part by part, while broken ones run
 * through one parameterized test that expects no nodes and a reason. The last tests read from
 * disk, among them a bus from the data folder.
 */
#include "platform/render/ModelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using platform::ModelFile;

namespace {
// A binary glTF of `json` and the binary chunk `bin`, each padded to four bytes.
std::string glb(std::string json, std::string bin) {
  while (json.size() % 4 != 0) json += ' ';
  while (bin.size() % 4 != 0) bin += '\0';
  // Copies the number's bytes as they lie in memory. glTF is little-endian, so this is right on a
  // little-endian host.
  const auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // Twelve bytes of file header, then eight of chunk header before each chunk. The triangle's 42
  // bytes are padded to 44 above, so its binary chunk adds 52 to the total.
  const std::uint32_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
  std::string out = "glTF" + word(2) + word(total) + word(json.size()) + "JSON" + json;
  // The length 4 is given because the tag ends in a zero byte; built from the bare literal, the
  // string would stop after three characters.
  if (!bin.empty()) out += word(bin.size()) + std::string("BIN\0", 4) + bin;
  return out;
}

// One triangle (0,0,0) (1,0,0) (0,1,0), its three ushort indices, all 42 bytes.
std::string triangleBin(std::uint16_t lastIndex = 2, float firstX = 0.0f) {
  // The first x can be set so that a test can put a NaN among the positions.
  const float p[9] = {firstX, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t i[3] = {0, 1, lastIndex};
  // Nine floats take 36 bytes and three ushorts 6, which makes 42. The buffer views in modelJson
  // state the same offsets and lengths, so a change here must be made there too.
  std::string bin(42, '\0');
  std::memcpy(bin.data(), p, 36);
  std::memcpy(bin.data() + 36, i, 6);
  return bin;
}

// The broken-file cases find pieces of these texts by exact match, spacing included, so rewording
// them breaks those cases.
const char* const kNodes = R"([{"name":"Tri.001","mesh":0,"translation":[1,2,3],"children":[1]},{"name":"Child"}])";
const char* const kMeshes = R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0,"mode":4}]}])";
const char* const kMaterials = R"([{"name":"Red","pbrMetallicRoughness":{"baseColorFactor":[0.25,0,0,1]}}])";

// The triangle's file with these nodes, meshes and materials.
std::string modelJson(const std::string& nodes, const std::string& meshes, const std::string& materials) {
  // The scene starts at node 0 alone, so other nodes are reached through its children. Accessor 0
  // is the positions and accessor 1 the indices, the numbers that the primitives refer to.
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":)" + nodes + R"(,"meshes":)" +
         meshes + R"(,"materials":)" + materials +
         R"(,"buffers":[{"byteLength":42}],)"
         R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},)"
         R"({"buffer":0,"byteOffset":36,"byteLength":6}],)"
         R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
         R"("min":[0,0,0],"max":[1,1,0]},{"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

// A red triangle on "Tri.001" at (1, 2, 3) with a child, one piece of its
// text swapped for another.
std::string triangleJson(const std::string& from = "", const std::string& to = "") {
  std::string json = modelJson(kNodes, kMeshes, kMaterials);
  if (!from.empty()) {
    // The first match alone is replaced. A piece that isn't found is reported, as the unchanged
    // text would be a valid model and test nothing.
    const auto at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) json.replace(at, from.size(), to);
  }
  return json;
}
}  // namespace

TEST(ModelFile, ReadsNodesTransformsAndColouredTriangles) {
  const ModelFile file = ModelFile::parse(glb(triangleJson(), triangleBin()), "tri.glb");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.nodes.size(), 2u);
  EXPECT_EQ(file.nodes[0].name, "Tri") << "Blender's copy suffix is left off";
  EXPECT_EQ(file.nodes[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(file.nodes[1].parent, 0);
  // With a parent given, find looks among that node's children; without one it looks at the top
  // level, where "Child" is not.
  EXPECT_EQ(file.find("Child", 0), 1);
  EXPECT_EQ(file.find("Child"), -1) << "not at the top";
  ASSERT_EQ(file.nodes[0].parts.size(), 1u);
  const platform::Mesh& mesh = *file.nodes[0].parts[0].mesh;
  ASSERT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.indices, (std::vector<unsigned>{0, 1, 2}));
  // The linear 0.25 comes out as its square root, since 0.5 * 0.5 = 0.25; the exact sRGB curve
  // would give about 0.54 and fail here.
  EXPECT_NEAR(mesh.vertices[0].color.r, 0.5f, 1e-6f) << "the file's linear colour, as the game's shader wants it";
  // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), so the winding of the triangle
  // decides this sign.
  EXPECT_EQ(mesh.vertices[2].normal, glm::vec3(0, 0, 1)) << "no normals given: the face's";
  EXPECT_FALSE(file.nodes[0].parts[0].material->transparent);
}

TEST(ModelFile, GlassGlowAndTintKeepTheirOwnParts) {
  std::string primitives;
  // Five primitives share the one triangle and differ in material alone, so the number of parts
  // shows which materials may be merged.
  for (int m = 0; m < 5; ++m) {
    primitives += (m ? "," : "") + std::string(R"({"attributes":{"POSITION":0},"indices":1,"material":)") +
                  std::to_string(m) + "}";
  }
  const std::string withMaterials =
      modelJson(kNodes, R"([{"primitives":[)" + primitives + "]}]",
                R"([{"name":"Red","pbrMetallicRoughness":{"baseColorFactor":[0.25,0,0,1]}})"
                R"(,{"name":"Black","pbrMetallicRoughness":{"baseColorFactor":[0,0,0,1]}})"
                R"(,{"name":"Glass","alphaMode":"BLEND","pbrMetallicRoughness":{"baseColorFactor":[1,1,1,0.4]}})"
                R"(,{"name":"Lamp","emissiveFactor":[1,0,0],"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}})"
                R"(,{"name":"Paint","extras":{"tint":"body"},"pbrMetallicRoughness":{"baseColorFactor":[1,1,1,1]}}])");
  const ModelFile file = ModelFile::parse(glb(withMaterials, triangleBin()), "looks.glb");
  ASSERT_EQ(file.error, "");
  const auto& parts = file.nodes[0].parts;
  ASSERT_EQ(parts.size(), 4u) << "red and black merge; glass, lamp and paint apart";
  int merged = 0, glass = 0, lamp = 0, tinted = 0;
  for (const auto& part : parts) {
    if (part.material->transparent) {
      ++glass;
      EXPECT_NEAR(part.material->color.a, 0.4f, 1e-6f);
    } else if (part.material->emission > 0.0f) {
      ++lamp;
      EXPECT_EQ(part.material->emission, 1.0f);
    } else if (part.tint == "body") {
      ++tinted;
    } else {
      ++merged;
      // Red and black differ in base colour, which is kept per vertex, so they can share a part:
      // two triangles of three vertices make 6.
      EXPECT_EQ(part.mesh->vertices.size(), 6u);
    }
  }
  EXPECT_EQ(merged + glass + lamp + tinted, 4);
  EXPECT_EQ(merged, 1);
  EXPECT_EQ(tinted, 1);
}

TEST(ModelFile, MetalAndRoughnessPartTheSurfaces) {
  // The first two materials agree in metallic 0 and roughness 0.8 and differ in colour, which must
  // not part them. Chrome differs in both factors and needs a material of its own.
  const std::string json = modelJson(
      kNodes,
      R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0},)"
      R"({"attributes":{"POSITION":0},"indices":1,"material":1},{"attributes":{"POSITION":0},"indices":1,"material":2}]}])",
      R"([{"name":"Matte","pbrMetallicRoughness":{"metallicFactor":0,"roughnessFactor":0.8}},)"
      R"({"name":"AlsoMatte","pbrMetallicRoughness":{"metallicFactor":0,"roughnessFactor":0.8,"baseColorFactor":[0,0,1,1]}},)"
      R"({"name":"Chrome","pbrMetallicRoughness":{"metallicFactor":1,"roughnessFactor":0.3}}])");
  const ModelFile file = ModelFile::parse(glb(json, triangleBin()), "metal.glb");
  ASSERT_EQ(file.error, "");
  const auto& parts = file.nodes[0].parts;
  ASSERT_EQ(parts.size(), 2u) << "the two matte ones merge, the chrome apart";
  for (const auto& part : parts) {
    const bool chrome = part.material->metallic > 0.5f;
    EXPECT_FLOAT_EQ(part.material->roughness, chrome ? 0.3f : 0.8f);
    // Chrome keeps its single triangle, 3 vertices; the matte part holds two, 6 vertices.
    EXPECT_EQ(part.mesh->vertices.size(), chrome ? 3u : 6u);
  }
}

TEST(ModelFile, FarNodeBecomesTheDistantShape) {
  // "Tri_far" is a sibling of "Tri" and is matched to it by name. Its primitive has no indices, so
  // the parser must also take vertices in plain order. Three nodes go in and two come out, with
  // "Tri" at place 1.
  const std::string twoMeshes = modelJson(R"([{"name":"Root","children":[1,2]},{"name":"Tri","mesh":0},)"
                                          R"({"name":"Tri_far","mesh":1,"extras":{"distantError":0.25}}])",
                                          R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]},)"
                                          R"({"primitives":[{"attributes":{"POSITION":0},"material":0}]}])",
                                          kMaterials);
  const ModelFile file = ModelFile::parse(glb(twoMeshes, triangleBin()), "far.glb");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.nodes.size(), 2u) << "the far shape is no node";
  const auto& mesh = *file.nodes[1].parts[0].mesh;
  ASSERT_TRUE(mesh.distant);
  EXPECT_FLOAT_EQ(mesh.distantError, 0.25f);
}

// One broken file: `what` becomes the test's name, and `reason` is a piece of the error text that
// must appear.
struct Hostile {
  const char* what;
  std::string bytes;
  const char* reason;
};

class HostileModel : public testing::TestWithParam<Hostile> {};

TEST_P(HostileModel, IsRefusedWithAReason) {
  const ModelFile file = ModelFile::parse(GetParam().bytes, "bad.glb");
  EXPECT_TRUE(file.nodes.empty());
  // rfind with position 0 can match at the very start alone, so this tests that the error begins
  // with the file's name.
  EXPECT_EQ(file.error.rfind("bad.glb: ", 0), 0u) << file.error;
  EXPECT_NE(file.error.find(GetParam().reason), std::string::npos) << file.error;
}

// Most cases spoil one thing in the valid triangle, so the reason can be pinned to it. A count of
// 300 positions, for instance, needs 300 * 12 = 3600 bytes from a view of 36, and index 7 points
// past three vertices.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileModel,
    testing::Values(
        Hostile{"empty", "", "not a glTF binary model"}, Hostile{"text", "hello, world", "not a glTF binary model"},
        Hostile{"cut short", glb(triangleJson(), triangleBin()).substr(0, 40), "not a glTF binary model"},
        Hostile{"index past the vertices", glb(triangleJson(), triangleBin(7)), "indices: vertex 7 of 3"},
        Hostile{"accessor past its buffer",
                glb(triangleJson(R"("count":3,"type":"VEC3")", R"("count":300,"type":"VEC3")"), triangleBin()),
                "reaches past its buffer"},
        Hostile{"a node its own child", glb(triangleJson(R"("children":[1])", R"("children":[0])"), triangleBin()),
                "reached twice"},
        Hostile{"lines", glb(triangleJson(R"("mode":4)", R"("mode":1)"), triangleBin()), "only triangles"},
        Hostile{"no such material", glb(triangleJson(R"("material":0)", R"("material":9)"), triangleBin()),
                "no material 9"},
        Hostile{"no such mesh", glb(triangleJson(R"("mesh":0)", R"("mesh":4)"), triangleBin()), "no mesh 4"},
        Hostile{"not a number", glb(triangleJson(), triangleBin(2, std::nanf(""))), "not a number"},
        Hostile{"an outside buffer",
                glb(triangleJson(R"("buffers":[{"byteLength":42}])",
                                 R"("buffers":[{"byteLength":42,"uri":"/etc/passwd"}])"),
                    triangleBin()),
                "not a glTF binary model"},
        Hostile{"skinned", glb(triangleJson(R"("mesh":0,)", R"("mesh":0,"skin":0,)"), triangleBin()),
                "skins are not read"}),
    [](const testing::TestParamInfo<Hostile>& info) {
      std::string name = info.param.what;
      // GoogleTest wants letters, digits and underscores in a parameter's name, and no name twice:
      // "cut short" becomes "cut_short". The cast is needed because isalnum is undefined for
      // negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ModelFile, UnreadableFilesAreNamed) {
  const auto folder = std::filesystem::temp_directory_path() / "model-file-test";
  std::filesystem::create_directories(folder);
  EXPECT_NE(ModelFile::load((folder / "missing.glb").string()).error.find("missing.glb: "), std::string::npos);
  // A path that exists but is a folder has to fail like a missing file, with an error and no
  // nodes.
  const ModelFile dir = ModelFile::load(folder.string());
  EXPECT_FALSE(dir.error.empty());
  EXPECT_TRUE(dir.nodes.empty());
  std::filesystem::remove_all(folder);
}

TEST(ModelFile, ReadsAShippedBus) {
  const ModelFile file = ModelFile::load(SD_SOURCE_DIR "/data/models/shuttle.glb");
  ASSERT_EQ(file.error, "");
  const int body = file.find("Body");
  ASSERT_GE(body, 0);
  for (const char* part : {"BusBody", "BusGlass", "Cab", "DoorLeaf", "DoorLeaf2", "Lamps"}) {
    EXPECT_GE(file.find(part, body), 0) << part;
  }
  const int lamps = file.find("Lamps", body);
  for (const char* lamp : {"HeadLights", "BrakeLights", "ReverseLights", "IndicatorLeft", "IndicatorRight"}) {
    const int at = file.find(lamp, lamps);
    // Stops the test before the cast below, which would turn -1 into a huge index.
    ASSERT_GE(at, 0) << lamp;
    const auto& parts = file.nodes[static_cast<std::size_t>(at)].parts;
    ASSERT_FALSE(parts.empty()) << lamp;
    for (const auto& part : parts) EXPECT_GT(part.material->emission, 0.0f) << lamp << " glows";
  }
  const auto& bodyParts = file.nodes[static_cast<std::size_t>(file.find("BusBody", body))].parts;
  ASSERT_FALSE(bodyParts.empty());
  for (const auto& part : bodyParts) EXPECT_TRUE(part.mesh->distant) << "two levels of detail";
  // At least one body part must carry the "body" tint; the others may keep the file's own colours.
  EXPECT_TRUE(std::any_of(bodyParts.begin(), bodyParts.end(), [](const auto& p) { return p.tint == "body"; }));
}
