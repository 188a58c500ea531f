// A root that keeps itself across loads while its scene is being switched on does not make the
// engine skip the roots after it.

#include <gtest/gtest.h>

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
