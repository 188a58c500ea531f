// Lifecycle order of components, switching objects off and on, and deferred destroys.

#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"

using test::Journal;
using test::Recorder;

// Drives an Engine frame by frame and compares the journal that Recorder components fill with the
// exact callback order expected. AddComponent and SetActive act at once, start and the frame calls
// need engine.Frame, and Destroy takes effect only in a later flush. Two helper components change
// the tree from inside their own callbacks, to check that a running walk or flush copes with that.
// Each test makes its Engine before any object and steps it by hand, so timing depends only on the
// frames run.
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
  // Drops created, enabled and start from the set-up, so the journal below holds only what the two
  // switches cause.
  j.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(eng::GameObject::Find("c"), nullptr);  // find sees active objects only
  parent.SetActive(true);
  EXPECT_EQ(j, (Journal{"p:disabled", "c:disabled", "p:enabled", "c:enabled"}));
  engine.Frame(0.02f);  // no second start
  // Still the four entries from the switches; a second start for either object would make it five
  // or more.
  EXPECT_EQ(j.size(), 4u);
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstSwitchedOn) {
  eng::Engine engine;
  Journal j;
  auto& obj = eng::GameObject::Create("a");
  obj.SetActive(false);
  auto& rec = obj.AddComponent<Recorder>(&j, "a");
  rec.recordFrames = false;
  // A whole frame passes while the object is off, which shows that created is held back as well as
  // start.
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
  // AddComponent has already recorded created and enabled, so this adds disabled. It comes before
  // the first frame, which leaves start still owed when the component is enabled again.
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
  // Disabled comes directly before destroyed, so a component that was enabled is switched off
  // before it goes.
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
  // 26 frames of 0.02 s make 0.52 s, just past the 0.5 s delay; after the first 20 only 0.4 s had
  // passed.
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

namespace {
// Moves its own object under `to` when enabled (or when disabled): a tree change made while the
// tree is being switched.
class Mover : public eng::ComponentT<Mover> {
 public:
  Mover() = default;
  Mover(test::Journal* j, std::string tag, eng::GameObject* to, bool onEnable)
      : j_(j), tag_(std::move(tag)), to_(to), onEnable_(onEnable) {}
  void OnEnable() override { Note("enabled", onEnable_); }
  void OnDisable() override { Note("disabled", !onEnable_); }

 private:
  // Records the callback before asking for the move, so the journal keeps the order of the walk
  // even if the move causes further callbacks.
  void Note(const char* what, bool move) {
    j_->push_back(tag_ + ":" + what);
    if (move) gameObject().SetParent(to_);
  }
  test::Journal* j_ = nullptr;
  std::string tag_;
  eng::GameObject* to_ = nullptr;
  bool onEnable_ = true;
};

// Every time it is destroyed it makes another of itself and destroys that.
class Chain : public eng::ComponentT<Chain> {
 public:
  // Creates the successor and queues its destruction while the current one is being destroyed, so
  // each round of a flush leaves work for another and the queue never runs empty by itself.
  void OnDestroy() override {
    eng::Destroy(&eng::GameObject::Create("next").AddComponent<Chain>().gameObject());
  }
};
}  // namespace

TEST(Lifecycle, AnObjectMovedWhileItsTreeIsSwitchedLetsTheWalkVisitEverySibling) {
  for (const bool switchOn : {true, false}) {
    SCOPED_TRACE(switchOn ? "switching on" : "switching off");
    eng::Engine engine;
    Journal j;
    auto& other = eng::GameObject::Create("other");
    auto& parent = eng::GameObject::Create("p");
    auto& first = eng::GameObject::Create("a", &parent);
    auto& second = eng::GameObject::Create("b", &parent);
    auto& third = eng::GameObject::Create("c", &parent);
    // For the switching-on case the parent must be off before the components are added; otherwise
    // they would be created now and the Mover would move too early.
    if (switchOn) parent.SetActive(false);
    first.AddComponent<Mover>(&j, "a", &other, switchOn);
    second.AddComponent<Recorder>(&j, "b").recordFrames = false;
    third.AddComponent<Recorder>(&j, "c").recordFrames = false;
    // In the switching-off case the components were created and enabled on being added; those
    // entries are not part of the walk under test.
    j.clear();

    parent.SetActive(switchOn);
    // Switched off, `a` comes back on under the active `other` once the walk is over.
    const Journal expected =
        switchOn ? Journal{"a:enabled", "b:created", "b:enabled", "c:created", "c:enabled"}
                 : Journal{"a:disabled", "b:disabled", "c:disabled", "a:enabled"};
    EXPECT_EQ(j, expected) << "every child is visited once";
    EXPECT_EQ(first.parent(), &other) << "the move is made once the walk has ended";
    EXPECT_EQ(parent.children().size(), 2u);
  }
}

TEST(Lifecycle, ADestroyChainThatNeverSettlesIsLoggedAndLeftForLater) {
  eng::Engine engine;
  std::vector<std::string> errors;
  const int listener = eng::Log::AddListener([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) errors.emplace_back(line);
  });
  eng::Destroy(&eng::GameObject::Create("first").AddComponent<Chain>().gameObject());
  engine.Frame(0.02f);
  // The listener holds a reference to the local errors vector, so it is removed before the ASSERT
  // below, which can leave the test early.
  eng::Log::RemoveListener(listener);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("rounds"), std::string::npos) << errors.front();
  // The newest link of the chain is still alive, which shows that the flush gave up after a
  // bounded number of rounds instead of looping for ever.
  EXPECT_GE(engine.ObjectCount(), 1u) << "the rest waits for the next flush";
}
