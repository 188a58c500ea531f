/*
 * Forwards a component's routines and delayed calls to the current engine's scheduler and reports
 * changes of its enabled flag to the owning object; the scheduling calls need a current engine,
 * and transform() needs an owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// Only the flag is copied: the owner, the lifecycle flags and the registry index keep their
// defaults, so a clone is unattached and goes through creation and start on its own.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  // With no current engine there is no registry to leave, and Current() would dereference null.
  if (Engine::Exists()) Engine::Current().UnregisterBehaviour(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && Alive();
}

RoutineId Component::StartRoutine(const char* name, Routine routine) {
  return Engine::Current().scheduler().Start(*this, name, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { Engine::Current().scheduler().Stop(id); }
void Component::StopRoutine(const char* name) {
  Engine::Current().scheduler().StopNamed(*this, name);
}
void Component::StopAllRoutines() { Engine::Current().scheduler().StopAll(*this); }

void Component::ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float rate) {
  Engine::Current().scheduler().ScheduleInvoke(*this, key, std::move(call), delay, rate);
}
void Component::CancelInvokeKey(const InvokeKey& key) {
  Engine::Current().scheduler().CancelInvoke(*this, &key);
}
bool Component::IsInvokingKey(const InvokeKey& key) const {
  return Engine::Current().scheduler().IsInvoking(*this, &key);
}
void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(*this, nullptr); }
bool Component::IsInvoking() const {
  return Engine::Current().scheduler().IsInvoking(*this, nullptr);
}

}  // namespace eng
