// Drawn poses of physics-moved objects at 60 frames per second with 50 steps per second: they
// advance every frame, stay within one step of the simulated pose, leave the simulation alone,
// and jump (not glide) across a teleport.
#include <functional>

#include "engine/render/RenderPose.h"
#include "physics_test_util.h"

namespace physics_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 3.0f;                                 // m/s along +z
constexpr float kStepTravel = kSpeed * eng::Time::kFixedStep;  // 0.06 m
constexpr float kFrameTravel = kSpeed * kFrame;                // 0.05 m

/// Moves its object along +z in every physics step, as the race moves a runner's root.
class StepMover : public eng::ComponentT<StepMover> {
 public:
  std::function<void(eng::Transform&)> afterStep;   // runs inside the step
  std::function<void(eng::Transform&)> afterFrame;  // runs in the frame's update
  void OnFixedStep() override {
    transform().Translate(Vec3(0, 0, kSpeed * eng::Time::deltaTime()));
    if (afterStep) afterStep(transform());
  }
  void OnUpdate() override {
    if (afterFrame) afterFrame(transform());
  }
};

class PoseBlendTest : public PhysicsFixture {
 protected:
  // A root moved by the step with a body below it, like a runner.
  eng::GameObject& root = eng::GameObject::Create("Runner");
  StepMover& mover = root.AddComponent<StepMover>();
  eng::Rigidbody& body = [this]() -> eng::Rigidbody& {
    eng::Rigidbody& rb = CapsuleBody("Body", Vec3(0, 1, 0), 0, &root);
    rb.SetUseGravity(false);
    return rb;
  }();
  eng::Transform& badge = eng::GameObject::Create("Badge", &body.gameObject()).transform();
};

TEST_F(PoseBlendTest, DrawnPoseAdvancesEveryFrameAndSimulationIsUntouched) {
  int framesWithoutStep = 0;
  float lastDrawn = eng::RenderPose::Position(badge).z;
  for (int frame = 1; frame <= 120; ++frame) {
    const auto stepsBefore = eng::Time::stepCount();
    engine.Frame(kFrame);
    if (eng::Time::stepCount() == stepsBefore) ++framesWithoutStep;
    // The simulation moved exactly by its steps, whatever was drawn.
    const float simulated = root.transform().position().z;
    EXPECT_NEAR(simulated, static_cast<float>(eng::Time::stepCount()) * kStepTravel, 1e-4f);
    EXPECT_EQ(body.transform().position().z, simulated);
    for (const eng::Transform* t : {&root.transform(), &body.transform(), &badge}) {
      const float drawn = eng::RenderPose::Position(*t).z;
      EXPECT_LE(std::abs(drawn - t->position().z), kStepTravel + 1e-4f) << frame;
      EXPECT_NEAR(eng::RenderPose::LocalToWorld(*t)[3].z, drawn, 1e-5f);
    }
    const float drawn = eng::RenderPose::Position(badge).z;
    // A new body has no earlier step to blend from during its first steps.
    if (frame > 3) {
      EXPECT_NEAR(drawn - lastDrawn, kFrameTravel, 1e-3f) << "frame " << frame;
    }
    lastDrawn = drawn;
  }
  EXPECT_EQ(framesWithoutStep, 20);  // the stutter the blend hides: one frame in six
}

TEST_F(PoseBlendTest, FallingBodyIsDrawnLowerEveryFrame) {
  body.SetUseGravity(true);
  mover.SetEnabled(false);
  float last = eng::RenderPose::Position(body.transform()).y;
  for (int frame = 1; frame <= 40; ++frame) {
    engine.Frame(kFrame);
    const float drawn = eng::RenderPose::Position(body.transform()).y;
    if (frame > 3) {
      EXPECT_LT(drawn, last) << frame;
    }
    last = drawn;
  }
  EXPECT_LT(last, 1.0f);
}

TEST_F(PoseBlendTest, PausedClockHoldsTheDrawnPose) {
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  eng::Time::SetTimeScale(0);
  const Vec3 held = eng::RenderPose::Position(badge);
  for (int i = 0; i < 10; ++i) {
    engine.Frame(kFrame);
    EXPECT_EQ(eng::RenderPose::Position(badge), held);
  }
  eng::Time::SetTimeScale(1);
}

// A teleport must show at once at the new place: a drawn pose gliding from the old place would
// be more than a step away from the simulated one.
TEST_F(PoseBlendTest, TeleportIsNotSmearedAcrossFrames) {
  struct Case {
    const char* name;
    float back;       // metres the teleport moves the root backwards
    bool insideStep;  // in a physics step (as a contact reset) or in a frame's update
    bool snap;        // the game tells rendering
  };
  const Case cases[] = {
      {"short teleport in a step, announced", 1.0f, true, true},
      {"long teleport in a step, unannounced", 10.0f, true, false},
      {"short teleport in an update, unannounced", 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int moves = 0;
    auto teleport = [&](eng::Transform& t) {
      if (++moves != 40) return;
      t.SetPosition(t.position() - Vec3(0, 0, c.back));
      if (c.snap) eng::RenderPose::Snap(t);
    };
    mover.afterStep = c.insideStep ? std::function<void(eng::Transform&)>(teleport) : nullptr;
    mover.afterFrame = c.insideStep ? nullptr : std::function<void(eng::Transform&)>(teleport);
    for (int frame = 1; frame <= 60; ++frame) {
      engine.Frame(kFrame);
      for (const eng::Transform* t : {&root.transform(), &badge}) {
        const float drawn = eng::RenderPose::Position(*t).z;
        EXPECT_LE(std::abs(drawn - t->position().z), kStepTravel + 1e-4f) << "frame " << frame;
      }
    }
    EXPECT_GE(moves, 40);
  }
}

}  // namespace
}  // namespace physics_test
