#include "race/RunnerAnim.h"

#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define PD_RACE_ANIMATOR 1
#endif

namespace race {

#ifdef PD_RACE_ANIMATOR
namespace {
eng::Animator* As(eng::Component* c) { return dynamic_cast<eng::Animator*>(c); }
const eng::Animator* As(const eng::Component* c) { return dynamic_cast<const eng::Animator*>(c); }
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
#else
// Until the animation module is part of the build, runners carry no animator.
eng::Component* FindAnimator(const eng::GameObject&) { return nullptr; }
void AnimSetBool(eng::Component*, const char*, bool) {}
bool AnimGetBool(const eng::Component*, const char*) { return false; }
void AnimSetTrigger(eng::Component*, const char*) {}
void AnimResetTrigger(eng::Component*, const char*) {}
void AnimSetInteger(eng::Component*, const char*, int) {}
bool AnimIsInState(const eng::Component*, const char*) { return false; }
#endif

}  // namespace race
