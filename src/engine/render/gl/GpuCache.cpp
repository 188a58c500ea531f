/*
 * Copies meshes and images from CPU memory into GL buffers and textures and hands back their GL
 * names. Mesh and Texture look up an entry by object address, then compare its owner and its
 * version or dirty flag, and upload only on a difference. Entries hold weak references, so the
 * cache keeps no CPU object alive; Sweep deletes those that have expired. The context that owns
 * the names must be current for construction, uploads, sweeping and destruction.
 */
#include "engine/render/gl/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::gl {
namespace {

// Zeroing the names after deletion makes a second Release do nothing and lets Upload generate new
// objects for the same GpuMesh.
void Release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

// A sampler bound to a texture unit overrides the texture's own wrap and filter settings, so one
// texture can be drawn repeating or clamped without a second copy.
GLuint MakeSampler(GLint wrap, GLint minFilter) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return s;
}

}  // namespace

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  repeat_ = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
  clamp_ = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR);
  magnified_ = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
}

GpuCache::~GpuCache() {
  for (auto& [key, e] : meshes_) Release(e.gpu);
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.texture);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(1, &repeat_);
  glDeleteSamplers(1, &clamp_);
  glDeleteSamplers(1, &magnified_);
}

void GpuCache::Upload(const eng::Mesh& mesh, GpuMesh& gpu) {
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  // The vertex array must be bound first: it records the index buffer binding and the attribute
  // layout set below. Locations 0, 1 and 2 are the ones kMeshVertex reads.
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// The returned pointer points into meshes_. Later insertions leave it valid, as unordered_map does
// not move its elements, but a Sweep that erases the entry does not.
const GpuMesh* GpuCache::Mesh(const MeshRef& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  // An entry of a freed mesh whose address was reused is not this mesh's.
  bool same = !e.source.owner_before(mesh) && !mesh.owner_before(e.source) && e.gpu.vao;
  if (!same || e.version != mesh->version) {
    Upload(*mesh, e.gpu);
    e.source = mesh;
    e.version = mesh->version;
  }
  return &e.gpu;
}

// The mip chain is averaged here rather than by glGenerateMipmap: a software driver builds a
// blit shader for that on every run, which costs a start tens of milliseconds.
void GpuCache::UploadWithMipmaps(const Image& image) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  std::vector<std::uint8_t> level = image.rgba, next;
  int w = image.width, h = image.height;
  // Both sides are halved down to 1, giving the complete chain that mipmap filtering requires: 4x1
  // is followed by 2x1 and 1x1. The target texture must already be bound.
  for (GLint mip = 1; w > 1 || h > 1; ++mip) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<std::size_t>(nw) * nh * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // A 2x2 box (1 wide or tall where the level above is): rows y*2..y*2+1, clamped.
        const int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
        const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int px, int py) {
            return level[(static_cast<std::size_t>(py) * w + px) * 4 + c];
          };
          // The bytes are promoted to int, so four of 255 reach 1020 without overflow. Adding 2
          // rounds to nearest: 1, 1, 0, 0 gives (2 + 2) / 4 = 1.
          const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
    w = nw;
    h = nh;
  }
}

GLuint GpuCache::Texture(const std::shared_ptr<const Image>& image) {
  // Too few bytes also fall back to white, because the upload would read past the end of the
  // vector: a 2x2 image needs 16.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
    return white_;
  TextureEntry& e = textures_[image.get()];
  bool same = !e.source.owner_before(image) && !image.owner_before(e.source) && e.texture;
  // A hit does not bind the texture, so the caller must bind the returned name itself.
  if (same && !image->gpuDirty) return e.texture;
  if (!e.texture) glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  UploadWithMipmaps(*image);
  e.source = image;
  image->gpuDirty = false;
  image->gpuHandle = e.texture;
  return e.texture;
}

void GpuCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // GpuMesh has no destructor, so its GL objects must be released before erase drops their
    // names. erase returns the next iterator, which keeps the loop valid.
    if (it->second.source.expired()) {
      Release(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::gl
