#pragma once
// GPU copies of meshes and pictures, made on first use and refreshed when their CPU data
// changes; copies whose CPU data is gone are deleted by Sweep().

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/image/Sprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/Gl.h"

namespace eng::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// The GPU copy of a mesh (uploaded or refreshed now if needed); null for an empty mesh.
  const GpuMesh* Mesh(const MeshRef& mesh);
  /// The texture of a picture; the white texture when it has no pixels.
  GLuint Texture(const std::shared_ptr<const Image>& image);
  /// A 1×1 white texture for untextured draws.
  GLuint White() const { return white_; }
  /// Samplers: repeating (materials), clamped (sprites, UI) and the text atlas's.
  GLuint repeatSampler() const { return repeat_; }
  GLuint clampSampler() const { return clamp_; }
  /// Clamped, first level only: for pictures drawn at least twice their size both ways, which
  /// the clamped sampler draws from their first level too.
  GLuint magnifiedSampler() const { return magnified_; }
  /// Frees the GPU copies of meshes and pictures nobody holds any more.
  void Sweep();

 private:
  struct MeshEntry {
    std::weak_ptr<const eng::Mesh> source;
    std::uint32_t version = 0;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const Image> source;
    GLuint texture = 0;
  };
  void Upload(const eng::Mesh& mesh, GpuMesh& gpu);
  static void UploadWithMipmaps(const Image& image);

  std::unordered_map<const eng::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Image*, TextureEntry> textures_;
  GLuint white_ = 0, repeat_ = 0, clamp_ = 0, magnified_ = 0;
};

}  // namespace eng::gl
