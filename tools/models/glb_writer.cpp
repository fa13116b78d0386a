/*
 * Turns a GlbModel into the bytes of a binary glTF file and saves them. encodeGlb copies
 * materials, then meshes, then nodes into a tinygltf model, while a BufferWriter appends pictures,
 * vertex data and indices to one shared buffer and hands back the index of each view or accessor.
 * Output entries keep their input positions, so the material, mesh, child and root numbers of the
 * input stay valid without remapping. Inconsistent input ends in an exception before any file is
 * opened.
 */
#include "glb_writer.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace sl::art {

// The material keeps its default white base colour. glTF multiplies base colour by vertex colour,
// so the mesh shows its own colours unchanged.
GlbModel GlbModel::single(const std::string& name, MeshData mesh) {
  GlbModel m;
  m.materials.emplace_back("Paint");
  m.meshes.push_back({name, {{std::move(mesh), 0, true}}});
  m.nodes.emplace_back(name, 0);
  m.roots = {0};
  return m;
}

namespace {

// Appends bytes to the one buffer, each view starting on four bytes.
class BufferWriter {
 public:
  // Holds only a reference, so the model must outlive the writer. Buffer 0 is created here because
  // view() always appends to it.
  explicit BufferWriter(tinygltf::Model& m) : m_(m) {
    if (m_.buffers.empty()) m_.buffers.emplace_back();
  }

  // Returns the new view's index. Padding comes before the offset is taken: after three 16-bit
  // indices (6 bytes) the next view starts at 8, which keeps float data aligned as glTF requires.
  // A target of 0 marks data that is neither vertices nor indices, such as a picture.
  int view(const void* data, std::size_t size, int target) {
    auto& buf = m_.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const std::uint8_t*>(data);
    buf.insert(buf.end(), p, p + size);
    m_.bufferViews.push_back(v);
    return static_cast<int>(m_.bufferViews.size() - 1);
  }

  // `values` is tightly packed, `count` elements of equal width. The bounds are per component: 12
  // floats with a count of 4 give a width of 3, so three minima and three maxima. glTF demands
  // them for POSITION, and they come from the values as written, after the mirroring.
  int floats(const std::vector<float>& values, int type, std::size_t count, bool withBounds) {
    tinygltf::Accessor a;
    a.bufferView = view(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
    a.byteOffset = 0;
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = count;
    if (withBounds && count > 0) {
      std::size_t w = values.size() / count;
      a.minValues.assign(w, std::numeric_limits<double>::max());
      a.maxValues.assign(w, std::numeric_limits<double>::lowest());
      for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < w; ++c) {
          a.minValues[c] = std::min<double>(a.minValues[c], values[i * w + c]);
          a.maxValues[c] = std::max<double>(a.maxValues[c], values[i * w + c]);
        }
    }
    m_.accessors.push_back(a);
    return static_cast<int>(m_.accessors.size() - 1);
  }

  int indices(const std::vector<std::uint32_t>& idx, std::size_t vertexCount) {
    tinygltf::Accessor a;
    a.byteOffset = 0;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = idx.size();
    // With 65535 vertices the highest index is 65534, which still leaves 65535 unused; glTF
    // forbids that value in 16-bit indices because it means primitive restart. One vertex more
    // switches to 32 bits. The narrowing relies on every index being below vertexCount.
    if (vertexCount <= 0xffff) {
      std::vector<std::uint16_t> small(idx.begin(), idx.end());
      a.bufferView = view(small.data(), small.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    } else {
      a.bufferView = view(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    }
    m_.accessors.push_back(a);
    return static_cast<int>(m_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& m_;
};

tinygltf::Primitive primitive(BufferWriter& w, const GlbPrimitive& p) {
  const auto& vs = p.mesh.vertices;
  std::vector<float> pos, nrm, uv, col;
  for (const Vertex& v : vs) {
    // Mirror x: the engine's left-handed axes into glTF's right-handed ones.
    pos.insert(pos.end(), {-v.position.x, v.position.y, v.position.z});
    nrm.insert(nrm.end(), {-v.normal.x, v.normal.y, v.normal.z});
    uv.insert(uv.end(), {v.uv.x, v.uv.y});
    col.insert(col.end(), {v.color.r, v.color.g, v.color.b, v.color.a});
  }
  tinygltf::Primitive out;
  out.mode = TINYGLTF_MODE_TRIANGLES;
  out.material = p.material;
  out.attributes["POSITION"] = w.floats(pos, TINYGLTF_TYPE_VEC3, vs.size(), true);
  out.attributes["NORMAL"] = w.floats(nrm, TINYGLTF_TYPE_VEC3, vs.size(), false);
  out.attributes["TEXCOORD_0"] = w.floats(uv, TINYGLTF_TYPE_VEC2, vs.size(), false);
  if (p.vertexColors) out.attributes["COLOR_0"] = w.floats(col, TINYGLTF_TYPE_VEC4, vs.size(), false);
  out.indices = w.indices(p.mesh.indices, vs.size());
  return out;
}

}  // namespace

std::vector<std::uint8_t> encodeGlb(const GlbModel& in) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "stuntline art generator";
  BufferWriter w(m);

  for (const GlbMaterial& mat : in.materials) {
    tinygltf::Material gm;
    gm.name = mat.name;
    gm.pbrMetallicRoughness.baseColorFactor = {mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a};
    // glTF's default metallic factor is 1, so it has to be set to 0 for a plain matte surface.
    gm.pbrMetallicRoughness.metallicFactor = 0;
    gm.pbrMetallicRoughness.roughnessFactor = 1;
    gm.doubleSided = mat.doubleSided;
    if (mat.baseColorTexture) {
      std::vector<std::uint8_t> png = encodePng(*mat.baseColorTexture);
      if (png.empty()) throw std::runtime_error("material " + mat.name + ": the picture cannot be encoded");
      tinygltf::Image img;
      img.name = mat.name;
      img.mimeType = "image/png";
      img.bufferView = w.view(png.data(), png.size(), 0);
      m.images.push_back(img);
      // All pictures share sampler 0, made when the first one turns up. Texture numbers count only
      // textured materials: if material 0 is plain and material 1 has a picture, that picture is
      // texture 0.
      if (m.samplers.empty()) {
        tinygltf::Sampler s;
        s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        s.wrapS = s.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        m.samplers.push_back(s);
      }
      tinygltf::Texture t;
      t.source = static_cast<int>(m.images.size() - 1);
      t.sampler = 0;
      m.textures.push_back(t);
      gm.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size() - 1);
    }
    m.materials.push_back(gm);
  }

  for (const GlbMesh& mesh : in.meshes) {
    tinygltf::Mesh gm;
    gm.name = mesh.name;
    for (const GlbPrimitive& p : mesh.primitives) {
      // Checked before conversion, as the number is written out unchanged and would otherwise
      // point outside the material list.
      if (p.material < 0 || p.material >= static_cast<int>(in.materials.size()))
        throw std::runtime_error("mesh " + mesh.name + ": a primitive names a missing material");
      if (p.mesh.empty()) throw std::runtime_error("mesh " + mesh.name + ": an empty primitive");
      gm.primitives.push_back(primitive(w, p));
    }
    m.meshes.push_back(gm);
  }

  for (const GlbNode& n : in.nodes) {
    tinygltf::Node gn;
    gn.name = n.name;
    // A mesh of -1 passes on purpose: it means a node without a mesh, used only for grouping.
    // Children and roots are copied as they stand, so the caller must supply valid node numbers.
    if (n.mesh >= static_cast<int>(in.meshes.size())) throw std::runtime_error("node " + n.name + ": missing mesh");
    gn.mesh = n.mesh;
    gn.children = n.children;
    // The same mirror in x as the vertices: S * T * S for each part.
    if (n.translation.x != 0 || n.translation.y != 0 || n.translation.z != 0)
      gn.translation = {-n.translation.x, n.translation.y, n.translation.z};
    // Mirroring x keeps turns about x and reverses those about y and z, hence the two signs: a
    // quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale is
    // unaffected. Values equal to glTF's defaults are left out.
    if (!(n.rotation.x == 0 && n.rotation.y == 0 && n.rotation.z == 0 && n.rotation.w == 1))
      gn.rotation = {n.rotation.x, -n.rotation.y, -n.rotation.z, n.rotation.w};
    if (n.scale.x != 1 || n.scale.y != 1 || n.scale.z != 1) gn.scale = {n.scale.x, n.scale.y, n.scale.z};
    m.nodes.push_back(gn);
  }
  tinygltf::Scene scene;
  scene.nodes = in.roots;
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The last two arguments turn pretty printing off and the binary container on.
  if (!writer.WriteGltfSceneToStream(&m, out, false, true)) throw std::runtime_error("tinygltf could not write the model");
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

void writeGlb(const GlbModel& model, const std::string& path) {
  // Encoding comes first, so a model that throws leaves an existing file untouched; opening the
  // stream truncates it.
  std::vector<std::uint8_t> bytes = encodeGlb(model);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace sl::art
