// The level-file builders of the hazards keep the names and layers the runners recognise hazards
// by, and generated spike balls roll off and expire.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "race/Layers.h"
#include "race/LevelData.h"
#include "race/LevelParts.h"
#include "race/PropFactory.h"
#include "race/hazards/HazardProps.h"
#include "race/hazards/SpikeBall.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to whole frames, so 1.1 s is 66 frames and 2.05 s is 123.
void RunFor(eng::Engine& engine, float seconds) {
  const int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
}

// Depth first, with root itself tested before its children, so the first match in that order wins.
// Returns null when no name matches, and does not look at whether an object is active.
eng::GameObject* FindBelow(eng::GameObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (const auto& c : root.children())
    if (eng::GameObject* found = FindBelow(*c, name)) return found;
  return nullptr;
}

}  // namespace

// Every hazard type built from a level entry keeps the name and layer the runners test.
TEST(HazardProps, BuildersKeepTheNamesAndLayersRunnersRecogniseHazardsBy) {
  eng::Engine engine;
  engine.AddSystem<eng::PhysicsSystem>();
  // Entries name their builder only by a type string, so both sets are registered before the first
  // Build.
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
  struct Case {
    const char* entry;
    const char* recognised;  // the object whose collider the runner meets
    int layer;
    bool trigger;
  };
  // Most rows expect the danger layer, but the help barrier and the moving step must be on the
  // step layer. Only the laser and the named zone are triggers. The last row gives its name and
  // step type inside "prop", so the name must come from the carried prop, not from the "moving"
  // entry around it.
  const Case cases[] = {
      {R"({"type": "barrel"})", "Barrel", race::kDangerLayer, false},
      {R"({"type": "spikes"})", "Spikes", race::kDangerLayer, false},
      {R"({"type": "spikeBall"})", "spike ball", race::kDangerLayer, false},
      {R"({"type": "laser"})", "Laser", race::kDangerLayer, true},
      {R"({"type": "dangerZone", "name": "Lava"})", "Lava", race::kDangerLayer, true},
      {R"({"type": "sweeper"})", "Sweeper Bar", race::kDangerLayer, false},
      {R"({"type": "helpBarrier"})", "Help2Obj", race::kStepLayer, false},
      {R"({"type": "moving", "prop": {"type": "step", "name": "Slider"},
           "pingPong": {"dir": "side", "distance": 1}})",
       "Slider", race::kStepLayer, false},
  };
  // One empty level serves all rows, so each result depends on its entry alone.
  race::LevelData level;
  for (const Case& c : cases) {
    auto& anchor = eng::GameObject::Create("Anchor");
    race::PropEntry e;
    // The entry is filled by hand: type and name are fields of their own beside the JSON, and a
    // missing "name" becomes an empty string, as for the plain barrel.
    e.json = nlohmann::json::parse(c.entry);
    e.type = e.json["type"];
    e.name = e.json.value("name", std::string());
    eng::GameObject* built = race::PropFactory::Build(race::PropContext{anchor, {}, e, level});
    ASSERT_NE(built, nullptr) << c.entry;
    // The search goes through the whole anchor because the object with the collider need not be
    // the one Build returns. The anchor is new for each row, so an earlier row's object cannot be
    // found.
    eng::GameObject* found = FindBelow(anchor, c.recognised);
    ASSERT_NE(found, nullptr) << c.recognised;
    eng::GameObject& obj = *found;
    EXPECT_EQ(obj.layer(), c.layer) << c.recognised;
    auto* col = obj.GetComponent<eng::Collider>();
    ASSERT_NE(col, nullptr) << c.recognised;
    EXPECT_EQ(col->isTrigger(), c.trigger) << c.recognised;
    eng::Destroy(&anchor);
  }
  engine.Frame(kFrame);
}

TEST(HazardProps, GeneratedSpikeBallsRollOffAtTwoUnitsPerSecondAndExpire) {
  eng::Engine engine;
  engine.AddSystem<eng::PhysicsSystem>();
  race::RegisterHazardProps();
  auto& anchor = eng::GameObject::Create("Anchor");
  race::PropEntry e;
  e.json = nlohmann::json::parse(R"({"type": "ballGenerator", "interval": 1, "life": 2,
                                     "yaw": 90, "dropHeight": 0.5})");
  e.type = "ballGenerator";
  race::LevelData level;
  ASSERT_NE(race::PropFactory::Build(race::PropContext{anchor, {}, e, level}), nullptr);
  // With an interval of 1 s, 1.1 s catches the first ball about 0.1 s after it appears, before the
  // second one is due.
  RunFor(engine, 1.1f);
  eng::GameObject* ball = eng::GameObject::Find("spike ball");
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->velocity().x, race::SpikeBall::kLaunchSpeed, 0.05f);  // yaw 90: along +x
  EXPECT_NEAR(body->velocity().z, 0, 0.05f);
  // The Ref turns false once its object is destroyed, so it can be tested after the ball is gone,
  // when the raw pointer must no longer be used.
  eng::Ref<eng::GameObject> first = ball;
  // The clock now stands at about 3.15 s. The first ball appeared at about 1 s and lives 2 s, so
  // it is gone by then. Later balls have the same name, so looking it up by name again could not
  // show that this one expired.
  RunFor(engine, 2.05f);
  EXPECT_FALSE(first);  // its life is over
}
