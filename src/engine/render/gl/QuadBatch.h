#pragma once
// Batches textured and shaped quads (UI images and text, world sprites, 3D text, particles) into
// as few draw calls as the texture and blend changes allow.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/Gl.h"

namespace eng::gl {

enum class QuadKind { Shape = 0, Picture = 1, Text = 2, TextOutline = 3, Particle = 4, Plain = 5 };

/// One quad: corners bottom-left, bottom-right, top-right, top-left.
struct Quad {
  glm::vec3 corners[4];
  glm::vec2 uvMin{0.0f, 1.0f};  // at the bottom-left corner
  glm::vec2 uvMax{1.0f, 0.0f};  // at the top-right corner
  glm::vec4 color{1.0f};
  QuadKind kind = QuadKind::Plain;
  int shape = 0;  // SpriteShape for QuadKind::Shape
  float cornerRadius = 0.2f;
  float thickness = 0.2f;
  float aspect = 1.0f;  // width / height of the quad on screen
  int fillMethod = 0;   // ui::FillMethod
  float fillAmount = 1.0f;
  bool fillFromEnd = false;
  int fillOrigin = 0;  // radial: 0 bottom, 1 right, 2 top, 3 left
};

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init();
  /// Starts a run of quads seen through `viewProj`; the caller sets depth state.
  void Begin(const glm::mat4& viewProj);
  /// Adds a quad; a different texture, sampler or blend flushes the quads before it.
  void Add(const Quad& quad, GLuint texture, GLuint sampler, bool additive = false);
  void Flush();
  int drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 local;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;
    glm::vec4 fill;
  };
  static constexpr int kMaxQuads = 4096;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint viewProjLoc_ = -1;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0, sampler_ = 0;
  bool additive_ = false;
  int drawCalls_ = 0;
};

}  // namespace eng::gl
