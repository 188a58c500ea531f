/*
 * Builds the runner's joints and the single animation controller that poses them. The clip
 * functions return keyframed poses, AddStates files them under state names, and AddTransitions
 * links those names through the RunnerParams flags and triggers. BuildRunnerController runs these
 * steps in order and compiles the result, which RunnerController builds once and shares.
 * BuildRunnerRig nests its joints so that their names spell the paths the clips address, so a
 * renamed joint or a changed parent must be matched in RunnerParts.
 */
#include "engine/anim/RunnerPoses.h"

#include <utility>

namespace eng {

namespace {

using P = RunnerParts;
using Keys = std::vector<AnimKey>;

// Angles: about X, negative swings a hanging limb forwards and positive leans the torso or head
// forwards; about Z, negative lifts the left arm outwards and positive the right one.

Vec3 Hips(float rise, float forward = 0) { return Vec3(0, P::kHipsHeight + rise, forward); }

// In the looping clips, each track with several keys ends on its starting value, so the wrap from
// the last key to the first shows no jump. Keep both ends equal when editing one.
AnimClip Idle() {
  AnimClip c(2.0f, true);
  // Position keys are full local positions, not offsets, which is why Hips() adds the rest height:
  // the dip here goes from 0.95 to 0.93 and back.
  c.Position(P::kHips, {{0, Hips(0)}, {1.0f, Hips(-0.02f)}, {2.0f, Hips(0)}})
      .Rotation(P::kTorso, {{0, Vec3(2, 0, 0)}, {1.0f, Vec3(4, 0, 0)}, {2.0f, Vec3(2, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(0)}, {1.0f, Vec3(-3, 4, 0)}, {2.0f, Vec3(0)}})
      .Rotation(P::kArmL, {{0, Vec3(0, 0, -6)}, {1.0f, Vec3(3, 0, -9)}, {2.0f, Vec3(0, 0, -6)}})
      .Rotation(P::kArmR, {{0, Vec3(0, 0, 6)}, {1.0f, Vec3(3, 0, 9)}, {2.0f, Vec3(0, 0, 6)}})
      .Rotation(P::kLegL, {{0, Vec3(0, 0, -2)}})
      .Rotation(P::kLegR, {{0, Vec3(0, 0, 2)}});
  return c;
}

// One stride cycle of two steps. Each arm swings against the leg on its own side: at time 0 the
// left leg is forwards at -45 while the left arm is back at 40, and at 0.25 they have swapped.
AnimClip Run() {
  AnimClip c(0.5f, true);
  // The hips rise once per step, so twice per cycle, peaking at 1.01 midway between the leg
  // extremes. The head's -8 pitch offsets most of the torso's 12, which keeps the face nearly
  // level.
  c.Position(P::kHips, {{0, Hips(0)},
                        {0.125f, Hips(0.06f)},
                        {0.25f, Hips(0)},
                        {0.375f, Hips(0.06f)},
                        {0.5f, Hips(0)}})
      .Rotation(P::kTorso, {{0, Vec3(12, -8, 0)}, {0.25f, Vec3(12, 8, 0)}, {0.5f, Vec3(12, -8, 0)}})
      .Rotation(P::kHead, {{0, Vec3(-8, 6, 0)}, {0.25f, Vec3(-8, -6, 0)}, {0.5f, Vec3(-8, 6, 0)}})
      .Rotation(P::kLegL, {{0, Vec3(-45, 0, 0)}, {0.25f, Vec3(40, 0, 0)}, {0.5f, Vec3(-45, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(40, 0, 0)}, {0.25f, Vec3(-45, 0, 0)}, {0.5f, Vec3(40, 0, 0)}})
      .Rotation(P::kArmL,
                {{0, Vec3(40, 0, -8)}, {0.25f, Vec3(-45, 0, -8)}, {0.5f, Vec3(40, 0, -8)}})
      .Rotation(P::kArmR, {{0, Vec3(-45, 0, 8)}, {0.25f, Vec3(40, 0, 8)}, {0.5f, Vec3(-45, 0, 8)}});
  return c;
}

// Starts in a crouch with the hips at 0.90 and throws both arms overhead by 0.15. The last key of
// each track equals the first key of Fall, so the two clips join without a change of pose; edit
// them as a pair.
AnimClip JumpUp() {
  AnimClip c(0.5f, false);
  c.Position(P::kHips, {{0, Hips(-0.05f)}, {0.1f, Hips(0.05f)}, {0.5f, Hips(0.1f)}})
      .Rotation(P::kTorso, {{0, Vec3(20, 0, 0)}, {0.15f, Vec3(-8, 0, 0)}, {0.5f, Vec3(-5, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(10, 0, 0)}, {0.2f, Vec3(-10, 0, 0)}, {0.5f, Vec3(-5, 0, 0)}})
      .Rotation(P::kLegL, {{0, Vec3(-30, 0, 0)}, {0.15f, Vec3(-70, 0, 0)}, {0.5f, Vec3(-60, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(10, 0, 0)}, {0.15f, Vec3(25, 0, 0)}, {0.5f, Vec3(15, 0, 0)}})
      .Rotation(P::kArmL,
                {{0, Vec3(30, 0, -10)}, {0.15f, Vec3(-160, 0, -15)}, {0.5f, Vec3(-150, 0, -25)}})
      .Rotation(P::kArmR,
                {{0, Vec3(30, 0, 10)}, {0.15f, Vec3(-160, 0, 15)}, {0.5f, Vec3(-150, 0, 25)}});
  return c;
}

// Lets the raised arms sweep out sideways, past horizontal at 100 and back to 80, while the hips
// sink from 1.05 to the rest height of 0.95, ready for idle or run.
AnimClip Fall() {
  AnimClip c(0.6f, false);
  c.Position(P::kHips, {{0, Hips(0.1f)}, {0.6f, Hips(0)}})
      .Rotation(P::kTorso, {{0, Vec3(-5, 0, 0)}, {0.6f, Vec3(8, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(-5, 0, 0)}, {0.6f, Vec3(0)}})
      .Rotation(P::kLegL, {{0, Vec3(-60, 0, 0)}, {0.6f, Vec3(-20, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(15, 0, 0)}, {0.6f, Vec3(-10, 0, 0)}})
      .Rotation(P::kArmL,
                {{0, Vec3(-150, 0, -25)}, {0.3f, Vec3(-40, 0, -100)}, {0.6f, Vec3(-20, 0, -80)}})
      .Rotation(P::kArmR,
                {{0, Vec3(-150, 0, 25)}, {0.3f, Vec3(-40, 0, 100)}, {0.6f, Vec3(-20, 0, 80)}});
  return c;
}

// A flip of the whole body about the hips, `turn` degrees in total, knees tucked to the chest.
AnimClip TuckedFlip(const Vec3& turn) {
  AnimClip c(0.6f, false);
  // The turn is linear so that it does not ease at the halfway key. For 360 it reaches 180 at 0.3
  // and 360 at 0.55, then holds; a whole number of turns is needed for the body to finish upright.
  c.Rotation(P::kHips, {{0, Vec3(0)}, {0.3f, turn * 0.5f}, {0.55f, turn}, {0.6f, turn}},
             AnimInterp::Linear)
      .Position(P::kHips, {{0, Hips(0.1f)}, {0.3f, Hips(0.2f)}, {0.6f, Hips(0.1f)}})
      .Rotation(P::kTorso,
                {{0, Vec3(0)}, {0.15f, Vec3(25, 0, 0)}, {0.45f, Vec3(25, 0, 0)}, {0.6f, Vec3(0)}})
      .Rotation(P::kHead, {{0, Vec3(0)}, {0.15f, Vec3(20, 0, 0)}, {0.6f, Vec3(0)}});
  // Both legs share the same keys because the tuck is symmetric. The arms below need separate
  // tracks, since their outward Z angles have opposite signs.
  for (const char* leg : {P::kLegL, P::kLegR})
    c.Rotation(leg, {{0, Vec3(-30, 0, 0)},
                     {0.15f, Vec3(-100, 0, 0)},
                     {0.45f, Vec3(-100, 0, 0)},
                     {0.6f, Vec3(-30, 0, 0)}});
  // The arms begin where JumpUp leaves them, at -150 and 25 outwards, and are held in the tuck
  // from 0.15 to 0.45.
  c.Rotation(P::kArmL, {{0, Vec3(-150, 0, -25)},
                        {0.15f, Vec3(-60, 0, -20)},
                        {0.45f, Vec3(-60, 0, -20)},
                        {0.6f, Vec3(-100, 0, -60)}});
  c.Rotation(P::kArmR, {{0, Vec3(-150, 0, 25)},
                        {0.15f, Vec3(-60, 0, 20)},
                        {0.45f, Vec3(-60, 0, 20)},
                        {0.6f, Vec3(-100, 0, 60)}});
  return c;
}

// Two turns about the vertical axis with the arms flung out.
AnimClip Spin() {
  // The first turn takes 0.3 and the second 0.25, so the spin speeds up slightly before the short
  // hold at 720. The small Z angles on the legs point inwards, drawing them together while the
  // arms are out.
  AnimClip c(0.6f, false);
  c.Rotation(
       P::kHips,
       {{0, Vec3(0)}, {0.3f, Vec3(0, 360, 0)}, {0.55f, Vec3(0, 720, 0)}, {0.6f, Vec3(0, 720, 0)}},
       AnimInterp::Linear)
      .Position(P::kHips, {{0, Hips(0.1f)}, {0.3f, Hips(0.15f)}, {0.6f, Hips(0.1f)}})
      .Rotation(P::kArmL, {{0, Vec3(-150, 0, -25)},
                           {0.1f, Vec3(0, 0, -90)},
                           {0.5f, Vec3(0, 0, -90)},
                           {0.6f, Vec3(-20, 0, -70)}})
      .Rotation(P::kArmR, {{0, Vec3(-150, 0, 25)},
                           {0.1f, Vec3(0, 0, 90)},
                           {0.5f, Vec3(0, 0, 90)},
                           {0.6f, Vec3(-20, 0, 70)}})
      .Rotation(P::kLegL, {{0, Vec3(-30, 0, 0)}, {0.1f, Vec3(0, 0, 3)}, {0.6f, Vec3(-10, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(10, 0, 0)}, {0.1f, Vec3(0, 0, -3)}, {0.6f, Vec3(-10, 0, 0)}});
  return c;
}

// A sideways wheel with arms and legs spread like a star.
AnimClip Cartwheel() {
  // The star shape is reached by 0.1 and kept until 0.5, so it covers nearly all of the wheel.
  // Arms at 150 and legs at 35 from hanging straight down give the four spokes.
  AnimClip c(0.6f, false);
  c.Rotation(
       P::kHips,
       {{0, Vec3(0)}, {0.3f, Vec3(0, 0, 180)}, {0.55f, Vec3(0, 0, 360)}, {0.6f, Vec3(0, 0, 360)}},
       AnimInterp::Linear)
      .Position(P::kHips, {{0, Hips(0.1f)}, {0.3f, Hips(0.2f)}, {0.6f, Hips(0.1f)}})
      .Rotation(P::kArmL, {{0, Vec3(-150, 0, -25)},
                           {0.1f, Vec3(0, 0, -150)},
                           {0.5f, Vec3(0, 0, -150)},
                           {0.6f, Vec3(-20, 0, -80)}})
      .Rotation(P::kArmR, {{0, Vec3(-150, 0, 25)},
                           {0.1f, Vec3(0, 0, 150)},
                           {0.5f, Vec3(0, 0, 150)},
                           {0.6f, Vec3(-20, 0, 80)}})
      .Rotation(P::kLegL, {{0, Vec3(-30, 0, 0)},
                           {0.1f, Vec3(0, 0, -35)},
                           {0.5f, Vec3(0, 0, -35)},
                           {0.6f, Vec3(-20, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(10, 0, 0)},
                           {0.1f, Vec3(0, 0, 35)},
                           {0.5f, Vec3(0, 0, 35)},
                           {0.6f, Vec3(-10, 0, 0)}});
  return c;
}

// At 175 about X the arms are 5 degrees short of straight up. The legs swing in opposite phase
// between -15 and 10, and no track here sets the hips' height.
AnimClip Hang() {
  AnimClip c(1.2f, true);
  c.Rotation(P::kArmL, {{0, Vec3(175, 0, -8)}, {0.6f, Vec3(170, 0, -12)}, {1.2f, Vec3(175, 0, -8)}})
      .Rotation(P::kArmR, {{0, Vec3(175, 0, 8)}, {0.6f, Vec3(170, 0, 12)}, {1.2f, Vec3(175, 0, 8)}})
      .Rotation(P::kLegL, {{0, Vec3(-15, 0, 0)}, {0.6f, Vec3(10, 0, 0)}, {1.2f, Vec3(-15, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(10, 0, 0)}, {0.6f, Vec3(-15, 0, 0)}, {1.2f, Vec3(10, 0, 0)}})
      .Rotation(P::kTorso, {{0, Vec3(-5, 0, 0)}, {0.6f, Vec3(-2, 0, 0)}, {1.2f, Vec3(-5, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(-15, 0, 0)}});
  return c;
}

// Opposite limbs work together: at time 0 the left arm reaches high at -170 while the right knee
// is raised at -60, and at 0.3 the sides swap. The hips lift by 0.04 between reaches, twice per
// cycle.
AnimClip Climb() {
  AnimClip c(0.6f, true);
  c.Rotation(P::kArmL,
             {{0, Vec3(-170, 0, -10)}, {0.3f, Vec3(-120, 0, -10)}, {0.6f, Vec3(-170, 0, -10)}})
      .Rotation(P::kArmR,
                {{0, Vec3(-120, 0, 10)}, {0.3f, Vec3(-170, 0, 10)}, {0.6f, Vec3(-120, 0, 10)}})
      .Rotation(P::kLegL, {{0, Vec3(-10, 0, 0)}, {0.3f, Vec3(-60, 0, 0)}, {0.6f, Vec3(-10, 0, 0)}})
      .Rotation(P::kLegR, {{0, Vec3(-60, 0, 0)}, {0.3f, Vec3(-10, 0, 0)}, {0.6f, Vec3(-60, 0, 0)}})
      .Rotation(P::kTorso, {{0, Vec3(5, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(-20, 0, 0)}})
      .Position(P::kHips, {{0, Hips(0)},
                           {0.15f, Hips(0.04f)},
                           {0.3f, Hips(0)},
                           {0.45f, Hips(0.04f)},
                           {0.6f, Hips(0)}});
  return c;
}

// Two hops per loop, with the hips at 1.07 at 0.2 and 0.6. The arms pump in turn, one at 150 while
// the other is at 120, and the head turns from side to side only once per loop.
AnimClip Win() {
  AnimClip c(0.8f, true);
  c.Rotation(P::kArmR, {{0, Vec3(0, 0, 150)},
                        {0.2f, Vec3(0, 0, 120)},
                        {0.4f, Vec3(0, 0, 150)},
                        {0.6f, Vec3(0, 0, 120)},
                        {0.8f, Vec3(0, 0, 150)}})
      .Rotation(P::kArmL, {{0, Vec3(0, 0, -120)},
                           {0.2f, Vec3(0, 0, -150)},
                           {0.4f, Vec3(0, 0, -120)},
                           {0.6f, Vec3(0, 0, -150)},
                           {0.8f, Vec3(0, 0, -120)}})
      .Position(P::kHips, {{0, Hips(0)},
                           {0.2f, Hips(0.12f)},
                           {0.4f, Hips(0)},
                           {0.6f, Hips(0.12f)},
                           {0.8f, Hips(0)}})
      .Rotation(P::kLegL, {{0, Vec3(0)},
                           {0.2f, Vec3(-15, 0, -4)},
                           {0.4f, Vec3(0)},
                           {0.6f, Vec3(-15, 0, -4)},
                           {0.8f, Vec3(0)}})
      .Rotation(P::kLegR, {{0, Vec3(0)},
                           {0.2f, Vec3(10, 0, 4)},
                           {0.4f, Vec3(0)},
                           {0.6f, Vec3(10, 0, 4)},
                           {0.8f, Vec3(0)}})
      .Rotation(P::kHead,
                {{0, Vec3(-10, -10, 0)}, {0.4f, Vec3(-10, 10, 0)}, {0.8f, Vec3(-10, -10, 0)}})
      .Rotation(P::kTorso, {{0, Vec3(-5, 0, 0)}});
  return c;
}

// A slow slump: the hips sit 0.06 to 0.07 low and 0.03 back, which offsets the torso's forward
// lean of 25 to 30 degrees.
AnimClip Lost() {
  AnimClip c(2.4f, true);
  c.Rotation(P::kTorso, {{0, Vec3(25, 0, 0)}, {1.2f, Vec3(30, 0, 0)}, {2.4f, Vec3(25, 0, 0)}})
      .Rotation(P::kHead, {{0, Vec3(30, -8, 0)}, {1.2f, Vec3(35, 8, 0)}, {2.4f, Vec3(30, -8, 0)}})
      .Rotation(P::kArmL,
                {{0, Vec3(-10, 0, -3)}, {1.2f, Vec3(-6, 0, -5)}, {2.4f, Vec3(-10, 0, -3)}})
      .Rotation(P::kArmR, {{0, Vec3(-10, 0, 3)}, {1.2f, Vec3(-6, 0, 5)}, {2.4f, Vec3(-10, 0, 3)}})
      .Position(
          P::kHips,
          {{0, Hips(-0.06f, -0.03f)}, {1.2f, Hips(-0.07f, -0.03f)}, {2.4f, Hips(-0.06f, -0.03f)}})
      .Rotation(P::kLegL, {{0, Vec3(-5, 0, -3)}})
      .Rotation(P::kLegR, {{0, Vec3(-5, 0, 3)}});
  return c;
}

// Falls onto the back, since a negative X angle tips the body backwards. It does not loop, so the
// fall is not repeated while the state is held.
AnimClip KnockedOut() {
  AnimClip c(0.8f, false);
  // The hips drop from 0.95 to 0.20, bounce to 0.25 at 0.7 and settle at 0.20 again, while the
  // body tips to -85 and eases back to -80.
  c.Rotation(
       P::kHips,
       {{0, Vec3(0)}, {0.3f, Vec3(-50, 0, 0)}, {0.6f, Vec3(-85, 0, 0)}, {0.8f, Vec3(-80, 0, 0)}})
      .Position(P::kHips, {{0, Hips(0)},
                           {0.35f, Hips(-0.4f)},
                           {0.6f, Hips(-0.75f)},
                           {0.7f, Hips(-0.7f)},
                           {0.8f, Hips(-0.75f)}})
      .Rotation(P::kArmL, {{0, Vec3(0)}, {0.4f, Vec3(0, 0, -80)}})
      .Rotation(P::kArmR, {{0, Vec3(0)}, {0.4f, Vec3(0, 0, 80)}})
      .Rotation(P::kLegL, {{0, Vec3(0)}, {0.4f, Vec3(0, 0, -20)}})
      .Rotation(P::kLegR, {{0, Vec3(0)}, {0.4f, Vec3(0, 0, 20)}})
      .Rotation(P::kHead, {{0, Vec3(0)}, {0.3f, Vec3(-20, 0, 0)}, {0.8f, Vec3(10, 0, 0)}});
  return c;
}

// Any-state conditions under which a jump may start.
AnimTransition& Calm(AnimTransition& t) {
  // These conditions add to the trigger already set on the transition, and the same transition is
  // returned so the caller can go on chaining. Jumps start from any state, so without them a jump
  // trigger could break a runner out of a held pose such as hanging.
  return t.WhenNot(RunnerParams::kDanger)
      .WhenNot(RunnerParams::kWin)
      .WhenNot(RunnerParams::kLost)
      .WhenNot(RunnerParams::kHanging)
      .WhenNot(RunnerParams::kClimbing);
}

// The state names are plain strings repeated in AddTransitions, so rename them in both places.
void AddStates(AnimatorController& c) {
  c.AddState("idle", Idle());
  c.AddState("run", Run());
  c.AddState("jumpUp", JumpUp());
  // The list order is what DoubleJumpIndex selects, counting from 1: a positive X turn tips
  // forwards, so 1 is the front flip and 2 the back flip. All four takes last 0.6, so the choice
  // does not change the length of the move.
  c.AddVariantState(
      "DoubleJump", RunnerParams::kDoubleJumpIndex,
      {TuckedFlip(Vec3(360, 0, 0)), TuckedFlip(Vec3(-360, 0, 0)), Spin(), Cartwheel()});
  c.AddState("fall", Fall());
  c.AddState("hang", Hang());
  c.AddState("climb", Climb());
  c.AddState("win", Win());
  c.AddState("lost", Lost());
  c.AddState("knockedOut", KnockedOut());
}

// Priority is written into the conditions: a lower state also requires the flags above it to be
// off. With danger and hanging both set, for instance, "hang" fails its danger check and only
// "knockedOut" matches. A new flag must be added to the lower states and to Calm as well.
void AddTransitions(AnimatorController& c) {
  using R = RunnerParams;
  // Holding states, by priority.
  c.AddAnyStateTransition("knockedOut").When(R::kDanger).Duration(0.1f);
  // Unlike the jumps, the holding states do not allow a transition to themselves, so a flag that
  // stays set does not keep restarting its clip.
  c.AddAnyStateTransition("win").When(R::kWin).WhenNot(R::kDanger).Duration(0.2f);
  c.AddAnyStateTransition("lost").When(R::kLost).WhenNot(R::kDanger).Duration(0.2f);
  c.AddAnyStateTransition("hang")
      .When(R::kHanging)
      .WhenNot(R::kDanger)
      .WhenNot(R::kWin)
      .WhenNot(R::kLost)
      .Duration(0.12f);
  c.AddAnyStateTransition("climb")
      .When(R::kClimbing)
      .WhenNot(R::kDanger)
      .WhenNot(R::kWin)
      .WhenNot(R::kLost)
      .WhenNot(R::kHanging)
      .Duration(0.12f);
  // Jumps, which may restart themselves.
  Calm(c.AddAnyStateTransition("DoubleJump").When(R::kDoubleJump)).AllowSelf().Duration(0.05f);
  // The blend is a tenth of the clip's 0.5, short enough for the opening crouch to be seen.
  Calm(c.AddAnyStateTransition("jumpUp").When(R::kJump)).AllowSelf().Duration(0.05f);
  // Ground and air.
  c.AddTransition("idle", "run").WhenNot(R::kIdle).Duration(0.15f);
  c.AddTransition("run", "idle").When(R::kIdle).Duration(0.15f);
  // Both airborne moves reach "fall" by exit time alone; no parameter reports a landing, so the
  // sequence runs on clip length.
  c.AddTransition("jumpUp", "fall").ExitTime(1).Duration(0.1f);
  // The takes end with the arms lower than Fall's first key, so this blend has to cover the
  // difference.
  c.AddTransition("DoubleJump", "fall").ExitTime(1).Duration(0.1f);
  // The idle flag picks between this and the next transition, so exactly one of them matches once
  // the exit time is reached.
  c.AddTransition("fall", "idle").ExitTime(1).When(R::kIdle).Duration(0.15f);
  c.AddTransition("fall", "run").ExitTime(1).WhenNot(R::kIdle).Duration(0.15f);
  // Leaving the holding states.
  c.AddTransition("hang", "fall").WhenNot(R::kHanging).Duration(0.1f);
  // Pairs each held state with the flag that keeps it. "hang" is left out because letting go of a
  // rope leads to "fall", not straight to the ground states.
  const std::pair<const char*, const char*> held[] = {
      {"climb", R::kClimbing}, {"win", R::kWin}, {"lost", R::kLost}, {"knockedOut", R::kDanger}};
  for (const auto& [state, flag] : held) {
    // There is no exit time, so clearing the flag releases the pose in mid-clip. If win is cleared
    // while idle is false, this one fails and the next takes the runner to "run".
    c.AddTransition(state, "idle").WhenNot(flag).When(R::kIdle).Duration(0.15f);
    c.AddTransition(state, "run").WhenNot(flag).WhenNot(R::kIdle).Duration(0.15f);
  }
}

// Parameters and states are added before the transitions that name them, and Compile runs last,
// once everything is in place. The result is returned as pointer to const because all runners
// share it.
std::shared_ptr<const AnimatorController> BuildRunnerController() {
  auto c = std::make_shared<AnimatorController>("Runner");
  using R = RunnerParams;
  c->AddBool(R::kIdle);
  c->AddTrigger(R::kJump);
  c->AddTrigger(R::kDoubleJump);
  // Starts at 1, the first take, so a double jump works even if the index was never set.
  c->AddInt(R::kDoubleJumpIndex, 1);
  c->AddBool(R::kDanger);
  c->AddBool(R::kHanging);
  c->AddBool(R::kClimbing);
  c->AddBool(R::kWin);
  c->AddBool(R::kLost);
  AddStates(*c);
  AddTransitions(*c);
  c->SetDefaultState("idle");
  c->Compile();
  return c;
}

// The position is relative to the parent, and the name becomes one segment of the part's path.
GameObject* Joint(const char* name, GameObject& parent, const Vec3& at) {
  GameObject& j = GameObject::Create(name, &parent);
  j.transform().SetLocalPosition(at);
  return &j;
}

}  // namespace

// Parents are made before their children. Offsets add up along the chain: the left shoulder ends
// at x -0.3 and height 0.95 + 0.05 + 0.55 = 1.55 above the model root.
RunnerRig BuildRunnerRig(GameObject& modelRoot) {
  RunnerRig rig;
  rig.hips = Joint("Hips", modelRoot, Vec3(0, P::kHipsHeight, 0));
  rig.torso = Joint("Torso", *rig.hips, Vec3(0, P::kTorsoRise, 0));
  rig.head = Joint("Head", *rig.torso, Vec3(0, P::kHeadRise, 0));
  rig.armL = Joint("ArmL", *rig.torso, Vec3(-P::kShoulderWidth, P::kShoulderRise, 0));
  rig.armR = Joint("ArmR", *rig.torso, Vec3(P::kShoulderWidth, P::kShoulderRise, 0));
  // The legs hang from the hips rather than the torso, so leaning the torso leaves them in place
  // while a hips turn carries the whole body.
  rig.legL = Joint("LegL", *rig.hips, Vec3(-P::kHipWidth, 0, 0));
  rig.legR = Joint("LegR", *rig.hips, Vec3(P::kHipWidth, 0, 0));
  return rig;
}

std::shared_ptr<const AnimatorController> RunnerController() {
  // Built on the first call and kept until the program ends; the language guarantees a single
  // construction even if threads call at once.
  static const std::shared_ptr<const AnimatorController> shared = BuildRunnerController();
  return shared;
}

}  // namespace eng
