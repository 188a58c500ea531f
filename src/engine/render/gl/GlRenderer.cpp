#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/MeshShaders.h"
#include "engine/ui/DrawListLook.h"

namespace eng::gl {

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init()) return nullptr;
  return r;
}

GlRenderer::~GlRenderer() {
  glDeleteProgram(meshProgram_);
  glDeleteProgram(depthProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteSamplers(1, &shadowSampler_);
  glDeleteSamplers(1, &atlasSampler_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  ReleaseUiTarget();
}

bool GlRenderer::Init() {
  // Only the program of pictures (every scene's backdrop) is built now, the others on their
  // first use: a frame builds only what it draws, and a race builds the 3D ones before its first
  // frame (EnsureScenePrograms).
  if (!quads_.Init(QuadVariant::Flat)) return false;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  oneFrameInFlight_ = IsSoftwareRasteriser(name ? name : "");
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  glGenSamplers(1, &shadowSampler_);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glSamplerParameteri(shadowSampler_, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenSamplers(1, &atlasSampler_);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(atlasSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return !CheckError("renderer set-up");
}

bool GlRenderer::EnsureScenePrograms() {
  if (scenePrograms_ || sceneProgramsFailed_) return scenePrograms_;
  meshProgram_ = BuildProgram("mesh", kMeshVertex, kMeshFragment);
  depthProgram_ = BuildProgram("shadow depth", kDepthVertex, kDepthFragment);
  skyProgram_ = BuildProgram("sky", kSkyVertex, kSkyFragment);
  if (!meshProgram_ || !depthProgram_ || !skyProgram_) {
    Log::Error("the 3D programs could not be built on this OpenGL ES driver: no 3D is drawn");
    sceneProgramsFailed_ = true;
    return false;
  }
  auto loc = [this](const char* name) { return glGetUniformLocation(meshProgram_, name); };
  mu_ = {loc("uViewProj"),      loc("uLightViewProj"), loc("uFlags"),          loc("uSpecular"),
         loc("uToLight"),       loc("uLightColor"),    loc("uShadowStrength"), loc("uAmbientSky"),
         loc("uAmbientGround"), loc("uCameraPos"),     loc("uFogColor"),       loc("uFogRange"),
         loc("uShadowTexel"),   loc("uShadowTaps")};
  glUseProgram(meshProgram_);
  glUniform1i(loc("uTexture"), 0);
  glUniform1i(loc("uShadowMap"), 1);
  auto sky = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
  su_ = {sky("uInverseViewProj"), sky("uTop"),     sky("uHorizon"),
         sky("uBottom"),          sky("uToLight"), sky("uSunColor")};
  depthLightViewProjLoc_ = glGetUniformLocation(depthProgram_, "uLightViewProj");
  if (!shadowFbo_) SetShadowMapSize(shadowSize_);
  scenePrograms_ = !CheckError("3D set-up");
  sceneProgramsFailed_ = !scenePrograms_;
  return scenePrograms_;
}

void GlRenderer::SetQuality(const QualitySettings& quality) {
  shadowTaps_ = std::clamp(quality.shadowTaps, 1, 12);
  fog_ = quality.fog;
  // The shadow map itself is made with the 3D programs, when a frame first needs it.
  if (quality.shadowMapSize != shadowSize_ || quality.shadowDepthBits != shadowDepthBits_) {
    shadowDepthBits_ = quality.shadowDepthBits;
    if (scenePrograms_)
      SetShadowMapSize(quality.shadowMapSize);
    else
      shadowSize_ = std::max(quality.shadowMapSize, 0);
  }
}

void GlRenderer::SetShadowMapSize(int texels) {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  shadowFbo_ = shadowTexture_ = 0;
  shadowSize_ = std::max(texels, 0);
  if (!shadowSize_) return;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexStorage2D(GL_TEXTURE_2D, 1,
                 shadowDepthBits_ <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, shadowSize_,
                 shadowSize_);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("shadow map framebuffer incomplete: shadows off");
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::LooksLikeLastFrame(const Camera* camera, glm::ivec2 size, glm::vec4 clear) const {
  return !camera && size == lastSize_ && clear == drawnClear_ &&
         ui::LooksTheSame(ui::FrameDrawList(), drawnUi_);
}

bool GlRenderer::DrawFrame() {
  glm::ivec2 size = Camera::ScreenSize();
  const RenderSettings& rs = RenderSettings::Current();
  Camera* camera = Camera::main();
  glm::vec4 clear(rs.skyHorizon, 1.0f);
  if (camera && camera->clearMode == Camera::ClearMode::SolidColor)
    clear = glm::vec4(glm::vec3(camera->backgroundColor), 1.0f);
  // A frame without 3D is the UI alone: in a window only what changed is drawn again, and
  // nothing while it looks the same.
  if (skipUnchanged_ && !camera && (backBufferAge_ > 0 || EnsureUiTarget(size)))
    return DrawUiFrame(size, clear);
  if (skipUnchanged_ && !forceRedraw_ && LooksLikeLastFrame(camera, size, clear)) {
    ++framesSinceDrawn_;
    return false;
  }
  // The menus' kept picture (a screen of pixels) and their own programs are made again when the
  // race is over.
  if (camera) {
    ReleaseUiTarget();
    quads_.ReleaseUiOnly();
  }
  uiTargetValid_ = false;
  forceRedraw_ = false;
  stats_ = {};
  quads_.ResetStats();
  lastSize_ = size;
  drawnClear_ = clear;
  if (skipUnchanged_) drawnUi_ = ui::FrameDrawList();
  presented_.Record({{{0, 0}, size}});
  framesSinceDrawn_ = 0;
  // A CPU rasteriser keeps every triangle of a frame until its threads have drawn it; let it
  // finish the last frame before this one is sent, or a frame that runs late has two frames'
  // triangles held at once (a race's peak memory then jumps by several MiB).
  if (oneFrameInFlight_) glFinish();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera && EnsureScenePrograms()) DrawScene(*camera, size);
  DrawUi(size, nullptr, !camera);
  stats_.quadDrawCalls = quads_.drawCalls();
  // Free GPU copies of meshes and pictures the game has let go, now and then.
  if (++frame_ % 300 == 0) cache_.Sweep();
  CheckError("frame");
  return true;
}

Image GlRenderer::ReadPixels() const {
  glm::ivec2 size = lastSize_;
  Image image;
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  std::vector<std::uint8_t> rows(image.rgba.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows start at the bottom; pictures start at the top.
  const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y)
    std::memcpy(image.rgba.data() + y * stride, rows.data() + (size.y - 1 - y) * stride, stride);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace eng::gl
