// Shared collider shapes: colliders of one size share a Bullet shape, and changing or removing
// one collider never changes another's.
#include <cmath>
#include <limits>

#include "engine/physics/ShapeCache.h"
#include "physics_test_util.h"

namespace physics_test {
namespace {

using eng::ColliderShape;
using eng::Physics;
using eng::physics_detail::ShapeCache;
using eng::physics_detail::ShapeKey;

ShapeKey Key(ColliderShape type, Vec3 dims, int axis = 1) {
  ShapeKey k;
  k.type = type;
  k.dims = dims;
  k.axis = axis;
  return k;
}

TEST(ShapeCacheTest, EqualSizesShareAShapeThatLivesUntilItsLastRelease) {
  ShapeCache cache;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    ShapeKey a, b;
    bool shared;
  };
  const Case cases[] = {
      {"same box", Key(ColliderShape::Box, Vec3(1, 2, 3)), Key(ColliderShape::Box, Vec3(1, 2, 3)),
       true},
      {"other box", Key(ColliderShape::Box, Vec3(1, 2, 3)), Key(ColliderShape::Box, Vec3(1, 2, 4)),
       false},
      {"capsule axes", Key(ColliderShape::Capsule, Vec3(0.3f, 1, 0), 1),
       Key(ColliderShape::Capsule, Vec3(0.3f, 1, 0), 2), false},
      {"sphere against box", Key(ColliderShape::Sphere, Vec3(1, 0, 0)),
       Key(ColliderShape::Box, Vec3(1, 0, 0)), false},
      // A size that is not a number is never equal to itself, yet must not build a shape per use.
      {"not a number", Key(ColliderShape::Sphere, Vec3(nan, 0, 0)),
       Key(ColliderShape::Sphere, Vec3(nan, 0, 0)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btCollisionShape* a = cache.Acquire(c.a);
    btCollisionShape* b = cache.Acquire(c.b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a == b, c.shared);
    EXPECT_EQ(cache.size(), c.shared ? 1u : 2u);
    cache.Release(a);
    EXPECT_EQ(cache.size(), 1u);  // b still holds its shape
    cache.Release(b);
    EXPECT_EQ(cache.size(), 0u);
  }
  cache.Release(nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

class SharedShapes : public PhysicsFixture {
 protected:
  static bool HitsAt(float x, float z = 0) {
    return Physics::Raycast(Vec3(x, 5, z), Vec3(0, -1, 0), 10.0f, Physics::LayerMask(8));
  }
};

TEST_F(SharedShapes, ResizingOrRemovingOneColliderLeavesTheOthersOfItsSize) {
  auto& a = Box("A", Vec3(0, 0, 0), Vec3(1, 1, 1), 8);
  Box("B", Vec3(10, 0, 0), Vec3(1, 1, 1), 8);
  auto& c = Box("C", Vec3(20, 0, 0), Vec3(1, 1, 1), 8);
  Steps(1);
  a.GetComponent<eng::BoxCollider>()->SetSize(Vec3(3, 1, 1));
  c.transform().SetLocalScale(Vec3(3, 1, 1));
  Steps(1);
  EXPECT_TRUE(HitsAt(1.2f));    // A, resized
  EXPECT_FALSE(HitsAt(11.2f));  // B kept its size
  EXPECT_TRUE(HitsAt(21.2f));   // C, scaled
  EXPECT_TRUE(HitsAt(10.3f));
  a.SetActive(false);
  c.SetActive(false);
  Steps(1);
  EXPECT_FALSE(HitsAt(0));
  EXPECT_TRUE(HitsAt(10.3f));  // the shape B shared with A and C outlived them

  // Bodies of one size: one capsule made wider, the other keeps its girth.
  auto& wide = CapsuleBody("Wide", Vec3(0, 0, 5), 8);
  auto& thin = CapsuleBody("Thin", Vec3(10, 0, 5), 8);
  wide.SetIsKinematic(true);
  thin.SetIsKinematic(true);
  Steps(1);
  wide.gameObject().GetComponent<eng::CapsuleCollider>()->SetRadius(1.0f);
  Steps(1);
  EXPECT_TRUE(HitsAt(0.8f, 5));
  EXPECT_FALSE(HitsAt(10.8f, 5));
  EXPECT_TRUE(HitsAt(10.3f, 5));
}

}  // namespace
}  // namespace physics_test
