#pragma once
// The runner's animator as the race drives it: parameters by name and the current state of
// layer 0 (an eng::Animator). Calls on a missing animator do nothing (and read false).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace race {

/// The first animator on `obj` or below it (switched off ones included), or null.
eng::Component* FindAnimator(const eng::GameObject& obj);
void AnimSetBool(eng::Component* animator, const char* name, bool value);
bool AnimGetBool(const eng::Component* animator, const char* name);
void AnimSetTrigger(eng::Component* animator, const char* name);
void AnimResetTrigger(eng::Component* animator, const char* name);
void AnimSetInteger(eng::Component* animator, const char* name, int value);
bool AnimIsInState(const eng::Component* animator, const char* state);

}  // namespace race
