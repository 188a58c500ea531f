// FindObjectOfType: the first live, active and enabled component of a type or interface.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"

namespace {

// Loads a scene whose components carry different ids, so the id of a result tells which one the
// search chose, whether asked for by class or by interface. Switching objects off one after
// another then moves the answer from the scene to a kept object and finally to null.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Id() const = 0;
};

class Hello : public eng::ComponentT<Hello>, public Greeter {
 public:
  explicit Hello(int id = 0) : id_(id) {}
  int Id() const override { return id_; }

 private:
  int id_;
};

}  // namespace

TEST(FindObjectOfType, SkipsInactiveObjectsAndDisabledComponentsThenSearchesKeptObjects) {
  eng::Engine engine;
  engine.RegisterScene("S", 0, [](eng::Scene&) {
    auto& off = eng::GameObject::Create("off");
    off.AddComponent<Hello>(1);
    off.SetActive(false);
    auto& root = eng::GameObject::Create("root");
    // Disables the component while its object stays active, the opposite of the first case, so
    // both switches are tested apart.
    eng::GameObject::Create("child", &root).AddComponent<Hello>(2).SetEnabled(false);
    eng::GameObject::Create("grandchild", &root).AddComponent<Hello>(3);
  });
  engine.LoadSceneNow("S");
  ASSERT_NE(eng::FindObjectOfType<Greeter>(), nullptr);
  EXPECT_EQ(eng::FindObjectOfType<Greeter>()->Id(), 3);
  EXPECT_EQ(eng::FindObjectOfType<Hello>()->Id(), 3);

  auto& kept = eng::GameObject::Create("kept");
  kept.AddComponent<Hello>(4);
  eng::DontDestroyOnLoad(kept);
  eng::GameObject::Find("grandchild")->SetActive(false);
  // With 3 switched off, only the kept object can answer.
  EXPECT_EQ(eng::FindObjectOfType<Greeter>()->Id(), 4);
  kept.SetActive(false);
  EXPECT_EQ(eng::FindObjectOfType<Greeter>(), nullptr);
}
