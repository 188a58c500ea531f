#include "engine/render/gl/QuadBatch.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/gl/QuadShaders.h"

namespace eng::gl {

namespace {

bool Whole(const Quad& q) { return q.fillMethod == 0 || q.fillAmount >= 1.0f; }

// Drawn by the icon program exactly as the full one draws them.
bool IsIcon(const Quad& q) {
  if (q.kind != QuadKind::Shape) return false;
  if (q.shape == static_cast<int>(SpriteShape::Ring)) return !Whole(q);
  return q.shape == static_cast<int>(SpriteShape::Star) ||
         q.shape == static_cast<int>(SpriteShape::Coin) ||
         q.shape == static_cast<int>(SpriteShape::Trophy);
}

}  // namespace

QuadVariant VariantOf(const Quad& q, bool uiOnly) {
  // Text and particles ignore the fill; shapes beyond Rect, RoundedRect, Circle and Ring
  // (SpriteShape 1..4) need the full shape library.
  const bool text = q.kind == QuadKind::Text || q.kind == QuadKind::TextOutline;
  if (uiOnly && text) return QuadVariant::Text;
  if (uiOnly && IsIcon(q)) return QuadVariant::Icon;
  if (text || q.kind == QuadKind::Particle) return QuadVariant::Simple;
  if (!Whole(q)) return QuadVariant::Full;
  if (q.kind == QuadKind::Picture || q.kind == QuadKind::Plain) return QuadVariant::Flat;
  if (q.shape < 1 || q.shape > 4) return QuadVariant::Full;
  return uiOnly ? QuadVariant::Shapes : QuadVariant::Simple;
}

std::string QuadFragmentSource(QuadVariant variant) {
  return "#version 300 es\n#define QUAD_VARIANT " + std::to_string(static_cast<int>(variant)) +
         "\n" + kQuadFragmentBody;
}

bool ReadsTexture(const Quad& q) {
  return q.kind == QuadKind::Picture || q.kind == QuadKind::Text || q.kind == QuadKind::TextOutline;
}

QuadBatch::~QuadBatch() {
  for (const Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

QuadBatch::Program& QuadBatch::ProgramFor(QuadVariant variant) {
  Program& p = programs_[static_cast<int>(variant)];
  if (p.id || p.failed)
    return p.id || variant == QuadVariant::Full ? p : ProgramFor(QuadVariant::Full);
  const std::string fragment = QuadFragmentSource(variant);
  p.id = BuildProgram(kQuadProgramName, kQuadVertex, fragment.c_str());
  if (!p.id) {
    p.failed = true;
    return variant == QuadVariant::Full ? p : ProgramFor(QuadVariant::Full);
  }
  p.viewProjLoc = glGetUniformLocation(p.id, "uViewProj");
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
  return p;
}

bool QuadBatch::Init(QuadVariant first) {
  if (!ProgramFor(first).id) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (int q = 0; q < kMaxQuads; ++q) {
    auto b = static_cast<std::uint16_t>(q * 4);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(b + i));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [stride](GLuint loc, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(Vertex, position));
  attrib(1, 2, offsetof(Vertex, local));
  attrib(2, 2, offsetof(Vertex, uv));
  attrib(3, 4, offsetof(Vertex, color));
  attrib(4, 4, offsetof(Vertex, shape));
  attrib(5, 4, offsetof(Vertex, fill));
  glBindVertexArray(0);
  vertices_.reserve(kMaxQuads * 4);
  return true;
}

void QuadBatch::Begin(const glm::mat4& viewProj, bool uiOnly) {
  Flush();
  viewProj_ = viewProj;
  uiOnly_ = uiOnly;
  ++serial_;
}

void QuadBatch::Release(QuadVariant variant) {
  Flush();
  Program& p = programs_[static_cast<int>(variant)];
  if (p.id) glDeleteProgram(p.id);
  p = {};
}

void QuadBatch::ReleaseUiOnly() {
  for (QuadVariant v : {QuadVariant::Icon, QuadVariant::Text, QuadVariant::Shapes}) Release(v);
}

void QuadBatch::Add(const Quad& q, GLuint texture, GLuint sampler, bool additive) {
  // A software rasteriser runs every branch of a program for every pixel: what a menu keeps
  // redrawing pays for its own branch only.
  const QuadVariant variant = VariantOf(q, uiOnly_);
  const bool reads = ReadsTexture(q);
  // A software rasteriser pays for every draw call (setup, binning, each tile's shader call), so
  // shapes between pieces of text or pictures stay in their run.
  const bool otherTexture = texture != texture_ || sampler != sampler_;
  if (!vertices_.empty() &&
      ((reads && readsTexture_ && otherTexture) || additive != additive_ || variant != variant_ ||
       vertices_.size() >= static_cast<std::size_t>(kMaxQuads) * 4))
    Flush();
  if (vertices_.empty() || (reads && !readsTexture_)) {
    texture_ = texture;
    sampler_ = sampler;
  }
  readsTexture_ = readsTexture_ || reads;
  variant_ = variant;
  additive_ = additive;
  glm::vec4 shape(static_cast<float>(q.shape), q.cornerRadius, q.thickness, q.aspect);
  // z packs the direction (bit 0) and the radial origin (the rest).
  glm::vec4 fill(static_cast<float>(q.fillMethod), q.fillAmount,
                 static_cast<float>((q.fillFromEnd ? 1 : 0) + 2 * q.fillOrigin),
                 static_cast<float>(static_cast<int>(q.kind)));
  const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The program still fetches for quads that do not read the texture (every branch runs on a
  // software rasteriser): one texel of it for them, not a stretch of the run's font atlas.
  const glm::vec2 uvMax = reads ? q.uvMax : q.uvMin;
  const glm::vec2 uv[4] = {q.uvMin, {uvMax.x, q.uvMin.y}, uvMax, {q.uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({q.corners[i], local[i], uv[i], q.color, shape, fill});
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  Program& program = ProgramFor(variant_);
  glUseProgram(program.id);
  if (program.viewProjSerial != serial_) {
    glUniformMatrix4fv(program.viewProjLoc, 1, GL_FALSE, glm::value_ptr(viewProj_));
    program.viewProjSerial = serial_;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindSampler(0, sampler_);
  if (additive_)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                 nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  vertices_.clear();
  readsTexture_ = false;
}

}  // namespace eng::gl
