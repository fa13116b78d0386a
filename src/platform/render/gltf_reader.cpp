/*
 * Turns the bytes of one glTF file into a ModelData with one part for each material that has
 * triangles. readGltf has the library parse the bytes, with callbacks that decode pictures and
 * refuse other files. A Flattener then lists the materials, walks the node tree gathering
 * primitives with their world transforms, and merges them by material. The materials must come
 * first, because primitives are checked against their number. AccessorReader hands out vertex data
 * and indices only after checking them against their buffers. Problems found on the way are thrown
 * as ModelError.
 */
#include "platform/render/gltf_reader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>

namespace sl {

namespace {

// Stops the recursion in visit when nodes form a loop. Roots are at depth 0, so 65 levels pass and
// the next one is refused.
constexpr int kMaxNodeDepth = 64;
// Nodes may be shared; this bounds the work a file of shared nodes can ask for.
constexpr int kMaxNodeVisits = 100000;

// Never returns, so callers can use an index or pointer straight after the check that guards it.
[[noreturn]] void fail(const std::string& name, const std::string& what) {
  throw ModelError("model " + name + ": " + what);
}

// Pictures inside the file are decoded by the engine's own decoder.
bool decodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  std::string why;
  Image pic = decodeImage(bytes, static_cast<std::size_t>(size), &why);
  if (pic.empty()) {
    if (err) *err += "picture " + std::to_string(index) + " cannot be decoded: " + why;
    return false;
  }
  image->width = pic.width;
  image->height = pic.height;
  // decodeImage gives four 8-bit channels whatever the file held. readMaterials tests these same
  // fields before it takes the pixels, so the two must agree.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(pic.rgba);
  return true;
}

// A model never reads other files: every file "exists", so that reading it
// is asked for and refused with the reason.
bool anyFileExists(const std::string&, void*) { return true; }
std::string keepPath(const std::string& path, void*) { return path; }
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "refers to the file '" + path + "'; a model keeps everything in one file";
  return false;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing is not allowed";
  return false;
}

// Reads one accessor's elements as floats, with every offset checked
// against its buffer. `width` is the number of floats per element.
class AccessorReader {
 public:
  AccessorReader(const tinygltf::Model& m, const std::string& name) : m_(m), name_(name) {}

  // Returns count * width floats without gaps, whatever the stride and component type in the file:
  // two VEC3 elements give six floats. `types` lists the element shapes the caller accepts, and
  // `widthOut`, which may be null, tells it which one was found.
  std::vector<float> floats(int index, const char* what, std::initializer_list<int> types, int* widthOut) const {
    const tinygltf::Accessor& a = accessor(index, what);
    int width = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    bool typeOk = false;
    for (int t : types) typeOk |= t == a.type;
    // The library answers -1 for a type it does not know, which must be caught before width is
    // cast to an unsigned size.
    if (!typeOk || width <= 0) fail(name_, std::string(what) + " has an unexpected element type");
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    // span comes before the vector is sized: count is read from the file, and only after this
    // check is it bounded by the bytes that are there.
    int componentSize = span(a, width, what, &base, &stride);
    std::vector<float> out(a.count * static_cast<std::size_t>(width));
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && a.count > 0) {
      // Floats as they are: copied element by element, or at once when packed.
      const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(float);
      if (stride == bytes) {
        std::memcpy(out.data(), base, a.count * bytes);
      } else {
        for (std::size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * width], base + i * stride, bytes);
      }
    } else {
      for (std::size_t i = 0; i < a.count; ++i) {
        const std::uint8_t* e = base + i * stride;
        for (int c = 0; c < width; ++c) {
          // Components sit side by side and only whole elements are a stride apart. With unsigned
          // shorts and a stride of 8, component 1 of element 1 is at byte 8 + 2 = 10.
          const std::uint8_t* p = e + static_cast<std::size_t>(c) * componentSize;
          out[i * width + c] = component(p, a.componentType, a.normalized, what);
        }
      }
    }
    if (widthOut) *widthOut = width;
    return out;
  }

  // Widens each index to 32 bits. Whether an index names an existing vertex is not known here;
  // addPrimitive checks that.
  std::vector<std::uint32_t> indices(int index) const {
    const tinygltf::Accessor& a = accessor(index, "indices");
    if (a.type != TINYGLTF_TYPE_SCALAR) fail(name_, "indices must be scalars");
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    span(a, 1, "indices", &base, &stride);
    std::vector<std::uint32_t> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
      const std::uint8_t* p = base + i * stride;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = *p; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t v;
          // Copied bytewise because the address inside the buffer need not be aligned for a 16-bit
          // read.
          std::memcpy(&v, p, 2);
          out[i] = v;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], p, 4); break;
        default: fail(name_, "indices must be unsigned integers");
      }
    }
    return out;
  }

  std::size_t count(int index, const char* what) const { return accessor(index, what).count; }

 private:
  const tinygltf::Accessor& accessor(int index, const char* what) const {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size()))
      fail(name_, std::string(what) + " names a missing accessor");
    const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor keeps some of its values outside the main view, so reading the view alone
    // would give wrong data.
    if (a.sparse.isSparse) fail(name_, std::string(what) + ": sparse accessors are not supported");
    return a;
  }

  // Checks that all `count` elements lie inside the buffer view and the buffer.
  int span(const tinygltf::Accessor& a, int width, const char* what, const std::uint8_t** base,
           std::size_t* stride) const {
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (componentSize <= 0) fail(name_, std::string(what) + " has an unknown component type");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size()))
      fail(name_, std::string(what) + " has no buffer view");
    const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size()))
      fail(name_, std::string(what) + " names a missing buffer");
    const auto& data = m_.buffers[static_cast<std::size_t>(v.buffer)].data;
    std::size_t elem = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(width);
    // A stride of 0 means that elements are packed, so the step is the element's own size.
    std::size_t s = v.byteStride ? v.byteStride : elem;
    // The order matters: each subtraction is reached only once the comparison before it has shown
    // that it cannot wrap below zero. Sums of offsets from the file could overflow and are
    // avoided. s >= elem also keeps s above zero for the division below.
    bool fits = v.byteOffset <= data.size() && v.byteLength <= data.size() - v.byteOffset && s >= elem &&
                a.byteOffset <= v.byteLength;
    if (fits && a.count > 0) {
      std::size_t room = v.byteLength - a.byteOffset;
      // The last element needs only elem bytes, each earlier one a full stride. With room 40, elem
      // 12 and stride 16, (40 - 12) / 16 = 1, so two elements fit; a third would end at byte 44.
      fits = elem <= room && (a.count - 1) <= (room - elem) / s;
    }
    if (!fits) fail(name_, std::string(what) + " reaches past the end of its buffer");
    *base = data.data() + v.byteOffset + a.byteOffset;
    *stride = s;
    return componentSize;
  }

  // Normalised integers map their full range to 0..1: byte 51 becomes 0.2 when normalised and
  // stays 51 otherwise.
  float component(const std::uint8_t* p, int type, bool normalized, const char* what) const {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
      }
      default: fail(name_, std::string(what) + " must be floats or normalised unsigned integers");
    }
  }

  // Both are references, so the model and the name must outlive the reader.
  const tinygltf::Model& m_;
  const std::string& name_;
};

Mat4 nodeMatrix(const tinygltf::Node& n) {
  Mat4 m;
  // A full matrix wins over separate translation, rotation and scale. It is copied index for
  // index, so Mat4 has to keep glTF's column-by-column order.
  if (n.matrix.size() == 16) {
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // A property that is absent, or has the wrong number of values, keeps the default set here.
  Vec3 t{0, 0, 0}, s{1, 1, 1};
  Quat q;
  if (n.translation.size() == 3)
    t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
         static_cast<float>(n.translation[2])};
  if (n.rotation.size() == 4)
    q = Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]),
             static_cast<float>(n.rotation[3])}
            .normalized();
  if (n.scale.size() == 3)
    s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
  return Mat4::trs(t, q, s);
}

// Made for a single run(): pending_ and visits_ fill up during the walk and are not reset, so a
// second run would add every primitive again.
class Flattener {
 public:
  Flattener(const tinygltf::Model& m, const std::string& name) : m_(m), name_(name), read_(m, name) {}

  ModelData run() {
    ModelData out;
    out.name = name_;
    readMaterials(out);
    for (int root : rootNodes()) visit(root, Mat4::identity(), 0);
    // The map is ordered by material index, so parts come out in that order, with the default
    // material, which has the highest index, last.
    for (auto& [material, pending] : pending_) {
      ModelPart part;
      part.material = material;
      part.vertexColors = pending.vertexColors;
      std::size_t nv = 0, ni = 0;
      for (const auto& [mesh, world] : pending.pieces) {
        nv += mesh.vertices.size();
        ni += mesh.indices.size();
      }
      part.mesh.vertices.reserve(nv);
      part.mesh.indices.reserve(ni);
      for (const auto& [mesh, world] : pending.pieces) part.mesh.append(mesh, world);
      // glTF is right-handed: mirroring x gives the engine's axes with the
      // same front. The mirror also turns the winding into the engine's.
      for (Vertex& v : part.mesh.vertices) {
        // Done after append has applied the world transforms, so it is world x that flips: (2, 1,
        // 3) becomes (-2, 1, 3). Flipping each mesh before its transform would misplace rotated or
        // moved nodes.
        v.position.x = -v.position.x;
        v.normal.x = -v.normal.x;
      }
      // A material whose primitives were all empty makes no part, but it stays in the materials
      // list so that the other parts' indices still hold.
      if (!part.mesh.empty()) out.parts.push_back(std::move(part));
    }
    if (out.parts.empty()) fail(name_, "has no triangles to draw");
    return out;
  }

 private:
  std::vector<int> rootNodes() const {
    std::vector<int> roots;
    if (!m_.scenes.empty()) {
      // An unset or out-of-range default scene falls back to the first one.
      int s = m_.defaultScene >= 0 && m_.defaultScene < static_cast<int>(m_.scenes.size()) ? m_.defaultScene : 0;
      roots = m_.scenes[static_cast<std::size_t>(s)].nodes;
    } else {
      // No scene: every node that is nobody's child.
      std::vector<bool> child(m_.nodes.size(), false);
      for (const auto& n : m_.nodes)
        for (int c : n.children)
          if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<std::size_t>(c)] = true;
      // If the nodes form only loops, none is left as a root, and run() then reports that there is
      // nothing to draw.
      for (std::size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    return roots;
  }

  void readMaterials(ModelData& out) {
    // Keyed by picture, not by texture, so materials that use the same picture share one Image
    // instead of holding copies.
    std::map<int, std::shared_ptr<const Image>> pictures;
    for (const auto& mat : m_.materials) {
      ModelMaterial mm;
      mm.name = mat.name;
      const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        mm.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                        static_cast<float>(f[3])};
      // Any other alpha mode, including MASK, counts as not blended.
      mm.blend = mat.alphaMode == "BLEND";
      mm.doubleSided = mat.doubleSided;
      int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
      if (tex >= 0) {
        if (tex >= static_cast<int>(m_.textures.size())) fail(name_, "material '" + mat.name + "' names a missing texture");
        // addPrimitive reads only TEXCOORD_0, so a texture meant for another set would be drawn
        // with the wrong coordinates.
        if (mat.pbrMetallicRoughness.baseColorTexture.texCoord != 0)
          fail(name_, "material '" + mat.name + "' uses a second set of texture coordinates");
        int src = m_.textures[static_cast<std::size_t>(tex)].source;
        if (src < 0 || src >= static_cast<int>(m_.images.size()))
          fail(name_, "material '" + mat.name + "' names a missing picture");
        auto& pic = pictures[src];
        if (!pic) {
          const tinygltf::Image& gi = m_.images[static_cast<std::size_t>(src)];
          // The pixels are copied whole into an Image of this size, so the byte count must match
          // exactly: a 2 x 2 picture needs 16 bytes.
          if (gi.width <= 0 || gi.height <= 0 || gi.component != 4 || gi.bits != 8 ||
              gi.image.size() != static_cast<std::size_t>(gi.width) * gi.height * 4)
            fail(name_, "picture " + std::to_string(src) + " was not decoded");
          auto img = std::make_shared<Image>(gi.width, gi.height);
          img->rgba = gi.image;
          pic = img;
        }
        mm.baseColorTexture = pic;
      }
      out.materials.push_back(std::move(mm));
    }
    // The default material goes right behind the file's own, so this index is also their number.
    // With two materials in the file it is 2, and a primitive may name 0 or 1.
    defaultMaterial_ = static_cast<int>(out.materials.size());
    ModelMaterial plain;
    plain.name = "default";
    out.materials.push_back(std::move(plain));
  }

  // Walks depth first. A node reached by several paths is visited once for each, with a different
  // world transform where the parents differ.
  void visit(int index, const Mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(m_.nodes.size())) fail(name_, "names a missing node");
    if (depth > kMaxNodeDepth) fail(name_, "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " (a loop?)");
    // Counts visits, not nodes, because the depth limit alone does not bound the work: 20 levels
    // that each list the next one twice ask for 1,048,575 visits from 20 nodes.
    if (++visits_ > kMaxNodeVisits) fail(name_, "has more than " + std::to_string(kMaxNodeVisits) + " node instances");
    const tinygltf::Node& n = m_.nodes[static_cast<std::size_t>(index)];
    // The parent stands on the left, so a point goes through the node's own transform first and
    // its parent's after.
    Mat4 world = parent * nodeMatrix(n);
    if (n.mesh >= 0) {
      if (n.mesh >= static_cast<int>(m_.meshes.size())) fail(name_, "node '" + n.name + "' names a missing mesh");
      // A mesh used by several nodes is read anew for each, as every use needs its own copy to be
      // merged under its own transform.
      for (const auto& prim : m_.meshes[static_cast<std::size_t>(n.mesh)].primitives) addPrimitive(prim, world);
    }
    for (int c : n.children) visit(c, world, depth + 1);
  }

  void addPrimitive(const tinygltf::Primitive& p, const Mat4& world) {
    // -1 is the library's value for a mode the file leaves out, and glTF's default is triangles.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
      fail(name_, "primitive mode " + std::to_string(p.mode) + " is not supported (triangles only)");
    auto attr = [&](const char* key) {
      auto it = p.attributes.find(key);
      return it == p.attributes.end() ? -1 : it->second;
    };
    int pos = attr("POSITION");
    if (pos < 0) fail(name_, "a primitive has no POSITION");
    int w = 0;
    std::vector<float> positions = read_.floats(pos, "POSITION", {TINYGLTF_TYPE_VEC3}, &w);
    std::size_t n = positions.size() / 3;
    MeshData mesh;
    mesh.vertices.resize(n);  // white, facing up, until the attributes below fill them
    for (std::size_t i = 0; i < n; ++i) mesh.vertices[i].position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    if (int a = attr("NORMAL"); a >= 0) {
      std::vector<float> v = read_.floats(a, "NORMAL", {TINYGLTF_TYPE_VEC3}, &w);
      // The loop below indexes both arrays by vertex, so a shorter array would be read past its
      // end. The other attributes are checked for the same reason.
      if (v.size() != n * 3) fail(name_, "NORMAL and POSITION counts differ");
      for (std::size_t i = 0; i < n; ++i) mesh.vertices[i].normal = {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]};
    }
    if (int a = attr("TEXCOORD_0"); a >= 0) {
      std::vector<float> v = read_.floats(a, "TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, &w);
      if (v.size() != n * 2) fail(name_, "TEXCOORD_0 and POSITION counts differ");
      for (std::size_t i = 0; i < n; ++i) mesh.vertices[i].uv = {v[i * 2], v[i * 2 + 1]};
    }
    bool colours = false;
    if (int a = attr("COLOR_0"); a >= 0) {
      std::vector<float> v = read_.floats(a, "COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, &w);
      if (v.size() != n * static_cast<std::size_t>(w)) fail(name_, "COLOR_0 and POSITION counts differ");
      for (std::size_t i = 0; i < n; ++i) {
        // w is 3 or 4 as the accessor says, so with four components vertex 2 starts at v[8].
        // Colours without alpha become opaque.
        const float* c = &v[i * w];
        mesh.vertices[i].color = {c[0], c[1], c[2], w == 4 ? c[3] : 1.0f};
      }
      colours = true;
    }
    if (p.indices >= 0) {
      mesh.indices = read_.indices(p.indices);
    } else {
      mesh.indices.resize(n);
      // Without an index list the vertices are taken in order, three to a triangle.
      for (std::size_t i = 0; i < n; ++i) mesh.indices[i] = static_cast<std::uint32_t>(i);
    }
    if (mesh.indices.size() % 3 != 0) fail(name_, "a primitive's index count is not a multiple of three");
    // Must stay ahead of flatNormals, which looks vertices up by these indices without a check.
    for (std::uint32_t i : mesh.indices)
      if (i >= n) fail(name_, "an index points past the vertices");
    if (attr("NORMAL") < 0) flatNormals(mesh);

    if (p.material >= defaultMaterial_) fail(name_, "a primitive names a missing material");
    const int material = p.material < 0 ? defaultMaterial_ : p.material;
    Pending& pending = pending_[material];
    // One primitive with colours turns them on for the whole merged part; the vertices of the
    // others stay white.
    pending.vertexColors |= colours;
    pending.pieces.emplace_back(std::move(mesh), world);
  }

  // Without normals in the file each triangle is lit as a flat face.
  static void flatNormals(MeshData& m) {
    // A shared vertex can hold only one normal, so every triangle gets three vertices of its own:
    // a cube of 8 vertices and 12 triangles becomes 36 vertices.
    MeshData out;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      Vertex a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
      // Worked out in the mesh's own space and the file's axes, so it later goes through the same
      // world transform and mirror as normals read from a file. Corners (0,0,0), (1,0,0), (0,1,0)
      // give (0,0,1).
      Vec3 nrm = cross(b.position - a.position, c.position - a.position).normalized();
      a.normal = b.normal = c.normal = nrm;
      auto base = static_cast<std::uint32_t>(out.vertices.size());
      out.vertices.insert(out.vertices.end(), {a, b, c});
      out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
    }
    m = std::move(out);
  }

  const tinygltf::Model& m_;
  const std::string& name_;
  AccessorReader read_;
  int defaultMaterial_ = 0;
  int visits_ = 0;
  // Each material's primitives with their world transforms, merged at the
  // end into one part (sized once).
  struct Pending {
    std::vector<std::pair<MeshData, Mat4>> pieces;
    bool vertexColors = false;
  };
  std::map<int, Pending> pending_;
};

}  // namespace

ModelData readGltf(const std::uint8_t* bytes, std::size_t size, const std::string& name) {
  if (size == 0) fail(name, "the file is empty");
  // The library takes the length as a 32-bit unsigned number, and a larger size would be cut short
  // by the casts below.
  if (size > 0xffffffffu) fail(name, "the file is too large");
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(decodePicture, nullptr);
  loader.SetFsCallbacks({anyFileExists, keepPath, refuseRead, refuseWrite, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  // The content decides between binary and text, not the file's extension. The size test keeps
  // memcmp inside a shorter input.
  bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
  bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned>(size), "")
                   : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes),
                                                static_cast<unsigned>(size), "");
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    fail(name, "not a readable glTF file" + (err.empty() ? std::string() : ": " + err));
  }
  // The Flattener keeps references to model and name, which both outlive this expression.
  return Flattener(model, name).run();
}

ModelData readGltfFile(const std::string& path) {
  // Opened at the end so that tellg gives the length; seekg goes back before reading. An empty
  // file gets through here and is refused by readGltf.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw ModelError("model " + path + ": file not found");
  const std::streamoff size = in.tellg();
  if (size < 0) throw ModelError("model " + path + ": cannot be read");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw ModelError("model " + path + ": cannot be read");
  return readGltf(bytes.data(), bytes.size(), path);
}

}  // namespace sl
