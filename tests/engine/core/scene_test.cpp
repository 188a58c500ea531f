// Scene loads happen after the frame that asked for them and keep DontDestroyOnLoad objects.

#include <gtest/gtest.h>

#include "Recorder.h"

// Registers scenes as builder functions, loads them and checks which objects survive and in what
// order their components come alive. LoadSceneNow switches at once, while LoadScene only queues
// the switch until the running frame is over. Builders create plain objects, and the engine runs
// their callbacks after the builder returns.
TEST(SceneLoad, TakesEffectAfterTheFrameAndKeepsPersistentObjects) {
  eng::Engine engine;
  test::Journal j;
  engine.RegisterScene("One", 0, [&](eng::Scene&) {
    auto& keep = eng::GameObject::Create("keeper");
    keep.AddComponent<test::Recorder>(&j, "keep").recordFrames = false;
    eng::GameObject::Create("temp");
  });
  engine.RegisterScene("Two", 1, [&](eng::Scene&) {
    eng::GameObject::Create("second").AddComponent<test::Recorder>(&j, "two").recordFrames = false;
  });
  engine.LoadSceneNow("One");
  EXPECT_EQ(engine.activeScene()->name(), "One");
  eng::GameObject* keeper = eng::GameObject::Find("keeper");
  ASSERT_NE(keeper, nullptr);
  // Marked after scene One is already active, so this object has to be moved out of a live scene
  // before the next load clears it.
  eng::DontDestroyOnLoad(*keeper);
  eng::Ref<eng::GameObject> temp(eng::GameObject::Find("temp"));

  // Asks by build index; true means that the request was accepted, not that the scene has changed.
  EXPECT_TRUE(engine.LoadScene(1));
  EXPECT_EQ(engine.activeScene()->name(), "One");  // not yet
  engine.Frame(0.02f);
  EXPECT_EQ(engine.activeScene()->name(), "Two");
  EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
  EXPECT_FALSE(temp);
  EXPECT_NE(eng::GameObject::Find("keeper"), nullptr);
  EXPECT_NE(eng::GameObject::Find("second"), nullptr);
  EXPECT_EQ(std::count(j.begin(), j.end(), "keep:destroyed"), 0);
  // A name that was not registered is refused through the return value.
  EXPECT_FALSE(engine.LoadScene("Nope"));
}

TEST(SceneLoad, BuildsObjectsInSceneOrderBeforeCreatingAny) {
  eng::Engine engine;
  test::Journal j;
  engine.RegisterScene("S", 0, [&](eng::Scene&) {
    auto& a = eng::GameObject::Create("a");
    a.AddComponent<test::Recorder>(&j, "a").recordFrames = false;
    eng::GameObject::Create("a1", &a).AddComponent<test::Recorder>(&j, "a1").recordFrames = false;
    eng::GameObject::Create("b").AddComponent<test::Recorder>(&j, "b").recordFrames = false;
    EXPECT_TRUE(j.empty());  // nothing runs while the scene is being built
  });
  engine.LoadSceneNow("S");
  engine.Frame(0.02f);
  // Created and enabled run as a pair for each object, parent before child and then the next root;
  // the starts follow only after every object has been enabled.
  EXPECT_EQ(j, (test::Journal{"a:created", "a:enabled", "a1:created", "a1:enabled", "b:created",
                              "b:enabled", "a:start", "a1:start", "b:start"}));
}
