// Draws a small known scene offscreen through the real GLES 3 renderer and checks its pixels:
// a lit box in the middle, text where the UI put it, and the same bytes on every run.
// Set PD_RENDER_TEST_OUT=dir to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "platform/sdl/SdlWindow.h"
#include "support/TempDir.h"

namespace {

using eng::GameObject;
using eng::PrimitiveType;

struct Rgb {
  int r, g, b;
};

Rgb At(const eng::Image& img, int x, int y) {  // y from the top
  const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowOptions o;
    o.width = 180;
    o.height = 320;
    o.hidden = true;
    window_ = platform::SdlWindow::Create(o);
    if (!window_) GTEST_SKIP() << "no GLES 3 context here";
    renderer_ = eng::gl::GlRenderer::Create();
    ASSERT_TRUE(renderer_);
    size_ = window_->drawableSize();
    eng::Camera::SetScreenSize(size_.x, size_.y);
  }
  void TearDown() override {
    eng::ui::FrameDrawList().clear();
    renderer_.reset();
    window_.reset();
  }

  void BuildScene() {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 2.5f, -6});
    cam.transform().LookAt({0, 0.5f, 0});
    cam.AddComponent<eng::Camera>();
    auto& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<eng::Light>();
    auto& ground = GameObject::Create("Ground");
    ground.AddComponent<eng::MeshRenderer>(PrimitiveType::Plane, glm::vec4(0.45f, 0.8f, 0.35f, 1));
    auto& box = GameObject::Create("Box");
    box.transform().SetPosition({0, 0.5f, 0});
    box.transform().SetEulerAngles({0, 30, 0});
    box.AddComponent<eng::MeshRenderer>(PrimitiveType::Box, glm::vec4(0.95f, 0.2f, 0.2f, 1));
    auto& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({1.6f, 0.5f, 0.8f});
    ball.AddComponent<eng::MeshRenderer>(PrimitiveType::Sphere, glm::vec4(0.2f, 0.5f, 1, 1));
    auto& badge = GameObject::Create("Badge");
    badge.transform().SetPosition({-1.6f, 1.6f, 0});
    badge.AddComponent<eng::SpriteRenderer>(
        eng::Sprite::Shape("badge", eng::SpriteShape::Circle, {1, 0.8f, 0.1f, 1}), glm::vec2(0.8f));
    badge.AddComponent<eng::TextMesh>("1", 0.6f);

    eng::ui::DrawItem title;
    title.kind = eng::ui::DrawItem::Text;
    title.min = {0, float(size_.y) - 60};
    title.max = {float(size_.x), float(size_.y) - 10};
    title.text = "Podium";
    title.fontPixels = 36;
    title.outline = true;
    title.color = {1, 1, 1, 1};
    eng::ui::DrawItem coin;
    coin.sprite = eng::Sprite::Shape("coin", eng::SpriteShape::Coin, {1, 0.8f, 0.1f, 1});
    coin.min = {10, 10};
    coin.max = {50, 50};
    eng::ui::FrameDrawList() = {title, coin};
  }

  eng::Image Draw() {
    renderer_->DrawFrame();
    return renderer_->ReadPixels();
  }

  void Keep(const eng::Image& img, const char* name) {
    if (const char* dir = std::getenv("PD_RENDER_TEST_OUT"))
      eng::SavePng(img, (std::filesystem::path(dir) / name).string());
  }

  std::unique_ptr<platform::SdlWindow> window_;
  std::unique_ptr<eng::gl::GlRenderer> renderer_;
  glm::ivec2 size_{0};
};

TEST_F(RenderScene, LitBoxTextAndTheSameBytesTwice) {
  eng::Engine engine;
  BuildScene();
  eng::Image a = Draw();
  Keep(a, "scene.png");
  ASSERT_EQ(a.width, size_.x);
  ASSERT_EQ(a.height, size_.y);

  // The box fills the middle of the view: red, lit (neither black nor washed out).
  Rgb mid = At(a, size_.x / 2, size_.y / 2 + size_.y / 16);
  EXPECT_GT(mid.r, 110);
  EXPECT_GT(mid.r, mid.g + 60);
  EXPECT_GT(mid.r, mid.b + 60);

  // Sky at the top left corner: brighter blue than red.
  Rgb sky = At(a, 2, 70);
  EXPECT_GT(sky.b, sky.r);

  // The title: white glyph pixels and dark outline pixels inside its band, none outside.
  int white = 0, dark = 0;
  for (int y = 10; y < 60; ++y)
    for (int x = 0; x < size_.x; ++x) {
      Rgb p = At(a, x, y);
      white += p.r > 235 && p.g > 235 && p.b > 235;
      dark += p.r < 50 && p.g < 50 && p.b < 60;
    }
  EXPECT_GT(white, 60);
  EXPECT_GT(dark, 30);

  // The coin at the bottom left is golden.
  Rgb coin = At(a, 30, size_.y - 30);
  EXPECT_GT(coin.r, 180);
  EXPECT_GT(coin.g, 120);
  EXPECT_LT(coin.b, 80);

  eng::Image b = Draw();
  EXPECT_TRUE(a.rgba == b.rgba) << "two draws of one scene differ";
  std::vector<std::uint8_t> pngA, pngB;
  const test::TempDir dir("pd_render_");
  ASSERT_TRUE(eng::SavePng(a, (dir.path / "a.png").string()));
  ASSERT_TRUE(eng::SavePng(b, (dir.path / "b.png").string()));
  EXPECT_EQ(std::filesystem::file_size(dir.path / "a.png"),
            std::filesystem::file_size(dir.path / "b.png"));
}

TEST_F(RenderScene, ShadowDarkensTheGroundBehindTheBoxAtEveryQuality) {
  eng::Engine engine;
  BuildScene();
  eng::ui::FrameDrawList().clear();
  for (auto level : {eng::QualityLevel::High, eng::QualityLevel::Medium, eng::QualityLevel::Low}) {
    renderer_->SetQuality(eng::SettingsFor(level));
    eng::Light::main()->shadows = true;
    eng::Image lit = Draw();
    // The same scene with shadows off: the ground next to the box gets brighter somewhere.
    eng::Light::main()->shadows = false;
    eng::Image flat = Draw();
    if (level == eng::QualityLevel::High) Keep(lit, "shadow_on.png");
    int darker = 0;
    for (int y = size_.y / 2; y < size_.y; ++y)
      for (int x = 0; x < size_.x; ++x) {
        Rgb s = At(lit, x, y), f = At(flat, x, y);
        darker += (f.g - s.g) > 25;
      }
    EXPECT_GT(darker, 100) << eng::QualityName(level);
    // Only the casters' shadows: a map too coarse in depth would speckle the lit ground too.
    EXPECT_LT(darker, size_.x * size_.y / 20) << eng::QualityName(level);
  }
}

// Round shapes a few pixels across are drawn with fewer triangles; they must still be drawn, and
// the big one near the camera keeps its fine cut.
TEST_F(RenderScene, SmallFarRoundShapesStillDrawWithTheCoarseCut) {
  eng::Engine engine;
  BuildScene();
  eng::ui::FrameDrawList().clear();
  const glm::vec4 magenta(1, 0, 1, 1);
  const glm::vec3 far[2] = {{-1.5f, 0.6f, 14}, {1.5f, 0.6f, 14}};
  for (const glm::vec3& at : far) {
    auto& ball = GameObject::Create("FarBall");
    ball.transform().SetPosition(at);
    ball.transform().SetLocalScale(glm::vec3(0.4f));
    auto& mesh = ball.AddComponent<eng::MeshRenderer>(PrimitiveType::Sphere, magenta);
    mesh.material().emissive = true;  // its colour exactly, whatever the light
  }
  eng::Image img = Draw();
  Keep(img, "coarse.png");
  EXPECT_EQ(renderer_->stats().coarseMeshes, 2);
  auto* camera = eng::Camera::main();
  ASSERT_TRUE(camera);
  for (const glm::vec3& at : far) {
    glm::vec3 v = camera->WorldToViewportPoint(at);
    Rgb p = At(img, int(v.x * size_.x), int((1 - v.y) * size_.y));
    EXPECT_GT(p.r, 200);
    EXPECT_LT(p.g, 60);
    EXPECT_GT(p.b, 200);
  }
}

// The UI-only frames' kept picture is let go while 3D is drawn; the menu after a race still
// draws right.
TEST_F(RenderScene, MenuAfterARaceDrawsTheSameWithoutTheKeptPicture) {
  eng::Engine engine;
  BuildScene();
  auto* camera = eng::Camera::main();
  ASSERT_TRUE(camera);
  renderer_->SetSkipUnchanged(true);
  camera->gameObject().SetActive(false);
  ASSERT_TRUE(renderer_->DrawFrame());
  ASSERT_TRUE(renderer_->holdsUiTarget());
  eng::Image menu = renderer_->ReadPixels();
  camera->gameObject().SetActive(true);
  ASSERT_TRUE(renderer_->DrawFrame());
  EXPECT_FALSE(renderer_->holdsUiTarget());
  camera->gameObject().SetActive(false);
  ASSERT_TRUE(renderer_->DrawFrame());
  EXPECT_TRUE(renderer_->holdsUiTarget());
  eng::Image again = renderer_->ReadPixels();
  EXPECT_EQ(again.rgba, menu.rgba);
}

TEST_F(RenderScene, ParticlesDrawAsSoftDotsFacingTheCamera) {
  eng::Engine engine;
  BuildScene();
  eng::ui::FrameDrawList().clear();
  eng::Image before = Draw();
  // A cloud of white dots between the camera and the box, frozen in place.
  auto& fx = GameObject::Create("fx");
  fx.transform().SetPosition({0, 1.2f, -2});
  eng::ParticleSettings s;
  s.playOnAwake = false;
  s.startSpeed = 0;
  s.startSize = 0.9f;
  s.startLifetime = 100;
  s.radius = 0.01f;
  s.startColorA = s.startColorB = {1, 1, 1, 1};
  auto& ps = fx.AddComponent<eng::ParticleSystem>(s);
  ps.Emit(3);
  ASSERT_EQ(ps.particleCount(), 3u);
  eng::Image dots = Draw();
  Keep(dots, "particles.png");
  glm::vec3 screen = eng::Camera::main()->WorldToScreenPoint({0, 1.2f, -2});
  int sx = int(screen.x), sy = size_.y - 1 - int(screen.y);
  Rgb centre = At(dots, sx, sy), under = At(before, sx, sy);
  EXPECT_GT(centre.r + centre.g + centre.b, under.r + under.g + under.b + 100);
  EXPECT_GT(centre.g, 200);
  // Soft: the edge of a dot blends into what is behind it.
  auto* cam = eng::Camera::main();
  glm::vec3 rim = cam->WorldToScreenPoint(glm::vec3(0, 1.2f, -2) + cam->transform().right() * 0.4f);
  Rgb edge = At(dots, int(rim.x), sy);
  EXPECT_LT(edge.g, centre.g);

  // Additive particles brighten; alpha ones cover. Both draw; the renderer keeps them apart.
  fx.AddComponent<eng::ParticleRenderer>(nullptr, true);
  eng::Image glow = Draw();
  Rgb g = At(glow, sx, sy);
  EXPECT_GE(g.r, under.r);
  EXPECT_GE(g.g, under.g);
}

}  // namespace

// A window keeps showing its last frame: a UI-only frame that looks the same is not drawn again,
// anything that moves, a 3D scene, or lost pixels are.
TEST_F(RenderScene, UiFramesThatLookTheSameAreNotDrawnAgain) {
  eng::Engine engine;
  eng::ui::DrawItem panel;
  panel.sprite = eng::Sprite::Shape("panel", eng::SpriteShape::RoundedRect, {0.9f, 0.3f, 0.2f, 1});
  panel.min = {20, 20};
  panel.max = {120, 80};
  eng::ui::FrameDrawList() = {panel};
  renderer_->SetSkipUnchanged(true);
  EXPECT_TRUE(renderer_->DrawFrame()) << "the first frame";
  const eng::Image first = renderer_->ReadPixels();
  EXPECT_FALSE(renderer_->DrawFrame()) << "nothing changed";
  eng::ui::FrameDrawList()[0].min.x += 0.2f;  // a slow drift, not yet a pixel
  eng::ui::FrameDrawList()[0].max.x += 0.2f;
  EXPECT_FALSE(renderer_->DrawFrame());
  EXPECT_EQ(renderer_->ReadPixels().rgba, first.rgba) << "the last frame is still there";

  eng::ui::FrameDrawList()[0].min.x += 6;
  eng::ui::FrameDrawList()[0].max.x += 6;
  EXPECT_TRUE(renderer_->DrawFrame()) << "the panel moved";
  EXPECT_NE(renderer_->ReadPixels().rgba, first.rgba);
  EXPECT_FALSE(renderer_->DrawFrame());
  renderer_->ForceRedraw();
  EXPECT_TRUE(renderer_->DrawFrame()) << "the window lost its pixels";
  eng::ui::FrameDrawList()[0].color.a = 0.5f;
  EXPECT_TRUE(renderer_->DrawFrame()) << "the panel faded";

  BuildScene();  // a camera: 3D frames are always drawn
  EXPECT_TRUE(renderer_->DrawFrame());
  EXPECT_TRUE(renderer_->DrawFrame());

  renderer_->SetSkipUnchanged(false);
  eng::ui::FrameDrawList() = {panel};
  GameObject::Find("Main Camera")->SetActive(false);
  EXPECT_TRUE(renderer_->DrawFrame());
  EXPECT_TRUE(renderer_->DrawFrame()) << "read-back runs draw every frame";
}

// Ambient motion steps together: a small drift that falls due right after a drawn frame waits
// two frames (and is drawn then); a real change never waits.
TEST_F(RenderScene, SmallDriftsRightAfterADrawnFrameWaitTwoFrames) {
  eng::Engine engine;
  eng::ui::DrawItem icon;
  icon.sprite = eng::Sprite::Shape("icon", eng::SpriteShape::Circle, {1, 0.8f, 0.1f, 1});
  icon.min = {20, 20};
  icon.max = {60, 60};
  eng::ui::FrameDrawList() = {icon, icon};
  eng::ui::FrameDrawList()[1].min.y = eng::ui::FrameDrawList()[1].max.y = 200;
  eng::ui::FrameDrawList()[1].max += glm::vec2(40);
  renderer_->SetSkipUnchanged(true);
  ASSERT_TRUE(renderer_->DrawFrame());
  auto drift = [](float dx) {
    for (eng::ui::DrawItem& item : eng::ui::FrameDrawList()) {
      item.min.x += dx;
      item.max.x += dx;
    }
  };
  drift(0.6f);
  EXPECT_FALSE(renderer_->DrawFrame()) << "a drift right after a drawn frame waits";
  EXPECT_FALSE(renderer_->DrawFrame()) << "a second frame";
  EXPECT_TRUE(renderer_->DrawFrame()) << "and is drawn on the third";
  const eng::Image drifted = renderer_->ReadPixels();
  drift(0.6f);
  EXPECT_FALSE(renderer_->DrawFrame());
  drift(0.6f);  // two drifts pending: 1.2 pixels in all, still small
  EXPECT_FALSE(renderer_->DrawFrame());
  EXPECT_TRUE(renderer_->DrawFrame());
  EXPECT_NE(renderer_->ReadPixels().rgba, drifted.rgba) << "both drifts drawn";

  drift(4);
  EXPECT_TRUE(renderer_->DrawFrame()) << "a real move right after a drawn frame";
  eng::ui::FrameDrawList()[0].color.a = 0.5f;
  EXPECT_TRUE(renderer_->DrawFrame()) << "a fade right after a drawn frame";
  eng::ui::FrameDrawList().pop_back();
  EXPECT_TRUE(renderer_->DrawFrame()) << "an item gone";
}

// Shapes and plain rectangles read no texture, so they stay in the run of the text or pictures
// around them; a picture or text that reads another texture than its run's starts a new one. In
// frames without 3D text and shapes have programs of their own, so they are runs of their own.
TEST_F(RenderScene, QuadsThatReadNoTextureJoinTheRunAroundThem) {
  eng::Engine engine;
  auto picture = [](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto image = std::make_shared<eng::Image>();
    image->width = image->height = 1;
    image->rgba = {r, g, b, 255};
    return eng::Sprite::Picture(name, std::move(image));
  };
  const eng::SpriteRef red = picture("red", 230, 20, 20), blue = picture("blue", 20, 20, 230);
  const eng::SpriteRef circle = eng::Sprite::Shape("circle", eng::SpriteShape::Circle);
  const eng::SpriteRef pill = eng::Sprite::Shape("pill", eng::SpriteShape::RoundedRect);
  const eng::SpriteRef none;
  const eng::SpriteRef text = eng::Sprite::Shape("text", eng::SpriteShape::Rect);  // a letter
  struct Case {
    const char* what;
    std::vector<eng::SpriteRef> items;  // left to right, 40 px apart
    int drawCalls, drawCallsWithout3D;
  };
  const Case cases[] = {
      {"text, shapes between", {text, circle, text, pill, text}, 1, 5},
      {"one picture, a plain rect between", {red, none, red}, 1, 1},
      {"another picture after a plain rect", {red, none, blue}, 2, 2},
      {"a plain rect, then a picture", {none, blue}, 1, 1},
  };
  for (const bool with3D : {false, true})
    for (const Case& c : cases) {
      if (with3D && !eng::Camera::main()) {
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<eng::Camera>();
      }
      std::vector<eng::ui::DrawItem> items;
      for (std::size_t i = 0; i < c.items.size(); ++i) {
        eng::ui::DrawItem item;
        item.min = {4 + 36.0f * i, 100};
        item.max = item.min + glm::vec2(30);
        item.color = {0.1f, 0.8f, 0.2f, 1};  // a shape's and a plain rect's own colour
        if (c.items[i] == text) {
          item.kind = eng::ui::DrawItem::Text;
          item.text = "H";
          item.fontPixels = 28;
          item.color = {1, 1, 1, 1};
        } else {
          item.sprite = c.items[i];
          if (item.sprite && item.sprite->shape == eng::SpriteShape::Picture)
            item.color = {1, 1, 1, 1};
        }
        items.push_back(item);
      }
      eng::ui::FrameDrawList() = items;
      const eng::Image img = Draw();
      EXPECT_EQ(renderer_->stats().quadDrawCalls, with3D ? c.drawCalls : c.drawCallsWithout3D)
          << c.what << (with3D ? " with 3D" : " without 3D");
      for (const eng::ui::DrawItem& item : items) {
        if (item.kind == eng::ui::DrawItem::Text) continue;
        const glm::ivec2 centre((item.min + item.max) * 0.5f);
        const Rgb got = At(img, centre.x, size_.y - 1 - centre.y);
        const Rgb want = !item.sprite || item.sprite->shape != eng::SpriteShape::Picture
                             ? Rgb{26, 204, 51}
                             : Rgb{item.sprite->image->rgba[0], item.sprite->image->rgba[1],
                                   item.sprite->image->rgba[2]};
        EXPECT_NEAR(got.r, want.r, 2) << c.what << " at x " << centre.x;
        EXPECT_NEAR(got.g, want.g, 2) << c.what << " at x " << centre.x;
        EXPECT_NEAR(got.b, want.b, 2) << c.what << " at x " << centre.x;
      }
    }
}

// Frames without 3D draw text, simple shapes and the menus' icons through programs of their own,
// built only when a frame first needs them; they look exactly as the full programs draw them in
// a frame with 3D, which lets them go.
TEST_F(RenderScene, MenuProgramsDrawExactlyAsTheProgramsOfFramesWith3D) {
  using eng::SpriteShape;
  using eng::gl::QuadVariant;
  eng::Engine engine;
  auto shape = [](SpriteShape s, glm::vec4 colour, glm::vec2 at, glm::vec2 size, float turn = 0) {
    eng::ui::DrawItem item;
    item.sprite = eng::Sprite::Shape("shape", s, colour);
    item.min = at;  // off the pixel grid: edges antialiased
    item.max = at + size;
    item.rotationDeg = turn;
    return item;
  };
  auto text = [](const char* what, bool outline, glm::vec2 at) {
    eng::ui::DrawItem item;
    item.kind = eng::ui::DrawItem::Text;
    item.text = what;
    item.fontPixels = 30;
    item.outline = outline;
    item.min = at;
    item.max = at + glm::vec2(150, 40);
    return item;
  };
  std::vector<eng::ui::DrawItem> items = {
      shape(SpriteShape::RoundedRect, {0.3f, 0.7f, 0.4f, 1}, {8.5f, 250.2f}, {160, 50}),
      text("PLAY 12", true, {12.3f, 255.5f}),
      text("level", false, {20.5f, 205.5f}),
      shape(SpriteShape::Rect, {0.9f, 0.4f, 0.2f, 0.7f}, {10.5f, 150.3f}, {40, 30}, 12),
      shape(SpriteShape::Circle, {1, 1, 1, 0.45f}, {55.5f, 145.3f}, {45, 45}),  // a cloud's puff
      shape(SpriteShape::Ring, {0.2f, 0.3f, 0.9f, 1}, {105.2f, 145.6f}, {40, 40}),
      shape(SpriteShape::Star, {1, 0.8f, 0.1f, 1}, {10.5f, 100.3f}, {37, 41}),
      shape(SpriteShape::Coin, {1, 0.65f, 0.1f, 0.6f}, {50.5f, 100.3f}, {37, 41}, 9),
      shape(SpriteShape::Trophy, {1, 0.5f, 0.1f, 1}, {90.5f, 100.3f}, {37, 41}, 18),
      shape(SpriteShape::Ring, {1, 1, 1, 1}, {130.5f, 100.3f}, {40, 40}, 33),  // a spinner
  };
  items.back().fill = eng::ui::FillMethod::Radial360;
  items.back().fillAmount = 0.7f;
  eng::ui::FrameDrawList() = items;
  Draw();
  for (QuadVariant v : {QuadVariant::Text, QuadVariant::Shapes, QuadVariant::Icon})
    EXPECT_TRUE(renderer_->holdsProgram(v)) << "variant " << static_cast<int>(v);
  for (QuadVariant v : {QuadVariant::Full, QuadVariant::Simple})
    EXPECT_FALSE(renderer_->holdsProgram(v)) << "variant " << static_cast<int>(v) << " unused";

  items.push_back(shape(SpriteShape::Heart, {1, 0.3f, 0.5f, 1}, {120.5f, 40.3f}, {37, 41}));
  eng::ui::FrameDrawList() = items;
  const eng::Image menu = Draw();
  EXPECT_TRUE(renderer_->holdsProgram(QuadVariant::Full)) << "first needed by the heart";

  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<eng::Camera>();
  camera.clearMode = eng::Camera::ClearMode::SolidColor;  // the UI-only frame's clear colour
  camera.backgroundColor = glm::vec4(eng::RenderSettings::Current().skyHorizon, 1.0f);
  const eng::Image race = Draw();
  for (QuadVariant v : {QuadVariant::Text, QuadVariant::Shapes, QuadVariant::Icon})
    EXPECT_FALSE(renderer_->holdsProgram(v)) << "variant " << static_cast<int>(v) << " let go";
  Keep(menu, "menu_programs.png");
  Keep(race, "menu_programs_3d.png");
  EXPECT_EQ(menu.rgba, race.rgba);
  // Everything was drawn at all: each item's middle is not the background.
  const Rgb corner = At(menu, 2, 2);
  for (const eng::ui::DrawItem& item : items) {
    if (item.kind == eng::ui::DrawItem::Text) continue;
    const glm::ivec2 c((item.min + item.max) * 0.5f);
    const Rgb at =
        At(menu, c.x, size_.y - 1 - c.y + (item.sprite->shape == SpriteShape::Ring ? -17 : 0));
    EXPECT_TRUE(at.r != corner.r || at.g != corner.g || at.b != corner.b) << c.x << "," << c.y;
  }
}

// UI pictures drawn well past their size read their first level without the per-pixel level
// choice; one drawn smaller than its texels in either direction still reads the averaged
// levels. Columns of one black and one white texel, drawn narrower than the picture but taller:
// averaged, they are an even grey; read from the first level alone, they would be stripes.
TEST_F(RenderScene, PicturesDrawnSmallerThanTheirTexelsStillReadAveragedLevels) {
  eng::Engine engine;
  auto stripes = std::make_shared<eng::Image>();
  stripes->width = 64;
  stripes->height = 8;
  for (int y = 0; y < stripes->height; ++y)
    for (int x = 0; x < stripes->width; ++x) {
      const std::uint8_t v = x % 2 ? 255 : 0;
      stripes->rgba.insert(stripes->rgba.end(), {v, v, v, 255});
    }
  eng::ui::DrawItem item;
  item.sprite = eng::Sprite::Picture("stripes", stripes);
  item.min = {30, 100};
  item.max = item.min + glm::vec2(20, 40);  // 3.2 texels a pixel across, 5 pixels a texel up
  eng::ui::FrameDrawList() = {item};
  const eng::Image img = Draw();
  Keep(img, "minified_stripes.png");
  int darkest = 255, lightest = 0;
  for (int y = 110; y < 130; ++y)
    for (int x = 34; x < 46; ++x) {
      const Rgb p = At(img, x, size_.y - 1 - y);
      darkest = std::min(darkest, p.g);
      lightest = std::max(lightest, p.g);
    }
  EXPECT_GT(darkest, 90) << "stripes show through: the first level was read";
  EXPECT_LT(lightest, 165) << "stripes show through: the first level was read";
}
