// The 3D part of a frame: culling, the sun's shadow map, the sky, opaque meshes, and the sorted
// transparent meshes, sprites, 3D text and particles.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderPose.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng::gl {

namespace {

// Clip space keeps a point when -w <= x <= w, and likewise for y and z, so each plane is the
// matrix's last row plus or minus another row. glm stores columns, hence the transpose to reach
// rows as t[i]. Normals point inwards: a point inside gives a value of zero or more for all six.
void ExtractPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  glm::mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  // Dividing all four components by the length of the normal alone turns the plane equation into a
  // distance in world units, which SphereVisible needs to compare it with a radius.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Bounding radius on screen in pixels (in the shadow map, texels) under which a round shape is
// drawn with its coarse cut: its outline then moves by a sixth of a pixel (texel) at most.
constexpr float kCoarseBelowPixels = 10.0f;

// Conservative test: false only when the sphere lies wholly behind one plane. A sphere near a
// corner of the frustum can pass while out of sight, which costs a draw but never loses a visible
// mesh.
bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}

// World-space bounding sphere of a mesh under a model matrix.
void Bounds(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
  glm::vec3 mid = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
  glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
  centre = glm::vec3(model * glm::vec4(mid, 1.0f));
  // The longest column of the matrix is the largest axis scale, so the sphere still covers a mesh
  // that is rotated and scaled unevenly. With half extents (1, 1, 1) and scale (1, 2, 1) the
  // radius is 1.73 * 2 = 3.46.
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
  radius = glm::length(half) * scale;
}

}  // namespace

// Fills everything but pixelsPerUnit, which depends on the target's height and is set by DrawScene
// before Collect reads it.
GlRenderer::View GlRenderer::MakeView(Camera& camera) const {
  View v;
  Transform& t = camera.transform();
  glm::quat q = t.rotation();
  v.forward = q * glm::vec3(0, 0, 1);
  v.right = q * glm::vec3(1, 0, 0);
  v.up = q * glm::vec3(0, 1, 0);
  glm::vec3 shake = q * camera.shakeOffset();
  v.eye = t.position() + shake;
  // Moving the eye by shake is the same as moving the world by -shake before the camera's own view
  // matrix. eye gets the same offset, so depths, culling planes and the drawn picture agree.
  v.view = camera.viewMatrix() * glm::translate(glm::mat4(1.0f), -shake);
  v.proj = camera.projectionMatrix();
  v.viewProj = v.proj * v.view;
  ExtractPlanes(v.viewProj, v.planes);
  return v;
}

// Compares just what DrawRun sets once per run: mesh, texture, flags and specular. Colour and
// texture scale and offset travel in the instance data, so they may differ inside a batch. A
// material property that becomes a uniform in DrawRun must be compared here too.
bool GlRenderer::SameBatch(const MeshDraw& a, const MeshDraw& b) {
  if (a.gpu != b.gpu) return false;
  const Material& x = *a.renderer->sharedMaterial();
  const Material& y = *b.renderer->sharedMaterial();
  return x.mainTexture == y.mainTexture && x.emissive == y.emissive &&
         x.receiveShadows == y.receiveShadows && x.specular == y.specular;
}

// One pass over the renderers fills three lists: casters tested against the sun's planes, opaque
// and transparent meshes against the camera's. A mesh can be in the caster list and in one of the
// others. Needs the finished view and sun, and ends with the instance buffer uploaded.
void GlRenderer::Collect(const View& view, const Sun& sun) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  glm::vec4 sunPlanes[6];
  // The planes stay unset without shadows; the caster test below checks the same flag before it
  // reads them.
  if (sun.shadows) ExtractPlanes(sun.viewProj, sunPlanes);
  for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
    if (!r->isActiveAndEnabled() || !r->mesh()) continue;
    const GpuMesh* gpu = cache_.Mesh(r->mesh());
    if (!gpu) continue;
    glm::mat4 model = RenderPose::LocalToWorld(r->transform());
    glm::vec3 c;
    float radius;
    Bounds(*r->mesh(), model, c, radius);
    const Material& m = *r->sharedMaterial();
    // Depth is the distance of the sphere's centre along the view direction, not from the eye; it
    // is negative behind the camera.
    MeshDraw draw{r, gpu, model, glm::dot(c - view.eye, view.forward)};
    // A software rasteriser keeps every triangle of a frame in memory until it is drawn, so
    // round shapes whose facets are far below a pixel (or a shadow texel) get the coarse cut.
    const GpuMesh* coarse = nullptr;
    // Looks the coarse mesh up on first need, and the caster and camera paths share the result.
    // Falls back to the full mesh when the cache returns none, so the caller always has something
    // to draw.
    auto coarseGpu = [&] {
      if (!coarse) coarse = cache_.Mesh(CoarseStandIn(r->mesh()));
      return coarse ? coarse : gpu;
    };
    // Casters the sun sees may shade what the camera sees even when they are off screen.
    if (sun.shadows && m.castShadows && !m.transparent && SphereVisible(sunPlanes, c, radius)) {
      // A copy, so the shadow map can take the coarse cut while the camera still draws the full
      // mesh, or the other way round.
      MeshDraw caster = draw;
      if (radius < kCoarseBelowPixels * sun.texel) caster.gpu = coarseGpu();
      casters_.push_back(caster);
    }
    if (!SphereVisible(view.planes, c, radius)) continue;
    // The radius on screen is radius * pixelsPerUnit / depth; multiplying by depth instead avoids
    // the division. With 900 pixels per unit, a radius of 0.2 at depth 20 compares 180 with 200,
    // that is 9 pixels, and goes coarse. A centre at or behind the eye keeps the full mesh.
    if (draw.depth > 0 && radius * view.pixelsPerUnit < kCoarseBelowPixels * draw.depth) {
      draw.gpu = coarseGpu();
      // Counts only real replacements: after a fallback coarse is null and draw.gpu is not, so
      // this adds 0.
      stats_.coarseMeshes += draw.gpu == coarse;
    }
    (m.transparent ? transparent_ : opaque_).push_back(draw);
  }
  // Opaque: grouped into instanced batches, front to back inside a batch.
  std::sort(opaque_.begin(), opaque_.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // Pointer order means nothing in itself; it only brings equal meshes, then equal textures,
    // next to each other so that DrawScene can merge neighbours.
    if (a.gpu != b.gpu) return a.gpu < b.gpu;
    const Material& x = *a.renderer->sharedMaterial();
    const Material& y = *b.renderer->sharedMaterial();
    if (x.mainTexture != y.mainTexture) return x.mainTexture < y.mainTexture;
    // Nearer instances go first so the depth test can reject hidden pixels of those behind them.
    return a.depth < b.depth;
  });
  // The depth pass uses no material, so the mesh alone decides a caster batch.
  std::sort(casters_.begin(), casters_.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.gpu < b.gpu; });
  // Must follow both sorts: slots are handed out in list order, and a batch is drawn from
  // consecutive slots.
  FillInstances();
}

// Every mesh drawn this frame gets a slot in one instance buffer, uploaded once.
void GlRenderer::FillInstances() {
  instances_.clear();
  auto add = [this](MeshDraw& d) {
    const Material& m = *d.renderer->sharedMaterial();
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: scaling x
    // by 2 scales a normal's x by 0.5. The length changes as well, so these columns do not yield
    // unit normals.
    glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
    // The slot is the index before the push. Since neighbours in a list get neighbouring slots,
    // the first draw's slot and a count describe a whole run.
    d.instance = static_cast<std::uint32_t>(instances_.size());
    instances_.push_back(
        {d.model, n[0], n[1], n[2], m.color, glm::vec4(m.mainTextureScale, m.mainTextureOffset)});
  };
  for (MeshDraw& d : casters_) add(d);
  for (MeshDraw& d : opaque_) add(d);
  for (MeshDraw& d : transparent_) add(d);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Replaces the whole store each frame, so the driver can hand out fresh memory instead of
  // waiting for draws that still read the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

// GLES 3.0 has no draw call with a base instance, so the start of a run is put into the attribute
// offsets: first = 5 begins five strides into the buffer. The offsets are recorded in the bound
// vertex array, so the mesh's must be bound before this call.
void GlRenderer::BindInstances(std::uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
  auto attrib = [&](GLuint loc, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offset));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  };
  // A mat4 attribute takes four consecutive locations, one per column, here 3 to 6. These numbers
  // and the ones below must match the inputs of the mesh and depth shaders.
  for (GLuint col = 0; col < 4; ++col)
    attrib(3 + col, 4, offsetof(Instance, model) + col * sizeof(glm::vec4));
  attrib(7, 3, offsetof(Instance, normal0));
  attrib(8, 3, offsetof(Instance, normal1));
  attrib(9, 3, offsetof(Instance, normal2));
  attrib(10, 4, offsetof(Instance, color));
  attrib(11, 4, offsetof(Instance, uvTransform));
}

// Returns the defaults without a main light, and stops before the matrix and texel size when
// shadows are off. Callers therefore check on and shadows before relying on those fields.
GlRenderer::Sun GlRenderer::PrepareSun(const View& view, const Camera& camera) {
  Sun sun;
  Light* light = Light::main();
  if (!light) return sun;
  sun.on = true;
  glm::vec3 dir = glm::normalize(light->direction());
  sun.toLight = -dir;
  sun.color = light->color * light->intensity;
  sun.shadows = light->shadows && shadowSize_ > 0;
  sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  if (!sun.shadows) return sun;
  // A sphere around the first `shadowDistance` of the view, seen by an orthographic sun.
  const float reach = RenderSettings::Current().shadowDistance;
  // Half the height of the view at the shadow distance: a 60 degree field of view and a reach of
  // 50 give 0.577 * 50 = 28.9.
  const float halfH = std::tan(glm::radians(camera.fieldOfView) * 0.5f) * reach;
  const float halfW = halfH * camera.aspect();
  glm::vec3 centre = view.eye + view.forward * (reach * 0.5f);
  glm::vec3 corner = view.eye + view.forward * reach + view.right * halfW + view.up * halfH;
  // The sphere is centred halfway along the reach and passes through a far corner, which is
  // farther from the centre than the eye is. With the 28.9 above and an aspect of 1.5, the offsets
  // 25, 43.3 and 28.9 give a radius of 57.7. Turning the camera leaves it unchanged.
  float radius = glm::length(corner - centre);
  const float behind = 80.0f;  // casters between the sun and the sphere
  // lookAt cannot build its axes from an up vector parallel to the view direction, so a nearly
  // vertical sun takes Z instead.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(centre - dir * (radius + behind), centre, up);
  // Snap the centre to whole texels so shadows do not shimmer as the camera moves.
  float texel = 2.0f * radius / static_cast<float>(shadowSize_);
  // The width of one shadow texel in world units, which Collect uses to choose coarse casters: a
  // radius of 50 on a 2048 map gives about 0.049.
  sun.texel = texel;
  glm::vec4 origin = lightView * glm::vec4(centre, 1.0f);
  glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
  lightView =
      glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
  // The light's eye sits radius + behind before the centre, so the sphere fills depths from behind
  // to behind + 2 * radius. The near plane at 0 leaves the first 80 units for casters outside the
  // sphere.
  glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + behind);
  sun.viewProj = lightProj * lightView;
  return sun;
}

// Relies on Collect having sorted the casters by mesh and uploaded their slots. Leaves the
// viewport at the shadow map's size; DrawScene sets it back.
void GlRenderer::DrawShadowMap(const Sun& sun) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Back faces into the map: lit faces do not shadow themselves.
  glEnable(GL_CULL_FACE);
  // glm's lookAt does not mirror the image, so the winding here is the opposite of the one
  // BeginMeshes sets for the camera.
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the sun, by a part that grows with the slope and a constant
  // part, so rounding does not make a surface shadow itself.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthLightViewProjLoc_, 1, GL_FALSE, glm::value_ptr(sun.viewProj));
  for (std::size_t i = 0; i < casters_.size();) {
    // Extends j over casters with the same mesh: meshes A, A, B give one draw of two instances and
    // one of a single instance.
    std::size_t j = i + 1;
    while (j < casters_.size() && casters_[j].gpu == casters_[i].gpu) ++j;
    glBindVertexArray(casters_[i].gpu->vao);
    BindInstances(casters_[i].instance);
    glDrawElementsInstanced(GL_TRIANGLES, casters_[i].gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(j - i));
    stats_.shadowCasters += static_cast<int>(j - i);
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  // The colour mask applies to every later draw and clear, so without this the frame itself would
  // stay unwritten.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawSky(const View& view, const Sun& sun) {
  const RenderSettings& rs = RenderSettings::Current();
  // The sky is drawn before any mesh and leaves depth alone, so whatever follows covers it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  glm::mat4 inverse = glm::inverse(view.viewProj);
  glUniformMatrix4fv(su_.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(su_.top, 1, glm::value_ptr(rs.skyTop));
  glUniform3fv(su_.horizon, 1, glm::value_ptr(rs.skyHorizon));
  glUniform3fv(su_.bottom, 1, glm::value_ptr(rs.skyBottom));
  glUniform3fv(su_.toLight, 1, glm::value_ptr(sun.toLight));
  glm::vec3 sunColor = sun.on ? sun.color : glm::vec3(0.0f);
  glUniform3fv(su_.sunColor, 1, glm::value_ptr(sunColor));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Depth writes go back on because the mask also governs glClear: a depth clear does nothing
  // while it is off.
  glDepthMask(GL_TRUE);
}

// Sets what holds for every mesh of the frame; DrawRun adds what changes per run. Uniforms stay
// with their program, so UseMeshState can return to it after quads without repeating them.
void GlRenderer::BeginMeshes(const View& view, const Sun& sun) {
  const RenderSettings& rs = RenderSettings::Current();
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniformMatrix4fv(mu_.lightViewProj, 1, GL_FALSE, glm::value_ptr(sun.viewProj));
  glUniform3fv(mu_.toLight, 1, glm::value_ptr(sun.toLight));
  glm::vec3 lightColor = sun.on ? sun.color : glm::vec3(0.0f);
  glUniform3fv(mu_.lightColor, 1, glm::value_ptr(lightColor));
  // Strength drops to zero without a shadow map, whatever the light asks for.
  glUniform1f(mu_.shadowStrength, sun.shadows ? sun.shadowStrength : 0.0f);
  glm::vec3 sky = rs.ambientSky * rs.ambientIntensity;
  glm::vec3 ground = rs.ambientGround * rs.ambientIntensity;
  glUniform3fv(mu_.ambientSky, 1, glm::value_ptr(sky));
  glUniform3fv(mu_.ambientGround, 1, glm::value_ptr(ground));
  glUniform3fv(mu_.cameraPos, 1, glm::value_ptr(view.eye));
  glUniform3fv(mu_.fogColor, 1, glm::value_ptr(rs.fogColor));
  glm::vec2 fog = rs.fog && fog_ ? glm::vec2(rs.fogStart, rs.fogEnd) : glm::vec2(0.0f);
  glUniform2fv(mu_.fogRange, 1, glm::value_ptr(fog));
  float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
  glUniform2f(mu_.shadowTexel, texel, texel);
  glUniform1i(mu_.shadowTaps, shadowTaps_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sun.shadows ? shadowTexture_ : 0);
  glBindSampler(1, shadowSampler_);
  // Unit 0 has to be the active one when this ends, as DrawRun binds its texture to whichever unit
  // is active.
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, cache_.repeatSampler());
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view looks along +Z, which mirrors the winding on screen
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

// d is the first draw of a run and its material stands for all count of them, so the others must
// match it by SameBatch and hold the slots right after d.instance.
void GlRenderer::DrawRun(const MeshDraw& d, int count) {
  const Material& m = *d.renderer->sharedMaterial();
  // One bit per feature: a textured material that receives shadows but does not glow gives 1 + 4 =
  // 5.
  int flags = (m.mainTexture ? 1 : 0) | (m.emissive ? 2 : 0) | (m.receiveShadows ? 4 : 0);
  glUniform1i(mu_.flags, flags);
  glUniform1f(mu_.specular, m.specular);
  glBindTexture(GL_TEXTURE_2D, m.mainTexture ? cache_.Texture(m.mainTexture) : cache_.White());
  glBindVertexArray(d.gpu->vao);
  BindInstances(d.instance);
  glDrawElementsInstanced(GL_TRIANGLES, d.gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
  stats_.meshesDrawn += count;
  ++stats_.meshBatches;
}

// Restores for meshes what quad drawing may have replaced. Depth state is left alone, since
// transparent meshes and quads share it.
void GlRenderer::UseMeshState() {
  glUseProgram(meshProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, cache_.repeatSampler());
  // Alpha has factors of its own so that the target keeps its coverage: 0.5 over an opaque pixel
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::AddSprite(const View& view, SpriteRenderer& s) {
  Transform& t = s.transform();
  glm::vec3 scale = t.lossyScale();
  glm::vec2 size = s.size * glm::vec2(std::abs(scale.x), std::abs(scale.y));
  // Also guards the division for the aspect below against a zero height.
  if (size.x <= 0 || size.y <= 0 || s.color.a <= 0) return;
  const glm::quat drawn = RenderPose::Rotation(t);
  glm::vec3 right = s.faceCamera ? view.right : drawn * glm::vec3(1, 0, 0);
  glm::vec3 up = s.faceCamera ? view.up : drawn * glm::vec3(0, 1, 0);
  glm::vec3 p = RenderPose::Position(t);
  glm::vec3 r = right * (size.x * 0.5f), u = up * (size.y * 0.5f);
  Quad q;
  q.corners[0] = p - r - u;
  q.corners[1] = p + r - u;
  q.corners[2] = p + r + u;
  q.corners[3] = p - r + u;
  q.color = s.color;
  q.aspect = size.x / size.y;
  GLuint texture = cache_.White();
  if (s.sprite) {
    q.color *= s.sprite->tint;
    q.cornerRadius = s.sprite->cornerRadius;
    q.thickness = s.sprite->thickness;
    if (s.sprite->shape == SpriteShape::Picture) {
      q.kind = QuadKind::Picture;
      texture = cache_.Texture(s.sprite->image);
    } else {
      q.kind = QuadKind::Shape;
      q.shape = static_cast<int>(s.sprite->shape);
    }
  }
  // Records where the quad will land, so this must come before the push below. A mesh index of -1
  // marks the item as quads.
  sorted_.push_back({glm::dot(p - view.eye, view.forward), s.sortingOrder, -1,
                     static_cast<std::uint32_t>(worldQuads_.size()), 1, texture,
                     cache_.clampSampler(), false});
  worldQuads_.push_back(q);
}

void GlRenderer::AddText(const View& view, TextMesh& text) {
  Font* font = Font::Default();
  if (!font || text.text.empty() || text.color.a <= 0) return;
  Transform& t = text.transform();
  glm::vec3 scale = t.lossyScale();
  constexpr float kLayoutPixels = Font::kBasePixels;
  TextLayout layout = font->Layout(text.text, kLayoutPixels, TextAnchor::Center);
  // The text is laid out at a fixed pixel size and scaled afterwards, so that one line is
  // text.size * scale.y high in the world. A size of 0.5, a scale of 2 and a line height of 40
  // give k = 0.025.
  float k = text.size * std::abs(scale.y) / font->LineHeight(kLayoutPixels);
  if (k <= 0 || layout.quads.empty()) return;
  const glm::quat drawn = RenderPose::Rotation(t);
  glm::vec3 right = (text.faceCamera ? view.right : drawn * glm::vec3(1, 0, 0)) * k;
  glm::vec3 up = (text.faceCamera ? view.up : drawn * glm::vec3(0, 1, 0)) * k;
  glm::vec3 p = RenderPose::Position(t);
  auto first = static_cast<std::uint32_t>(worldQuads_.size());
  for (const GlyphQuad& g : layout.quads) {
    Quad q;
    q.corners[0] = p + right * g.min.x + up * g.min.y;
    q.corners[1] = p + right * g.max.x + up * g.min.y;
    q.corners[2] = p + right * g.max.x + up * g.max.y;
    q.corners[3] = p + right * g.min.x + up * g.max.y;
    q.uvMin = g.uvMin;
    q.uvMax = g.uvMax;
    q.color = text.color;
    q.kind = text.outline ? QuadKind::TextOutline : QuadKind::Text;
    worldQuads_.push_back(q);
  }
  // The whole text is one item with the depth of its anchor, so its glyphs stay together and
  // nothing is sorted in between them.
  sorted_.push_back({glm::dot(p - view.eye, view.forward), text.sortingOrder, -1, first,
                     static_cast<std::uint32_t>(layout.quads.size()), FontTexture(*font),
                     atlasSampler_, false});
}

void GlRenderer::AddParticles(const View& view, ParticleSystem& system) {
  const auto& particles = system.particles();
  if (particles.empty()) return;
  const ParticleRenderer* look = system.GetComponent<ParticleRenderer>();
  const bool local = !system.settings().worldSpace;
  const glm::mat4 toWorld = local ? RenderPose::LocalToWorld(system.transform()) : glm::mat4(1.0f);
  // Back to front inside the system too, so soft dots blend the right way round.
  particleOrder_.clear();
  glm::vec3 sum(0.0f);
  for (std::uint32_t i = 0; i < particles.size(); ++i) {
    glm::vec3 p =
        local ? glm::vec3(toWorld * glm::vec4(particles[i].position, 1.0f)) : particles[i].position;
    sum += p;
    // Sorts pairs of depth and index, so the system's own particles keep their order.
    particleOrder_.push_back({glm::dot(p - view.eye, view.forward), i});
  }
  // Additive blending gives the same sum in any order, so those systems skip the sort.
  if (!(look && look->additive))
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
  Quad base;
  base.kind = QuadKind::Particle;
  GLuint texture = cache_.White();
  if (look && look->sprite) {
    base.cornerRadius = look->sprite->cornerRadius;
    base.thickness = look->sprite->thickness;
    if (look->sprite->shape == SpriteShape::Picture) {
      base.kind = QuadKind::Picture;
      texture = cache_.Texture(look->sprite->image);
    } else {
      base.kind = QuadKind::Shape;
      base.shape = static_cast<int>(look->sprite->shape);
    }
  }
  const glm::vec4 tint = look && look->sprite ? look->sprite->tint : glm::vec4(1.0f);
  auto first = static_cast<std::uint32_t>(worldQuads_.size());
  for (const auto& [depth, index] : particleOrder_) {
    const Particle& pt = particles[index];
    // Drops particles with no size or no opacity and those behind the camera. The item's count is
    // taken from the quads really added.
    if (pt.size <= 0 || pt.color.a <= 0 || depth < 0) continue;
    glm::vec3 p = local ? glm::vec3(toWorld * glm::vec4(pt.position, 1.0f)) : pt.position;
    float a = glm::radians(pt.rotation), half = pt.size * 0.5f;
    // Turns the camera's axes about the view direction: at 90 degrees r becomes up and u becomes
    // -right, so the particle still faces the camera.
    glm::vec3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * half;
    glm::vec3 u = (view.up * std::cos(a) - view.right * std::sin(a)) * half;
    Quad q = base;
    q.corners[0] = p - r - u;
    q.corners[1] = p + r - u;
    q.corners[2] = p + r + u;
    q.corners[3] = p - r + u;
    q.color = pt.color * tint;
    worldQuads_.push_back(q);
  }
  auto count = static_cast<std::uint32_t>(worldQuads_.size()) - first;
  if (!count) return;
  // The mean covers all particles, including those skipped above. The list is not empty here, so
  // the division holds.
  glm::vec3 centre = sum / static_cast<float>(particles.size());
  sorted_.push_back({glm::dot(centre - view.eye, view.forward), look ? look->sortingOrder : 0, -1,
                     first, count, texture, cache_.clampSampler(), look && look->additive});
}

void GlRenderer::CollectBillboards(const View& view) {
  sorted_.clear();
  worldQuads_.clear();
  for (std::size_t i = 0; i < transparent_.size(); ++i)
    sorted_.push_back({transparent_[i].depth, 0, static_cast<int>(i), 0, 0, 0, 0, false});
  for (SpriteRenderer* s : RenderList<SpriteRenderer>::Items())
    if (s->isActiveAndEnabled()) AddSprite(view, *s);
  for (TextMesh* t : RenderList<TextMesh>::Items())
    if (t->isActiveAndEnabled()) AddText(view, *t);
  for (ParticleSystem* p : ParticleSystem::All())
    if (p->isActiveAndEnabled()) AddParticles(view, *p);
  // Farthest first; sortingOrder only decides between equal depths, the higher one landing on top.
  // The stable sort leaves full ties in the order added: meshes, sprites, texts, particles.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const SortedItem& a, const SortedItem& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
}

void GlRenderer::DrawTransparent(const View& view) {
  CollectBillboards(view);
  if (sorted_.empty()) return;
  glEnable(GL_BLEND);
  // Transparent items are still hidden by opaque meshes but do not write depth, so they cannot cut
  // holes into each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  quads_.Begin(view.viewProj);
  bool meshState = false;
  for (const SortedItem& item : sorted_) {
    if (item.mesh >= 0) {
      // Quads still waiting in the batch are farther away than this mesh, so they must reach the
      // screen before it.
      quads_.Flush();
      if (!meshState) UseMeshState();
      meshState = true;
      // One mesh per draw, as merging could break the order by depth.
      DrawRun(transparent_[static_cast<std::size_t>(item.mesh)], 1);
      continue;
    }
    // Quads can be seen from both sides, so culling goes off again after a mesh, before any quad
    // of this item is flushed.
    if (meshState) glDisable(GL_CULL_FACE);
    meshState = false;
    for (std::uint32_t i = 0; i < item.quadCount; ++i)
      quads_.Add(worldQuads_[item.firstQuad + i], item.texture, item.sampler, item.additive);
  }
  // Add only flushes when state changes, so the last run is still waiting here.
  quads_.Flush();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The order matters: the view and sun feed Collect, Collect fills the lists and the buffer that
// each pass draws from, and the transparent pass comes last so it blends over the finished opaque
// picture.
void GlRenderer::DrawScene(Camera& camera, glm::ivec2 size) {
  View view = MakeView(camera);
  // Pixels covered by one world unit at depth 1. A 90 degree field of view has proj[1][1] = 1, so
  // a height of 1080 gives 540, and a radius of 1 at depth 54 measures 10 pixels.
  view.pixelsPerUnit = view.proj[1][1] * 0.5f * static_cast<float>(size.y);
  Sun sun = PrepareSun(view, camera);
  Collect(view, sun);
  if (sun.shadows) DrawShadowMap(sun);
  glViewport(0, 0, size.x, size.y);
  if (camera.clearMode == Camera::ClearMode::Sky) DrawSky(view, sun);
  BeginMeshes(view, sun);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t j = i + 1;
    while (j < opaque_.size() && SameBatch(opaque_[i], opaque_[j])) ++j;
    DrawRun(opaque_[i], static_cast<int>(j - i));
    i = j;
  }
  DrawTransparent(view);
  // Leaves no mesh's vertex array bound, so later attribute or index buffer calls cannot change
  // it.
  glBindVertexArray(0);
}

}  // namespace eng::gl
