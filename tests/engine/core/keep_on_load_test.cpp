// A root that keeps itself across loads while its scene is being switched on does not make the
// engine skip the roots after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
class KeepSelf : public eng::ComponentT<KeepSelf> {
 public:
  void OnCreate() override { eng::DontDestroyOnLoad(gameObject()); }
};
}  // namespace

TEST(SceneLoad, ARootKeptDuringActivationLetsTheNextRootsStart) {
  eng::Engine engine;
  test::Journal j;
  engine.RegisterScene("S", 0, [&](eng::Scene&) {
    eng::GameObject::Create("keeper").AddComponent<KeepSelf>();
    eng::GameObject::Create("next").AddComponent<test::Recorder>(&j, "next").recordFrames = false;
  });
  engine.LoadSceneNow("S");
  engine.Frame(0.02f);
  EXPECT_EQ(j, (test::Journal{"next:created", "next:enabled", "next:start"}));
  EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

// A scene loaded over another before any frame ran: the first scene's components, still waiting
// for their start, never start; the kept one and the new scene's start in the next frame.
TEST(SceneLoad, ComponentsUnloadedBeforeTheirFirstFrameNeverStart) {
  eng::Engine engine;
  test::Journal j;
  engine.RegisterScene("A", 0, [&](eng::Scene&) {
    for (const char* name : {"a1", "a2"})
      eng::GameObject::Create(name).AddComponent<test::Recorder>(&j, name).recordFrames = false;
    auto& kept = eng::GameObject::Create("kept");
    kept.AddComponent<test::Recorder>(&j, "kept").recordFrames = false;
    eng::DontDestroyOnLoad(kept);
  });
  engine.RegisterScene("B", 1, [&](eng::Scene&) {
    eng::GameObject::Create("b").AddComponent<test::Recorder>(&j, "b").recordFrames = false;
  });
  engine.LoadSceneNow("A");
  engine.LoadSceneNow("B");
  engine.Frame(0.02f);
  const auto has = [&j](const char* entry) { return std::count(j.begin(), j.end(), entry); };
  for (const char* gone : {"a1", "a2"}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(has((std::string(gone) + ":destroyed").c_str()), 1);
    EXPECT_EQ(has((std::string(gone) + ":start").c_str()), 0);
  }
  EXPECT_EQ(has("kept:start"), 1);
  EXPECT_EQ(has("b:start"), 1);
}
