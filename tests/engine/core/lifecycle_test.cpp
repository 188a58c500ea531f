// Lifecycle order of components, switching objects off and on, and deferred destroys.

#include <gtest/gtest.h>

#include "Recorder.h"

using test::Journal;
using test::Recorder;

TEST(Lifecycle, RunsCreateEnableStartThenFrameCallsInOrder) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  obj.AddComponent<Recorder>(&j, "a");
  EXPECT_EQ(j, (Journal{"a:created", "a:enabled"}));  // at once, inside AddComponent

  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:start", "a:step", "a:update", "a:late"}));
}

TEST(Lifecycle, SwitchingOffAndOnCallsDisabledAndEnabledForTheSubtree) {
  eng::Engine engine;
  Journal j;
  auto& parent = eng::GameObject::Create("p");
  auto& child = eng::GameObject::Create("c", &parent);
  parent.AddComponent<Recorder>(&j, "p").recordFrames = false;
  child.AddComponent<Recorder>(&j, "c").recordFrames = false;
  engine.Frame(0.02f);
  j.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(eng::GameObject::Find("c"), nullptr);  // find sees active objects only
  parent.SetActive(true);
  EXPECT_EQ(j, (Journal{"p:disabled", "c:disabled", "p:enabled", "c:enabled"}));
  engine.Frame(0.02f);  // no second start
  EXPECT_EQ(j.size(), 4u);
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstSwitchedOn) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  obj.SetActive(false);
  auto& rec = obj.AddComponent<Recorder>(&j, "a");
  rec.recordFrames = false;
  engine.Frame(0.02f);
  EXPECT_TRUE(j.empty());
  obj.SetActive(true);
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:start"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallsAndStartsWhenEnabled) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  auto& rec = obj.AddComponent<Recorder>(&j, "a");
  rec.SetEnabled(false);
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"a:created", "a:enabled", "a:disabled"}));
  j.clear();
  rec.SetEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"a:enabled", "a:start", "a:step", "a:update", "a:late"}));
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndRefsTurnFalse) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  auto& rec = obj.AddComponent<Recorder>(&j, "a");
  rec.recordFrames = false;
  eng::Ref<eng::GameObject> objRef(&obj);
  eng::Ref<Recorder> recRef(&rec);
  engine.Frame(0.02f);

  eng::Destroy(&obj);
  EXPECT_TRUE(objRef);  // still there until the frame ends
  EXPECT_TRUE(recRef);
  engine.Frame(0.02f);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(recRef.Get(), nullptr);
  EXPECT_EQ(j.back(), "a:destroyed");
  EXPECT_EQ(j[j.size() - 2], "a:disabled");
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsGameSeconds) {
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("a");
  eng::Ref<eng::GameObject> ref(&obj);
  eng::Destroy(&obj, 0.5f);
  test::Frames(engine, 20);  // 0.4 s
  EXPECT_TRUE(ref);
  test::Frames(engine, 6);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  auto& rec = obj.AddComponent<Recorder>(&j, "a");
  eng::Ref<Recorder> ref(&rec);
  eng::Destroy(&rec);
  engine.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(obj.Alive());
}
