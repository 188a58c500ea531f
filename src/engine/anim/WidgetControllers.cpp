/*
 * Builds small state machines for widgets, where each call returns a new controller fitted to its
 * arguments. None of them names a default state, so the state added first is the starting one and
 * the order of the AddState calls matters. Motion comes either from keys inside a clip, as in the
 * fades and pops, or from blending between two still poses, as in the toggle.
 */
#include "engine/anim/WidgetControllers.h"

namespace eng {

std::shared_ptr<const AnimatorController> FadeScreenController(float seconds) {
  auto c = std::make_shared<AnimatorController>("FadeScreen");
  c->AddTrigger("in");
  c->AddTrigger("out");
  // Each fade starts from its own first key and is entered with no blend, so triggering "out"
  // partway through "in" jumps to alpha 0 before rising.
  c->AddState("in", AnimClip(seconds, false).Alpha("", {{0.0f, 1.0f}, {seconds, 0.0f}}));
  c->AddState("out", AnimClip(seconds, false).Alpha("", {{0.0f, 0.0f}, {seconds, 1.0f}}));
  // Each trigger restarts its fade even when that fade is already showing.
  c->AddAnyStateTransition("in").When("in").AllowSelf().Duration(0);
  c->AddAnyStateTransition("out").When("out").AllowSelf().Duration(0);
  return c;
}

std::shared_ptr<const AnimatorController> ChestController() {
  auto c = std::make_shared<AnimatorController>("Chest");
  c->AddBool("OpenIt");
  c->AddTrigger("Close");
  AnimClip closed(0.3f, false);
  closed.Rotation("Lid", {{0.0f, Vec3(0)}});
  AnimClip open(0.6f, false);
  // The lid first dips 12 degrees the other way, swings past its target to -120, then settles at
  // -110. The scale keys squash and stretch the chest, widening it as it flattens to keep its bulk
  // roughly constant.
  open.Rotation("Lid", {{0.0f, Vec3(0)},
                        {0.15f, Vec3(12, 0, 0)},
                        {0.45f, Vec3(kChestLidOpenDegrees - 10, 0, 0)},
                        {0.6f, Vec3(kChestLidOpenDegrees, 0, 0)}})
      .Scale("", {{0.0f, Vec3(1)},
                  {0.15f, Vec3(1.1f, 0.85f, 1.1f)},
                  {0.35f, Vec3(0.95f, 1.12f, 0.95f)},
                  {0.6f, Vec3(1)}});
  c->AddState("Closed", closed);
  c->AddState("Open", open);
  c->AddTransition("Closed", "Open").When("OpenIt").Duration(0.05f);
  c->AddTransition("Open", "Closed").When("Close").Duration(0.25f);
  // Conditions on one transition must all hold, so closing by either "Close" or a cleared "OpenIt"
  // takes two transitions.
  c->AddTransition("Open", "Closed").WhenNot("OpenIt").Duration(0.25f);
  // A "Close" that finds the chest shut is used up, so it cannot snap the next opening shut.
  c->AddTransition("Closed", "Closed").When("Close").Duration(0.0f);
  return c;
}

std::shared_ptr<const AnimatorController> ToggleController(float knobTravel) {
  return ToggleController(knobTravel, "");
}

std::shared_ptr<const AnimatorController> ToggleController(float knobTravel,
                                                           const std::string& fillPath) {
  auto c = std::make_shared<AnimatorController>("Toggle");
  c->AddBool("isOn");
  // Each clip holds a single still pose; the slide is the 0.15 blend between the states. With a
  // travel of 40 the knob covers 80 units in that time.
  AnimClip off(0.15f, false);
  off.Position("Knob", {{0.0f, Vec3(-knobTravel, 0, 0)}});
  AnimClip on(0.15f, false);
  on.Position("Knob", {{0.0f, Vec3(knobTravel, 0, 0)}});
  // An empty path means there is no fill, so no scale track is added. Otherwise only X goes
  // between 0 and 1, so the fill grows sideways at full height.
  if (!fillPath.empty()) {
    off.Scale(fillPath, {{0.0f, Vec3(0, 1, 1)}});
    on.Scale(fillPath, {{0.0f, Vec3(1)}});
  }
  c->AddState("Off", off);
  c->AddState("On", on);
  c->AddTransition("Off", "On").When("isOn").Duration(0.15f);
  c->AddTransition("On", "Off").WhenNot("isOn").Duration(0.15f);
  return c;
}

std::shared_ptr<const AnimatorController> PunchInController(float seconds, float from) {
  auto c = std::make_shared<AnimatorController>("PunchIn");
  // The inner keys are fractions of the length, so the rhythm survives any duration: at 0.45 the
  // dip to 0.88 falls at about 0.16 and the rebound to 1.07 at about 0.29.
  c->AddState("Punch", AnimClip(seconds, false)
                           .Scale("", {{0.0f, Vec3(from)},
                                       {seconds * 0.35f, Vec3(0.88f)},
                                       {seconds * 0.65f, Vec3(1.07f)},
                                       {seconds, Vec3(1)}}));
  return c;
}

std::shared_ptr<const AnimatorController> PopInController(float seconds) {
  auto c = std::make_shared<AnimatorController>("PopIn");
  // With a length of 0.4 the scale peaks at 1.25 at 0.24, then settles to 1. There is no parameter
  // or transition, so the clip plays only from the state's start.
  c->AddState("Pop",
              AnimClip(seconds, false)
                  .Scale("", {{0.0f, Vec3(0)}, {seconds * 0.6f, Vec3(1.25f)}, {seconds, Vec3(1)}}));
  return c;
}

}  // namespace eng
