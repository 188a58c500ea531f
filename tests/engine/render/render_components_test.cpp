// Engine-side render components work without GL: camera maths, the main camera, live lists and
// material sharing between copies.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using eng::Camera;
using eng::GameObject;

// Checks camera projection, the choice of main camera, the lists of live renderers, material
// sharing, scene settings, the view shake and the built-in meshes, all without a window. Most
// tests build objects inside the fixture's engine and read the result back at once; those that
// depend on time step it with Frame. The screen size is static state of Camera, so the fixture
// sets it again before each test, and the expected pixel numbers follow from it. The mesh tests
// need no engine and walk the triangles and vertices directly. Vectors are compared per component
// within a tolerance, since the conversions round.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// Each test gets an engine of its own. Tests that expect no main camera or an exact number of live
// renderers at the start rely on the objects of earlier tests being gone with their engine.
class RenderComponents : public ::testing::Test {
 protected:
  void SetUp() override { Camera::SetScreenSize(540, 960); }
  eng::Engine engine;
};

TEST_F(RenderComponents, CameraConversionsRoundTrip) {
  auto& go = GameObject::Create("cam");
  go.transform().SetPosition({1, 2, -10});
  go.transform().SetEulerAngles({10, 20, 0});
  auto& cam = go.AddComponent<Camera>();

  // The point straight ahead lands in the middle of the viewport at its distance.
  glm::vec3 ahead = go.transform().position() + go.transform().forward() * 7.0f;
  EXPECT_TRUE(Near(cam.WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.0f}));
  // 0.5 × 540 = 270 and 0.5 × 960 = 480, while z stays the distance of 7. Pixel values are larger
  // than viewport fractions, so the tolerance is wider.
  EXPECT_TRUE(Near(cam.WorldToScreenPoint(ahead), {270.0f, 480.0f, 7.0f}, 1e-2f));

  // A point to the camera's right and above shows right of and above the centre.
  glm::vec3 p = ahead + go.transform().right() * 1.0f + go.transform().up() * 0.5f;
  glm::vec3 v = cam.WorldToViewportPoint(p);
  EXPECT_GT(v.x, 0.5f);
  EXPECT_GT(v.y, 0.5f);
  // The way back needs the distance in v.z; x and y alone name only a line of sight.
  EXPECT_TRUE(Near(cam.ViewportToWorldPoint(v), p));

  glm::vec3 screen = cam.WorldToScreenPoint(p);
  EXPECT_TRUE(Near(cam.ScreenToWorldPoint(screen), p, 1e-2f));
  eng::Ray ray = cam.ScreenPointToRay(screen);
  // Measured from the ray's own origin, so the check holds wherever along the line of sight the
  // ray starts.
  glm::vec3 toP = glm::normalize(p - ray.origin);
  EXPECT_TRUE(Near(ray.direction, toP));
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
}

TEST_F(RenderComponents, FieldOfViewIsVerticalAndAspectFollowsTheScreen) {
  auto& go = GameObject::Create("cam");
  auto& cam = go.AddComponent<Camera>();
  cam.fieldOfView = 90.0f;
  // At 90 degrees the top edge of the view is as high as the point is far.
  EXPECT_NEAR(cam.WorldToViewportPoint({0, 5, 5}).y, 1.0f, 1e-4f);
  // The view is 540/960 as wide as it is high: at distance 5 the half height is 5 and the half
  // width 2.8125, which is the right edge, x = 1.
  EXPECT_NEAR(cam.WorldToViewportPoint({5 * 540.0f / 960.0f, 0, 5}).x, 1.0f, 1e-4f);
  // The camera already exists here, so its aspect must follow the later screen size: 1000 / 500 =
  // 2.
  Camera::SetScreenSize(1000, 500);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
}

TEST_F(RenderComponents, MainCameraPrefersTagThenFirstActive) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto& a = GameObject::Create("a").AddComponent<Camera>();
  auto& bObj = GameObject::Create("b");
  auto& b = bObj.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &a);
  bObj.SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &b);
  // The tag counts only while the object is active: the choice falls back to a, and once a is
  // disabled too, nothing is left, although b still carries the tag.
  bObj.SetActive(false);
  EXPECT_EQ(Camera::main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponents, LiveListsFollowEnableDisableAndDestroy) {
  // Held by reference, so the later size checks see the list as it changes.
  auto& items = eng::RenderList<eng::MeshRenderer>::Items();
  auto& a = GameObject::Create("a");
  a.AddComponent<eng::MeshRenderer>(eng::PrimitiveType::Sphere);
  auto& b = GameObject::Create("b");
  b.AddComponent<eng::MeshRenderer>(eng::PrimitiveType::Box);
  EXPECT_EQ(items.size(), 2u);
  a.SetActive(false);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(&items[0]->gameObject(), &b);
  GameObject& copy = eng::Instantiate(b);
  EXPECT_EQ(items.size(), 2u);
  eng::Destroy(&copy);
  // The count is taken after a frame has run, which gives the Destroy request the chance to be
  // carried out.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(items.size(), 1u);
  a.SetActive(true);
  EXPECT_EQ(items.size(), 2u);
}

TEST_F(RenderComponents, CopiesShareASharedMaterialUntilOneAsksForItsOwn) {
  auto shared = eng::Material::Colored({1, 0, 0, 1});
  auto& a = GameObject::Create("a");
  auto& ra = a.AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh(eng::PrimitiveType::Box), shared);
  auto& rb = eng::Instantiate(a).GetComponent<eng::MeshRenderer>()[0];
  shared->mainTextureOffset.x = 0.5f;  // a scrolling belt moves every copy
  EXPECT_EQ(rb.sharedMaterial()->mainTextureOffset.x, 0.5f);
  // Calling material() gives rb a copy of its own before the colour is written, so ra stays red.
  // sharedMaterial() above reads the common one without splitting it.
  rb.material().color = {0, 1, 0, 1};
  EXPECT_EQ(ra.color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(rb.color(), glm::vec4(0, 1, 0, 1));
  // Own materials are copied, not shared, by Instantiate.
  auto& rc = eng::Instantiate(rb.gameObject()).GetComponent<eng::MeshRenderer>()[0];
  rc.material().color = {0, 0, 1, 1};
  EXPECT_EQ(rb.color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderComponents, RenderSettingsReturnToDefaultsWhenTheSceneUnloads) {
  engine.AddSystem<eng::RenderSystem>();
  engine.RegisterScene("A", 0, [](eng::Scene&) { eng::RenderSettings::Current().fog = false; });
  // B's builder touches no settings, so the fog found on after loading it can only come from the
  // reset.
  engine.RegisterScene("B", 1, [](eng::Scene&) {});
  engine.LoadSceneNow("A");
  EXPECT_FALSE(eng::RenderSettings::Current().fog);
  engine.LoadSceneNow("B");
  EXPECT_TRUE(eng::RenderSettings::Current().fog);
}

TEST(RenderPrimitives, NormalsPointOutAndWindingAgrees) {
  for (auto type :
       {eng::PrimitiveType::Box, eng::PrimitiveType::Sphere, eng::PrimitiveType::Cylinder,
        eng::PrimitiveType::Capsule, eng::PrimitiveType::Cone})
    for (bool coarse : {false, true}) {
      // The facing is worked out from index order: the cross product of two edges must point the
      // same way as the triangle's centre seen from the origin. A shape that is not convex around
      // the origin could not be tested this way.
      auto mesh = eng::PrimitiveMesh(type);
      if (coarse) mesh = eng::CoarseStandIn(mesh);
      SCOPED_TRACE(mesh->name + (coarse ? " (coarse)" : ""));
      ASSERT_FALSE(mesh->indices.empty());
      EXPECT_EQ(mesh->indices.size() % 3, 0u);
      for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const auto& a = mesh->vertices[mesh->indices[i]];
        const auto& b = mesh->vertices[mesh->indices[i + 1]];
        const auto& c = mesh->vertices[mesh->indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle with no area has a cross product of about zero and so no direction; the
        // strict check below would fail on it.
        if (glm::length(face) < 1e-7f) continue;  // pole and tip slivers
        glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(face, centre), 0.0f);  // convex shapes around the origin
      }
    }
  EXPECT_EQ(eng::PrimitiveMesh(eng::PrimitiveType::Box)->boundsMax, glm::vec3(0.5f));
  EXPECT_EQ(eng::PrimitiveMesh(eng::PrimitiveType::Capsule)->boundsMax.y, 1.0f);
}

// The coarse cut stands in where facets are below a pixel or a shadow texel: it must keep the
// shape's bounds and lie inside the fine shape (its corners are fine corners), or a round caster
// would shadow its own lit side.
TEST(RenderPrimitives, CoarseCutOfRoundShapesIsInsideTheFineOne) {
  for (auto type : {eng::PrimitiveType::Sphere, eng::PrimitiveType::Cylinder,
                    eng::PrimitiveType::Capsule, eng::PrimitiveType::Cone}) {
    const eng::MeshRef fine = eng::PrimitiveMesh(type);
    // Bound by reference because the address is compared below; a copy would have an address of
    // its own.
    const eng::MeshRef& coarse = eng::CoarseStandIn(fine);
    SCOPED_TRACE(fine->name);
    ASSERT_TRUE(coarse);
    ASSERT_NE(coarse, fine);
    EXPECT_EQ(&eng::CoarseStandIn(fine), &coarse);  // built once
    // At most half the triangles: a fine mesh of 600 indices allows a coarse one of up to 300.
    EXPECT_LE(coarse->indices.size() * 2, fine->indices.size());
    EXPECT_EQ(coarse->boundsMin, fine->boundsMin);
    EXPECT_EQ(coarse->boundsMax, fine->boundsMax);
    for (const eng::Vertex& v : coarse->vertices) {
      bool onFine = false;
      for (const eng::Vertex& f : fine->vertices)
        onFine = onFine || glm::length(f.position - v.position) < 1e-5f;
      ASSERT_TRUE(onFine) << v.position.x << " " << v.position.y << " " << v.position.z;
    }
  }
  // Shapes with nothing to spare, and meshes of the game's own, stand for themselves.
  for (auto type : {eng::PrimitiveType::Box, eng::PrimitiveType::Plane, eng::PrimitiveType::Quad}) {
    const eng::MeshRef mesh = eng::PrimitiveMesh(type);
    EXPECT_EQ(eng::CoarseStandIn(mesh), mesh) << mesh->name;
  }
  auto own = std::make_shared<const eng::Mesh>(*eng::PrimitiveMesh(eng::PrimitiveType::Sphere));
  EXPECT_EQ(eng::CoarseStandIn(own), own);
  EXPECT_FALSE(eng::CoarseStandIn(nullptr));
}

}  // namespace

namespace {

TEST_F(RenderComponents, VibrationShakesTheMainCameraForItsLength) {
  auto& rs = engine.AddSystem<eng::RenderSystem>();
  auto& cam = GameObject::Create("cam").AddComponent<Camera>();
  const glm::vec3 pose = cam.transform().position();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(cam.shakeOffset(), glm::vec3(0.0f));
  eng::Platform::RaiseShake(0.25f);
  float biggest = 0;
  // Ten frames are about 0.17 s, still within the 0.25 s shake. The twenty after them bring the
  // total to 0.5 s, well past its end.
  for (int i = 0; i < 10; ++i) {
    engine.Frame(1.0f / 60);
    biggest = std::max(biggest, glm::length(cam.shakeOffset()));
  }
  EXPECT_GT(biggest, 0.01f);
  // The length of a vector is measured, which can exceed the amplitude of one axis: two axes at
  // full swing give about 1.41 times as much.
  EXPECT_LE(biggest, eng::RenderSystem::kShakeAmplitude * 1.5f);
  EXPECT_EQ(cam.transform().position(), pose) << "the shake is a view offset only";
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(cam.shakeOffset(), glm::vec3(0.0f));
  EXPECT_EQ(rs.framesDrawn(), 0) << "no renderer headless";
}

}  // namespace
