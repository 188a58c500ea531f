// The cached world pose of a Transform must be exactly what a fresh walk up the parents gives,
// after any change to the object itself or to anything above it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using eng::GameObject;
using eng::Mat4;
using eng::Quat;
using eng::Transform;
using eng::Vec3;

// The world pose computed from scratch, in the same order of operations the engine has always
// used, so the cache has to match it bit for bit.
Mat4 FreshWorld(const Transform& t) {
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? FreshWorld(*t.parent()) * local : local;
}
Quat FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vec3 FreshPosition(const Transform& t) {
  return t.parent() ? Vec3(FreshWorld(*t.parent()) * eng::Vec4(t.localPosition(), 1.0f))
                    : t.localPosition();
}
Vec3 FreshScale(const Transform& t) {
  return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale();
}

// root -> arm -> hand -> finger, and a second root `other`.
struct Rig {
  eng::Engine engine;
  GameObject& root = GameObject::Create("root");
  GameObject& arm = GameObject::Create("arm", &root);
  GameObject& hand = GameObject::Create("hand", &arm);
  GameObject& finger = GameObject::Create("finger", &hand);
  GameObject& other = GameObject::Create("other");
  Rig() {
    root.transform().SetLocalPosition({1, 2, 3});
    root.transform().SetLocalEulerAngles({0, 30, 0});
    arm.transform().SetLocalPosition({0, 1, 0});
    arm.transform().SetLocalScale({2, 2, 2});
    hand.transform().SetLocalPosition({0.5f, 0, 0.25f});
    hand.transform().SetLocalEulerAngles({10, 0, 45});
    finger.transform().SetLocalPosition({0, 0.3f, 0});
    other.transform().SetLocalPosition({-4, 0, 7});
    other.transform().SetLocalScale({1, 3, 1});
  }
  std::vector<GameObject*> All() { return {&root, &arm, &hand, &finger, &other}; }
};

void ExpectFresh(Rig& rig, const std::string& what) {
  for (GameObject* o : rig.All()) {
    const Transform& t = o->transform();
    SCOPED_TRACE(what + ": " + o->Name());
    EXPECT_EQ(t.localToWorldMatrix(), FreshWorld(t));
    EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(FreshWorld(t)));
    EXPECT_EQ(t.position(), FreshPosition(t));
    EXPECT_EQ(t.rotation(), FreshRotation(t));
    EXPECT_EQ(t.lossyScale(), FreshScale(t));
  }
}

TEST(TransformCache, WorldPoseMatchesAFreshWalkAfterEachKindOfChange) {
  struct Case {
    std::string name;
    std::function<void(Rig&)> change;
  };
  const std::vector<Case> cases = {
      {"move the root",
       [](Rig& r) {
         r.root.transform().SetLocalPosition({5, 0, -1});
       }},
      {"turn the root",
       [](Rig& r) {
         r.root.transform().Rotate({0, 0, 90});
       }},
      {"scale the arm",
       [](Rig& r) {
         r.arm.transform().SetLocalScale({1, 0.5f, 4});
       }},
      {"mirror and squash the hand",
       [](Rig& r) {
         r.hand.transform().SetLocalScale({-1, 0.5f, 2});
       }},
      {"set the hand's world position",
       [](Rig& r) {
         r.hand.transform().SetPosition({9, 9, 9});
       }},
      {"set the finger's world rotation",
       [](Rig& r) {
         r.finger.transform().SetRotation(eng::EulerToQuat({0, 90, 0}));
       }},
      {"point the arm",
       [](Rig& r) {
         r.arm.transform().LookAt({0, 10, 10});
       }},
      {"move the hand under other, keeping the world pose",
       [](Rig& r) { r.hand.SetParent(&r.other, true); }},
      {"move the hand under other as it stands", [](Rig& r) { r.hand.SetParent(&r.other, false); }},
      {"make the arm a root, as it stands", [](Rig& r) { r.arm.SetParent(nullptr, false); }},
      {"move the hand under other, then move other",
       [](Rig& r) {
         r.hand.SetParent(&r.other, false);
         r.other.transform().SetLocalPosition({0, -2, 0});
       }},
      {"move the root twice between reads",
       [](Rig& r) {
         r.root.transform().SetLocalPosition({1, 1, 1});
         (void)r.finger.transform().position();
         r.root.transform().SetLocalScale({3, 3, 3});
       }},
  };
  for (const Case& c : cases) {
    Rig rig;
    ExpectFresh(rig, "before " + c.name);  // also fills every cache
    std::vector<std::uint32_t> versions;
    std::vector<Mat4> worlds;
    for (GameObject* o : rig.All()) {
      versions.push_back(o->transform().worldVersion());
      worlds.push_back(o->transform().localToWorldMatrix());
    }
    c.change(rig);
    ExpectFresh(rig, c.name);
    // Whoever now stands elsewhere shows a new world version (physics re-places colliders by
    // it), and asking again without a change gives the same one.
    const std::vector<GameObject*> all = rig.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(c.name + ": " + all[i]->Name());
      const Transform& t = all[i]->transform();
      if (t.localToWorldMatrix() != worlds[i]) {
        EXPECT_NE(t.worldVersion(), versions[i]);
      }
      EXPECT_EQ(t.worldVersion(), t.worldVersion());
    }
    // `other` is outside every chain the changes touch unless a case moves it or puts the hand
    // under it; the finger then follows.
    if (c.name.find("other") == std::string::npos) {
      EXPECT_EQ(rig.other.transform().worldVersion(), versions[4]) << c.name;
    }
  }
}

TEST(TransformCache, ACopyUnderAnotherParentTakesThatParentsPose) {
  Rig rig;
  ExpectFresh(rig, "before the copy");
  GameObject& copy = eng::Instantiate(rig.arm, &rig.other);
  GameObject* copiedFinger = copy.FindPath("hand/finger");
  ASSERT_NE(copiedFinger, nullptr);
  EXPECT_EQ(copiedFinger->transform().localToWorldMatrix(), FreshWorld(copiedFinger->transform()));
  EXPECT_NE(copiedFinger->transform().position(), rig.finger.transform().position());
  rig.other.transform().SetLocalEulerAngles({0, 0, 30});
  EXPECT_EQ(copiedFinger->transform().localToWorldMatrix(), FreshWorld(copiedFinger->transform()));
  ExpectFresh(rig, "after moving the copy's parent");
}

}  // namespace
