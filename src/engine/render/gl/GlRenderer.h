#pragma once
// The GLES 3 renderer: shadow map of the sun, sky gradient, lit opaque meshes, transparent
// meshes, sprites, 3D text and particles sorted back to front, then the UI draw list on top.
// Needs a current GL context; created by the desktop window, never in headless runs.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/ui/DamageHistory.h"
#include "engine/ui/UiDrawList.h"

namespace eng {
class Camera;
class Font;
class MeshRenderer;
class Light;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
struct Material;
}  // namespace eng

namespace eng::gl {

struct FrameStats {
  int meshesDrawn = 0;
  int meshBatches = 0;  // instanced draw calls of the camera's meshes
  int shadowCasters = 0;
  int coarseMeshes = 0;  // of the camera's meshes, drawn with the coarse cut of their shape
  int quadDrawCalls = 0;
  float redrawnShare = 1;  // of the screen drawn again (UI-only window frames draw less)
  bool uiCopied = false;   // the kept UI picture was copied over the whole window
};

class GlRenderer : public FrameRenderer {
 public:
  /// Builds the shaders and GPU resources in the current context; null (logged) on failure.
  static std::unique_ptr<GlRenderer> Create();
  ~GlRenderer() override;

  bool DrawFrame() override;
  /// Leave the framebuffer alone on frames that would look like the last one drawn (a window
  /// that shows its last frame until told otherwise; never when the pixels are read back).
  void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
  /// The next frame is drawn whatever it shows (the window's pixels were lost).
  void ForceRedraw() { forceRedraw_ = true; }
  /// What the window's back buffer holds before the next frame: the frame presented `age` frames
  /// ago, or 0 when unknown. With an age, UI-only frames draw what changed since then straight
  /// into the window; without one they go through a kept picture copied over the whole window.
  void SetBackBufferAge(int age) { backBufferAge_ = age; }
  /// Times a few frames of heavy blended fill at `size` (FrameProbe.cpp); the median frame in
  /// milliseconds. Leaves the framebuffer to be drawn again.
  double ProbeFrameMs(glm::ivec2 size);
  /// The pixels of the framebuffer drawn last, rows top to bottom, alpha 255.
  Image ReadPixels() const;
  const FrameStats& stats() const { return stats_; }
  /// Whether the kept picture of UI-only frames exists (frames with 3D let it go).
  bool holdsUiTarget() const { return uiFbo_ != 0; }
  /// Whether a quad program exists (frames with 3D let the programs of menus go).
  bool holdsProgram(QuadVariant variant) const { return quads_.holds(variant); }
  /// The UI the window shows after skipped and partly drawn frames: within the look tolerance of
  /// the last list, but not always equal to it.
  const std::vector<ui::DrawItem>& shownUi() const { return drawnUi_; }
  /// Side of the square shadow map in texels (0 switches shadows off).
  void SetShadowMapSize(int texels);
  /// Shadow map size, shadow filter taps and fog of a quality level (multisampling belongs to
  /// the window).
  void SetQuality(const QualitySettings& quality);

 private:
  struct MeshDraw {
    MeshRenderer* renderer;
    const GpuMesh* gpu;
    glm::mat4 model;
    float depth;                 // along the view direction
    std::uint32_t instance = 0;  // its slot in instances_
  };
  // Per-instance attributes (locations 3..11 of the mesh shaders).
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;
    glm::vec4 color;
    glm::vec4 uvTransform;
  };
  struct View {
    glm::mat4 view, proj, viewProj;
    glm::vec3 eye, forward, right, up;
    glm::vec4 planes[6];
    float pixelsPerUnit = 0;  // screen pixels of a unit length facing the camera at depth 1
  };
  struct Sun {
    bool on = false;
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 color{0.0f};
    float shadowStrength = 0;
    bool shadows = false;
    glm::mat4 viewProj{1.0f};
    float texel = 0;  // world size of a shadow map texel
  };
  GlRenderer() = default;
  bool Init();
  /// The 3D programs, built before the first frame with a camera; false if they cannot be.
  bool EnsureScenePrograms();
  /// Whether this frame would draw what the last one did: no 3D, the same size, clear colour
  /// and UI draw list.
  bool LooksLikeLastFrame(const Camera* camera, glm::ivec2 size, glm::vec4 clear) const;
  // UI-only window frames (UiFrame.cpp): drawn only where the draw list changed, straight into
  // a window that keeps its pixels, else into a kept target then copied to the window.
  bool EnsureUiTarget(glm::ivec2 size);
  bool DrawUiFrame(glm::ivec2 size, glm::vec4 clear);
  void RedrawRects(GLuint framebuffer, const std::vector<ui::PixelRect>& rects, glm::ivec2 size,
                   glm::vec4 clear);
  void CopyUiTarget(glm::ivec2 size);
  void ReleaseUiTarget();

  // 3D (ScenePass.cpp)
  void DrawScene(Camera& camera, glm::ivec2 size);
  View MakeView(Camera& camera) const;
  void Collect(const View& view, const Sun& sun);
  void FillInstances();
  void BindInstances(std::uint32_t first);
  void DrawRun(const MeshDraw& first, int count);
  static bool SameBatch(const MeshDraw& a, const MeshDraw& b);
  Sun PrepareSun(const View& view, const Camera& camera);
  void DrawShadowMap(const Sun& sun);
  void DrawSky(const View& view, const Sun& sun);
  void BeginMeshes(const View& view, const Sun& sun);

  void DrawTransparent(const View& view);
  void CollectBillboards(const View& view);
  void AddSprite(const View& view, SpriteRenderer& sprite);
  void AddText(const View& view, TextMesh& text);
  void AddParticles(const View& view, ParticleSystem& system);
  void UseMeshState();

  // UI (UiPass.cpp)
  /// The UI draw list; with a clip, only the items that may touch a pixel inside it. `uiOnly`:
  /// a frame without 3D, whose text, shapes and icons draw through programs of their own.
  void DrawUi(glm::ivec2 size, const ui::PixelRect* clip, bool uiOnly);
  GLuint FontTexture(Font& font);

  struct MeshUniforms {
    GLint viewProj, lightViewProj, flags, specular;
    GLint toLight, lightColor, shadowStrength, ambientSky, ambientGround, cameraPos, fogColor;
    GLint fogRange, shadowTexel, shadowTaps;
  };
  struct SkyUniforms {
    GLint inverseViewProj, top, horizon, bottom, toLight, sunColor;
  };

  GpuCache cache_;
  MeshUniforms mu_{};
  SkyUniforms su_{};
  GLint depthLightViewProjLoc_ = -1;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  QuadBatch quads_;
  GLuint meshProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
  bool scenePrograms_ = false, sceneProgramsFailed_ = false;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0, shadowSampler_ = 0;
  int shadowSize_ = 2048;
  int shadowDepthBits_ = 24;
  int shadowTaps_ = 12;
  bool fog_ = true;
  GLuint fontTexture_ = 0;
  std::uint32_t fontVersion_ = 0;
  GLuint atlasSampler_ = 0;
  std::vector<MeshDraw> opaque_, transparent_;
  std::vector<MeshDraw> casters_;
  // The transparent pass: meshes and runs of quads, sorted back to front.
  struct SortedItem {
    float depth;
    int order;
    int mesh;  // index into transparent_, or -1 for quads
    std::uint32_t firstQuad, quadCount;
    GLuint texture, sampler;
    bool additive;
  };
  std::vector<SortedItem> sorted_;
  std::vector<Quad> worldQuads_;
  std::vector<std::pair<float, std::uint32_t>> particleOrder_;
  FrameStats stats_;
  long frame_ = 0;
  glm::ivec2 lastSize_{0};
  bool skipUnchanged_ = false, forceRedraw_ = true;
  bool oneFrameInFlight_ = false;  // a CPU rasteriser: each frame drawn before the next is sent
  glm::vec4 drawnClear_{0.0f};
  std::vector<ui::DrawItem> drawnUi_;  // the UI of the last frame drawn
  GLuint uiFbo_ = 0, uiTexture_ = 0, uiSampler_ = 0;
  glm::ivec2 uiTargetSize_{0};
  bool uiTargetValid_ = false;  // holds the last frame drawn
  int backBufferAge_ = 0;
  int framesSinceDrawn_ = 0;     // DrawFrame calls since one drew (ambient drifts wait for a few)
  ui::DamageHistory presented_;  // what each of the last frames drew into the window
};

}  // namespace eng::gl
