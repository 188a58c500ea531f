/*
 * Lets callers hold the animator as a plain eng::Component: each helper casts it back through As
 * and forwards the call by parameter or state name. When the cast gives null, setters do nothing
 * and queries return false, so callers need no check of their own.
 */
#include "race/RunnerAnim.h"

#include "engine/anim/Animator.h"

namespace race {

namespace {
// Tests the pointer before the member call, so a runner without an animator can pass null straight
// through.
eng::Animator* As(eng::Component* c) { return c ? c->As<eng::Animator>() : nullptr; }
const eng::Animator* As(const eng::Component* c) { return c ? c->As<eng::Animator>() : nullptr; }
}  // namespace

eng::Component* FindAnimator(const eng::GameObject& obj) {
  return obj.GetComponentInChildren<eng::Animator>(true);
}
void AnimSetBool(eng::Component* a, const char* name, bool value) {
  if (auto* an = As(a)) an->SetBool(name, value);
}
bool AnimGetBool(const eng::Component* a, const char* name) {
  const auto* an = As(a);
  return an && an->GetBool(name);
}
void AnimSetTrigger(eng::Component* a, const char* name) {
  if (auto* an = As(a)) an->SetTrigger(name);
}
void AnimResetTrigger(eng::Component* a, const char* name) {
  if (auto* an = As(a)) an->ResetTrigger(name);
}
void AnimSetInteger(eng::Component* a, const char* name, int value) {
  if (auto* an = As(a)) an->SetInteger(name, value);
}
bool AnimIsInState(const eng::Component* a, const char* state) {
  const auto* an = As(a);
  return an && an->IsInState(state);
}

}  // namespace race
