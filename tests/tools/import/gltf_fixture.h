#pragma once
// Small glTF figures built in code with tinygltf, which know where every
// node and vertex is at each whole frame of their animations, for the
// import's tests to hold the imported character to.
#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace marionette::testing {

inline constexpr double kFixtureFps = 25;

class GltfFixture {
 public:
  int Node(const std::string& name, int parent, const glm::dvec3& translation = glm::dvec3(0),
           const glm::dquat& rotation = glm::dquat(1, 0, 0, 0), const glm::dvec3& scale = glm::dvec3(1));
  // A picture of four coloured quarters.
  int Image(int width, int height);
  // A picture as the bytes of its file, in a buffer view, or named by its
  // uri (beside the file); a texture shows it. Both return the texture.
  int EncodedImage(const std::vector<unsigned char>& bytes, const std::string& mime_type);
  int ExternalImage(const std::string& uri);
  // A box about `centre` of half sizes `half` on `node`, faces wound
  // counter-clockwise seen from outside, each face's uv over the whole
  // picture, every vertex coloured `colour`. Its vertices belong to the part
  // labelled `part`.
  void Box(int node, const std::string& part, const glm::dvec3& centre, const glm::dvec3& half, int image = -1,
           const glm::dvec4& colour = glm::dvec4(1));
  // Boxes, one on each joint (centre in the world at rest), in one mesh on a
  // new node, skinned with weight 1 to its joint; `blend` gives the first
  // vertex half of the next joint's weight.
  void SkinnedBoxes(const std::vector<int>& joints, const std::vector<glm::dvec3>& centres, double half,
                    bool blend = false);
  // A mesh of `vertices` vertices in degenerate triangles on `node`.
  void ManyVertices(int node, int vertices);
  void MorphTarget(int node);

  // The node's mesh's texture coordinates times `factor`: faces over 0 to `factor`.
  void ScaleUvs(int node, double factor);
  // A sampler of these glTF wrap modes for the texture of `image`.
  void Sampler(int image, int wrap_s, int wrap_t);
  // Compresses every mesh's attributes and indices: with Draco (one buffer
  // view a primitive, sequential coding, which keeps the vertices' order),
  // or with meshopt (each view's data in buffer 0 after the rest, the view in
  // a fallback buffer without data). Either is then required.
  void CompressWithDraco();
  void CompressWithMeshopt();
  // KHR_mesh_quantization: positions (all within -1 to 1) as normalised
  // shorts, texture coordinates as normalised unsigned shorts.
  void Quantize();
  // Changes the file's JSON as it is written (after tinygltf has made it).
  void Patch(std::function<void(nlohmann::json&)> patch) { patches_.push_back(std::move(patch)); }
  void Require(const std::string& extension);

  int Animation(const std::string& name);
  // Keys at whole frames 0, 1, 2, ... (seconds frame / 25), linear.
  void Rotations(int animation, int node, const std::vector<glm::dquat>& keys);
  void Translations(int animation, int node, const std::vector<glm::dvec3>& keys);
  // Cubic-spline keys at whole frames 0, 1, 2, ..., each with these in- and
  // out-tangents (xyzw, per second).
  void CubicRotations(int animation, int node, const std::vector<glm::dquat>& keys, const glm::dvec4& tangent);

  const tinygltf::Model& Model() const { return model_; }
  // For tests that spoil the file: what is changed is written as it is.
  tinygltf::Model& Model() { return model_; }
  // Writes a .glb.
  void Write(const std::string& path);

  // Where things are at a whole frame of an animation (-1: at rest).
  glm::dmat4 World(int animation, int frame, int node) const;
  std::vector<glm::dvec3> PartVertices(int animation, int frame, const std::string& part) const;
  std::vector<std::string> Parts() const;
  int Frames(int animation) const;  // keys of its longest channel

 private:
  struct Vertex {
    int node;          // the node (or joint) the vertex moves with
    glm::dmat4 bind;   // from the mesh's space to that node's
    glm::dvec3 position;
  };
  int Accessor(const std::vector<float>& values, int type, bool with_bounds = false);
  int IndexAccessor(const std::vector<std::uint32_t>& indices);
  int Mesh(const std::vector<glm::dvec3>& positions, const std::vector<glm::dvec2>& uvs,
           const std::vector<glm::dvec4>& colours, const std::vector<std::uint32_t>& indices, int image);
  glm::dmat4 Local(int animation, int frame, int node) const;
  int Channel(int animation, int node, const std::string& path, const std::vector<float>& values, int type,
              std::size_t keys);

  tinygltf::Model model_;
  std::vector<int> parents_;
  std::map<std::string, std::vector<Vertex>> parts_;
  std::vector<std::string> part_order_;
  // Keys by (animation, node).
  std::map<std::pair<int, int>, std::vector<glm::dquat>> rotations_;
  std::map<std::pair<int, int>, std::vector<glm::dvec3>> translations_;
  std::vector<std::function<void(nlohmann::json&)>> patches_;
};

}  // namespace marionette::testing
