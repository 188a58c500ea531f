#pragma once
// Batches textured and shaped quads (UI images and text, world sprites, 3D text, particles) into
// as few draw calls as the texture and blend changes allow.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/Gl.h"

namespace eng::gl {

enum class QuadKind { Shape = 0, Picture = 1, Text = 2, TextOutline = 3, Particle = 4, Plain = 5 };

/// The fragment program a quad needs: the cheapest that draws it exactly as the full one does.
/// Frames without 3D (menus) split Simple's work further, as text and shapes are most of what
/// they redraw; a frame with 3D lets those programs go.
enum class QuadVariant {
  Full = 0,    // every kind, every shape, fill amounts
  Simple = 1,  // text, particles, and whole rectangles, rounded rectangles, circles and rings
  Flat = 2,    // whole pictures and plain rectangles (the sky, backgrounds)
  Icon = 3,    // without 3D: stars, coins and trophies, and rings partly filled (spinners)
  Text = 4,    // without 3D: text
  Shapes = 5,  // without 3D: Simple's whole shapes
};
inline constexpr int kQuadVariants = 6;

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

/// Which program draws `quad`; `uiOnly`: in a frame without 3D.
QuadVariant VariantOf(const struct Quad& quad, bool uiOnly = false);
/// The program of a variant is built under this name from kQuadVertex and this fragment source.
inline constexpr const char* kQuadProgramName = "quad";
std::string QuadFragmentSource(QuadVariant variant);
/// Whether the program reads the bound texture for `quad` (pictures and text); the others draw
/// the same whatever texture and sampler are bound, so they join any run of their program.
bool ReadsTexture(const struct Quad& quad);

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  /// Builds the buffers and the program of `first` (the full one if it cannot be built); the
  /// others are built on first use. False when no quad program can be built.
  bool Init(QuadVariant first);
  /// Starts a run of quads seen through `viewProj`; the caller sets depth state. `uiOnly`: a
  /// frame without 3D, whose text, shapes and icons draw through programs of their own.
  void Begin(const glm::mat4& viewProj, bool uiOnly = false);
  /// Lets a variant's program go (rebuilt on its next use).
  void Release(QuadVariant variant);
  /// Lets the programs of frames without 3D go.
  void ReleaseUiOnly();
  bool holds(QuadVariant variant) const { return programs_[static_cast<int>(variant)].id != 0; }
  /// Adds a quad; a different blend or program flushes the quads before it, and so does a
  /// different texture or sampler when both this quad and the run read theirs.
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
  struct Program {
    GLuint id = 0;
    GLint viewProjLoc = -1;
    bool failed = false;
    std::uint64_t viewProjSerial = 0;  // the Begin whose matrix it holds
  };
  static constexpr int kMaxQuads = 4096;
  /// The program of a variant, compiled now if needed; the full one when it cannot be built.
  Program& ProgramFor(QuadVariant variant);
  Program programs_[kQuadVariants];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  glm::mat4 viewProj_{1.0f};
  std::uint64_t serial_ = 0;
  std::vector<Vertex> vertices_;
  QuadVariant variant_ = QuadVariant::Full;
  GLuint texture_ = 0, sampler_ = 0;
  bool readsTexture_ = false;  // some quad of the run reads texture_ through sampler_
  bool additive_ = false;
  bool uiOnly_ = false;
  int drawCalls_ = 0;
};

}  // namespace eng::gl
