// Instantiate deep-copies a tree and re-aims the references that pointed inside it.

#include <gtest/gtest.h>

#include "Recorder.h"

namespace {
// Builds small object trees with components that hold references, copies them with Instantiate and
// compares the addresses the copy points at with the originals. One test covers references that
// stay inside the copied tree or leave it, the other covers when a copy placed under a parent runs
// its component callbacks. Recorder writes those callbacks into a Journal, so an empty journal
// proves that nothing ran.
class Pointer : public eng::ComponentT<Pointer> {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Ref<Pointer> peer;
  std::vector<eng::Ref<eng::Transform>> list;
  int value = 0;
};
}  // namespace

TEST(Instantiate, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  eng::Engine engine;
  auto& outside = eng::GameObject::Create("outside");
  auto& root = eng::GameObject::Create("root");
  auto& child = eng::GameObject::Create("child", &root);
  child.transform().SetLocalPosition({1, 2, 3});
  auto& a = root.AddComponent<Pointer>();
  auto& b = child.AddComponent<Pointer>();
  a.target = &child;
  a.peer = &b;
  // One inside and one outside entry in the same list, so each element has to be decided on its
  // own.
  a.list = {&child.transform(), &outside.transform()};
  a.value = 7;
  b.target = &outside;

  auto& copy = eng::Instantiate(root);
  auto* ca = copy.GetComponent<Pointer>();
  ASSERT_NE(ca, nullptr);
  eng::GameObject* cchild = copy.FindChild("child");
  ASSERT_NE(cchild, nullptr);
  EXPECT_NE(cchild, &child);
  EXPECT_EQ(ca->target.Get(), cchild);
  EXPECT_EQ(ca->peer.Get(), cchild->GetComponent<Pointer>());
  EXPECT_EQ(ca->list[0].Get(), &cchild->transform());
  EXPECT_EQ(ca->list[1].Get(), &outside.transform());
  EXPECT_EQ(cchild->GetComponent<Pointer>()->target.Get(), &outside);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(cchild->transform().localPosition(), eng::Vec3(1, 2, 3));
  // The original is untouched.
  EXPECT_EQ(a.target.Get(), &child);
}

TEST(Instantiate, CopyUnderAParentRunsItsLifecycle) {
  eng::Engine engine;
  test::Journal j;
  auto& tmpl = eng::GameObject::Create("tmpl");
  // Off before the Recorder is added, because adding to an active object records created and
  // enabled at once and the journal would not be empty below.
  tmpl.SetActive(false);
  tmpl.AddComponent<test::Recorder>(&j, "r").recordFrames = false;
  auto& parent = eng::GameObject::Create("parent");
  auto& copy = eng::Instantiate(tmpl, &parent);
  EXPECT_TRUE(j.empty());  // the template was off, so is the copy
  copy.SetActive(true);
  EXPECT_EQ(j, (test::Journal{"r:created", "r:enabled"}));
  EXPECT_EQ(copy.parent(), &parent);
}
