#include "engine/anim/AnimatorSystem.h"

#include "engine/core/EngineContext.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {

constexpr std::size_t kUnregistered = static_cast<std::size_t>(-1);

// Switching a part on or off during a pose can enable or disable other animators, so a removal
// leaves a hole while the list is being walked and the list is compacted afterwards.
struct Registry {
  std::vector<Animator*> animators;
  int walking = 0;
  bool holes = false;
};

Registry& TheRegistry() { return EngineContext::Current().Get<Registry>(); }

}  // namespace

void AnimatorSystem::Compact() {
  Registry& r = TheRegistry();
  std::size_t out = 0;
  for (Animator* each : r.animators) {
    if (!each) continue;
    each->registryIndex_ = out;
    r.animators[out++] = each;
  }
  r.animators.resize(out);
  r.holes = false;
}

void AnimatorSystem::Register(Animator& a) {
  Registry& r = TheRegistry();
  if (a.registryIndex_ != kUnregistered) return;
  a.registryIndex_ = r.animators.size();
  r.animators.push_back(&a);
}

void AnimatorSystem::Unregister(Animator& a) {
  Registry& r = TheRegistry();
  if (a.registryIndex_ == kUnregistered) return;
  r.animators[a.registryIndex_] = nullptr;
  a.registryIndex_ = kUnregistered;
  r.holes = true;
  if (r.walking == 0) Compact();
}

std::size_t AnimatorSystem::EnabledCount() {
  const Registry& r = TheRegistry();
  return static_cast<std::size_t>(
      std::count_if(r.animators.begin(), r.animators.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Update(float dt) {
  Registry& r = TheRegistry();
  ++r.walking;
  // Animators enabled during the walk begin next frame.
  const std::size_t count = r.animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = r.animators[i];
    if (a && a->isActiveAndEnabled()) a->Advance(dt);
  }
  --r.walking;
  if (r.walking == 0 && r.holes) Compact();
}

AnimatorSystem* AnimatorSystem::Find() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Current().GetSystem<AnimatorSystem>();
}

AnimatorSystem& AnimatorSystem::Get() {
  if (auto* s = Find()) return *s;
  return Engine::Current().AddSystem<AnimatorSystem>();
}

}  // namespace eng
