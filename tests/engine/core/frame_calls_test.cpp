// Per-frame calls reach exactly the components whose class overrides them, in the order the
// components were made, however their starts, switches and destroys interleave.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Recorder.h"

using test::Journal;
using test::Recorder;

namespace {

class UpdateOnly : public eng::ComponentT<UpdateOnly> {
 public:
  Journal* j = nullptr;

 private:  // an override the engine cannot name from outside still counts
  void OnUpdate() override { j->push_back("update-only"); }
};

class LateBase : public eng::Component {
 public:
  using ComponentSelf = LateBase;
  using ComponentParent = eng::Component;
  Journal* j = nullptr;
  void OnLateUpdate() override { j->push_back("late-base"); }
};
class FromLateBase : public eng::ComponentT<FromLateBase, LateBase> {};

class Idle : public eng::ComponentT<Idle> {
 public:
  void OnStart() override {}
};

}  // namespace

TEST(FrameCalls, AClassIsCalledForWhatItOrABaseOverrides) {
  const std::tuple<std::string, unsigned, unsigned> cases[] = {
      {"all three", Recorder().frameCalls(), eng::kEveryFrameCall},
      {"a private update", UpdateOnly().frameCalls(), eng::kUpdateCall},
      {"late from its base", FromLateBase().frameCalls(), eng::kLateUpdateCall},
      {"none", Idle().frameCalls(), 0u},
  };
  for (const auto& [what, calls, expected] : cases) EXPECT_EQ(calls, expected) << what;

  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("o");
  obj.AddComponent<UpdateOnly>().j = &j;
  obj.AddComponent<FromLateBase>().j = &j;
  obj.AddComponent<Idle>();
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"update-only", "late-base"}));
}

TEST(FrameCalls, ComponentsAreCalledInTheOrderTheyWereMadeNotTheOrderTheyStarted) {
  eng::Engine engine;
  Journal j;
  auto& first = eng::GameObject::Create("first");
  first.SetActive(false);  // starts two frames late
  first.AddComponent<Recorder>(&j, "1");
  auto& second = eng::GameObject::Create("second");
  second.AddComponent<Recorder>(&j, "2");
  auto& third = eng::GameObject::Create("third");
  third.SetActive(false);  // starts a frame late
  third.AddComponent<Recorder>(&j, "3");
  auto& gone = eng::GameObject::Create("gone");
  gone.AddComponent<Recorder>(&j, "x").recordFrames = false;
  engine.Frame(0.02f);

  third.SetActive(true);
  eng::Destroy(&gone);  // leaves a hole until the end of the frame
  engine.Frame(0.02f);
  first.SetActive(true);
  second.SetActive(false);
  engine.Frame(0.02f);
  j.clear();

  second.SetActive(true);
  auto& fourth = eng::GameObject::Create("fourth");  // made after the others were tidied up
  fourth.AddComponent<Recorder>(&j, "4");
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"2:enabled", "4:created", "4:enabled", "4:start", "1:step", "2:step",
                        "3:step", "4:step", "1:update", "2:update", "3:update", "4:update",
                        "1:late", "2:late", "3:late", "4:late"}));
}

TEST(FrameCalls, ADestroyedComponentIsNeverCalledAgain) {
  eng::Engine engine;
  Journal j;
  auto& a = eng::GameObject::Create("a");
  auto& doomed = a.AddComponent<Recorder>(&j, "a");
  auto& b = eng::GameObject::Create("b");
  b.AddComponent<Recorder>(&j, "b");
  engine.Frame(0.02f);
  j.clear();

  eng::Destroy(&doomed);  // gone before the next frame's calls
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_EQ(j, (Journal{"a:disabled", "a:destroyed", "b:step", "b:update", "b:late", "b:step",
                        "b:update", "b:late"}));
}
