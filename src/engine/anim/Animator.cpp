/*
 * Plays the clips of a state machine on a GameObject and the parts below it. The setters store
 * parameter values as floats and mark the transitions as due. Advance moves the time on, takes at
 * most one transition and then writes the pose. EnterState picks the new state's clip and notes
 * which channels it drives; ApplyPose blends those towards the clip and sends the others back to
 * the rest pose that Bind recorded. values_, bindings_ and firstExitTimes_ follow the order of the
 * controller's lists, so SetController discards all three.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

const std::string kNoState;

const char* TypeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool:
      return "bool";
    case AnimParamType::Int:
      return "int";
    case AnimParamType::Float:
      return "float";
    case AnimParamType::Trigger:
      return "trigger";
  }
  return "?";
}

// The first live component on `obj` that implements AlphaTarget.
Component* AlphaComponentOn(GameObject& obj, AlphaTarget** out) {
  for (auto& c : obj.components()) {
    if (!c->Alive()) continue;
    if (auto* a = dynamic_cast<AlphaTarget*>(c.get())) {
      *out = a;
      return c.get();
    }
  }
  return nullptr;
}

// Whether only a picture shows where `obj` and what hangs below it stand: nothing there but
// meshes (no collider, no widget, no script that might read a position).
bool OnlyDrawnBelow(const GameObject& obj) {
  for (auto& c : obj.components())
    if (!c->As<Transform>() && !c->OnlyShows()) return false;
  for (auto& child : obj.children())
    if (!OnlyDrawnBelow(*child)) return false;
  return true;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// State, clip and bindings are not copied: the bindings point at the source's parts, and the copy
// has to find its own.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      controller_(other.controller_),
      values_(other.values_),
      firstExitTimes_(other.firstExitTimes_),
      speed_(other.speed_) {}

Animator::~Animator() { AnimatorSystem::Unregister(*this); }

void Animator::OnEnable() {
  AnimatorSystem::Get();
  AnimatorSystem::Register(*this);
  // Enabling restarts the default state but keeps the parameter values, as only SetController puts
  // those back to their defaults.
  ResetToDefault();
}

void Animator::OnDisable() { AnimatorSystem::Unregister(*this); }

void Animator::OnDestroy() { AnimatorSystem::Unregister(*this); }

// Everything tied to the old controller goes: clip_ points into its data and would dangle. The
// parts are not put back first, so the next Bind takes the pose they then have as the new rest
// pose.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  firstExitTimes_.clear();
  transitionsDue_ = true;
  bindings_.clear();
  bound_ = false;
  state_ = -1;
  clip_ = nullptr;
  if (!controller_) return;
  controller_->Compile();
  for (const AnimParam& p : controller_->parameters()) values_.push_back(p.defaultValue);
  // For each state, the earliest exit time among the transitions that can leave it, so that
  // Advance can skip the search until then. A transition with no from state counts for each state.
  // Exit times 0.9 and 0.5 give 0.5; a state with none keeps infinity, which no time reaches.
  const int states = static_cast<int>(controller_->states().size());
  firstExitTimes_.assign(static_cast<std::size_t>(states), std::numeric_limits<float>::infinity());
  for (const AnimTransition& tr : controller_->transitions())
    for (int s = 0; s < states; ++s)
      if (tr.hasExitTime && (tr.from.empty() || tr.fromIndex == s))
        firstExitTimes_[static_cast<std::size_t>(s)] =
            std::min(firstExitTimes_[static_cast<std::size_t>(s)], tr.exitTime);
  ResetToDefault();
}

// --- parameters -----------------------------------------------------------------------------

int Animator::FindParam(std::string_view name, AnimParamType type, const char* action) const {
  if (!controller_) {
    Log::Warning("animator on '{}' has no controller; {} '{}' ignored", Name(), action, name);
    return -1;
  }
  int i = controller_->ParameterIndex(name);
  if (i < 0) {
    Log::Warning("animator on '{}': parameter '{}' does not exist", Name(), name);
    return -1;
  }
  AnimParamType actual = controller_->parameters()[static_cast<std::size_t>(i)].type;
  bool compatible =
      actual == type || (type == AnimParamType::Bool && actual == AnimParamType::Trigger &&
                         std::string_view(action) == "get");
  if (!compatible) {
    Log::Warning("animator on '{}': parameter '{}' is a {}, not a {}", Name(), name,
                 TypeName(actual), TypeName(type));
    return -1;
  }
  return i;
}

void Animator::Store(int param, float value) {
  float& slot = values_[static_cast<std::size_t>(param)];
  // Setting the same value again causes no new transition search, so callers may set parameters
  // each frame at little cost.
  if (slot == value) return;
  slot = value;
  transitionsDue_ = true;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = FindParam(name, AnimParamType::Bool, "set");
  if (i >= 0) Store(i, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
  int i = FindParam(name, AnimParamType::Bool, "get");
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = FindParam(name, AnimParamType::Int, "set");
  // Values share one float array, so whole numbers are exact up to 16777216; 16777217 reads back
  // as 16777216.
  if (i >= 0) Store(i, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
  int i = FindParam(name, AnimParamType::Int, "get");
  return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<std::size_t>(i)])) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  int i = FindParam(name, AnimParamType::Float, "set");
  if (i >= 0) Store(i, value);
}

float Animator::GetFloat(std::string_view name) const {
  int i = FindParam(name, AnimParamType::Float, "get");
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  int i = FindParam(name, AnimParamType::Trigger, "set");
  if (i >= 0) Store(i, 1.0f);
}

void Animator::ResetTrigger(std::string_view name) {
  int i = FindParam(name, AnimParamType::Trigger, "reset");
  if (i >= 0) Store(i, 0.0f);
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->ParameterIndex(name) >= 0;
}

// --- state ----------------------------------------------------------------------------------

const std::string& Animator::GetCurrentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states()[static_cast<std::size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view name) const { return GetCurrentStateName() == name; }

// Counts whole passes of a looping clip, as stateTime_ is not wrapped: 3 s into a 2 s loop gives
// 1.5. Starting another pass therefore does not undo an exit time already reached.
float Animator::normalizedTime() const {
  if (!clip_) return 0;
  return stateTime_ / clip_->duration;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return;
  int s = controller_->StateIndex(state);
  if (s < 0) {
    Log::Warning("animator on '{}': state '{}' does not exist", Name(), state);
    return;
  }
  EnterState(s, 0);
  // Set after EnterState, which zeroes the time. Time 0.5 of a 2 s clip starts at 1 s; negative
  // values start at 0.
  stateTime_ = std::max(0.0f, normalizedTime) * clip_->duration;
}

void Animator::ResetToDefault() {
  // Until an Advance has run, a transition is taken without a blend, so a reset object does not
  // fade out of a default state that was never shown.
  freshStart_ = true;
  if (!controller_ || controller_->states().empty()) return;
  EnterState(controller_->defaultState(), 0);
}

void Animator::EnterState(int state, float blendSeconds) {
  // Taken from what the parts hold now, so a blend cut short carries on from its half-way pose
  // without a jump.
  if (blendSeconds > 0 && bound_) CaptureBlendSource();
  const AnimState& s = controller_->states()[static_cast<std::size_t>(state)];
  state_ = state;
  variant_ = 0;
  if (!s.variants.empty()) {
    // Variants count from 1, and 0 means the state has none. With three variants a parameter of 0
    // gives 1 and 7 gives 3. The choice is made on entry, so a later change waits for the next
    // entry.
    int value =
        s.variantParamIndex >= 0
            ? static_cast<int>(std::lround(values_[static_cast<std::size_t>(s.variantParamIndex)]))
            : 1;
    variant_ = std::clamp(value, 1, static_cast<int>(s.variants.size()));
  }
  clip_ = &s.ClipFor(variant_);
  stateTime_ = 0;
  blendElapsed_ = 0;
  blendDuration_ = blendSeconds;
  transitionsDue_ = true;
  restPending_ = true;
  driven_.assign(controller_->channels().size(), 0);
  for (const AnimTrack& t : clip_->tracks)
    if (t.channel >= 0) driven_[static_cast<std::size_t>(t.channel)] = 1;
}

bool Animator::ConditionsHold(const AnimTransition& tr) const {
  for (const AnimCondition& c : tr.conditions) {
    // A parameter that was not resolved blocks the transition, while an empty condition list lets
    // it through.
    if (c.paramIndex < 0) return false;
    float v = values_[static_cast<std::size_t>(c.paramIndex)];
    bool ok = false;
    switch (c.op) {
      case AnimCondOp::IfTrue:
        ok = v != 0.0f;
        break;
      case AnimCondOp::IfFalse:
        ok = v == 0.0f;
        break;
      case AnimCondOp::Equals:
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case AnimCondOp::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
      case AnimCondOp::Greater:
        ok = v > c.threshold;
        break;
      case AnimCondOp::Less:
        ok = v < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears the triggers named by the transition taken, so one trigger does not fire twice; a trigger
// no transition used stays set.
void Animator::ConsumeTriggers(const AnimTransition& tr) {
  const auto& params = controller_->parameters();
  for (const AnimCondition& c : tr.conditions)
    if (c.paramIndex >= 0 &&
        params[static_cast<std::size_t>(c.paramIndex)].type == AnimParamType::Trigger)
      values_[static_cast<std::size_t>(c.paramIndex)] = 0.0f;
}

bool Animator::TryTransitions() {
  const auto& transitions = controller_->transitions();
  const float nt = normalizedTime();
  // Transitions from any state come first, then those of the current state; within a pass the
  // controller's order decides and the first match ends the search.
  for (int pass = 0; pass < 2; ++pass) {
    const bool anyState = pass == 0;
    for (const AnimTransition& tr : transitions) {
      if (tr.toIndex < 0) continue;
      if (anyState != tr.from.empty()) continue;
      if (!anyState && tr.fromIndex != state_) continue;
      if (anyState && tr.toIndex == state_ && !tr.canTransitionToSelf) continue;
      if (tr.hasExitTime && nt < tr.exitTime) continue;
      if (!ConditionsHold(tr)) continue;
      ConsumeTriggers(tr);
      EnterState(tr.toIndex, freshStart_ ? 0.0f : tr.duration);
      return true;
    }
  }
  return false;
}

// --- pose -----------------------------------------------------------------------------------

void Animator::Bind() {
  // Runs on the first Advance after a controller is set, and the pose the parts have then becomes
  // the rest pose. A part not found keeps a null transform, which the writers skip, so bindings_
  // still matches the channel numbers.
  bound_ = true;
  const auto& channels = controller_->channels();
  bindings_.assign(channels.size(), Binding{});
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const auto& ch = channels[i];
    Transform* tr = ch.path.empty() ? &transform() : transform().Find(ch.path);
    if (!tr) {
      Log::Warning("animator on '{}': part '{}' not found", Name(), ch.path);
      continue;
    }
    Binding& b = bindings_[i];
    b.transform = tr;
    b.object = &tr->gameObject();
    b.restPosition = b.fromPosition = tr->localPosition();
    b.restRotation = b.fromRotation = tr->localRotation();
    b.restScale = b.fromScale = tr->localScale();
    b.restActive = tr->gameObject().activeSelf();
    // Judged once, at binding: a collider or script added below later does not change it. Alpha
    // and Active channels are written in headless runs too.
    b.drawnOnly = (ch.property == AnimProperty::Position || ch.property == AnimProperty::Rotation ||
                   ch.property == AnimProperty::Scale) &&
                  OnlyDrawnBelow(tr->gameObject());
    if (ch.property == AnimProperty::Alpha) {
      b.alphaComponent = AlphaComponentOn(tr->gameObject(), &b.alpha);
      if (!b.alpha)
        Log::Warning("animator on '{}': part '{}' has nothing with an alpha", Name(), ch.path);
      else
        b.restAlpha = b.fromAlpha = b.alpha->GetAlpha();
    }
  }
}

void Animator::CaptureBlendSource() {
  for (Binding& b : bindings_) {
    if (!b.transform) continue;
    b.fromPosition = b.transform->localPosition();
    b.fromRotation = b.transform->localRotation();
    b.fromScale = b.transform->localScale();
    if (b.alphaComponent && b.alpha) b.fromAlpha = b.alpha->GetAlpha();
  }
}

// Blends from the captured pose: from 2 to 6 at w 0.25 gives 2 * 0.75 + 6 * 0.25 = 3. At w 1 the
// target is written as it is, free of rounding.
void Animator::WriteChannel(std::size_t channel, const Vec3& target, float w) {
  Binding& b = bindings_[channel];
  if (!b.transform) return;
  Transform& tr = *b.transform;
  switch (controller_->channels()[channel].property) {
    case AnimProperty::Position:
      tr.SetLocalPosition(w >= 1 ? target : b.fromPosition * (1 - w) + target * w);
      break;
    case AnimProperty::Scale:
      tr.SetLocalScale(w >= 1 ? target : b.fromScale * (1 - w) + target * w);
      break;
    case AnimProperty::Rotation: {
      Quat q = EulerToQuat(target);
      tr.SetLocalRotation(w >= 1 ? q : glm::slerp(b.fromRotation, q, w));
      break;
    }
    case AnimProperty::Alpha:
      if (b.alphaComponent && b.alpha)
        b.alpha->SetAlpha(w >= 1 ? target.x : b.fromAlpha * (1 - w) + target.x * w);
      break;
    case AnimProperty::Active: {
      bool on = target.x >= 0.5f;
      if (b.object && b.object->activeSelf() != on) b.object->SetActive(on);
      break;
    }
  }
}

// Rest values in the form a track sample has, so WriteChannel takes both: rotation as Euler
// angles, alpha and active in x.
Vec3 Animator::RestValue(std::size_t channel) const {
  const Binding& b = bindings_[channel];
  switch (controller_->channels()[channel].property) {
    case AnimProperty::Position:
      return b.restPosition;
    case AnimProperty::Rotation:
      return QuatToEuler(b.restRotation);
    case AnimProperty::Scale:
      return b.restScale;
    case AnimProperty::Alpha:
      return Vec3(b.restAlpha, 0, 0);
    case AnimProperty::Active:
      return Vec3(b.restActive ? 1.0f : 0.0f, 0, 0);
  }
  return Vec3(0);
}

void Animator::ApplyPose() {
  if (!clip_) return;
  const float duration = clip_->duration;
  // At 5 s into a 2 s clip a loop shows 1 s, and a clip that does not loop holds its end.
  const float t = clip_->loop ? std::fmod(stateTime_, duration) : std::min(stateTime_, duration);
  const float w = blendDuration_ > 0 ? std::min(1.0f, blendElapsed_ / blendDuration_) : 1.0f;
  // Without a picture the parts only meshes hang on keep still (a headless race's runners).
  const bool drawn = Engine::Current().rendering();
  auto skipped = [&](std::size_t channel) { return !drawn && bindings_[channel].drawnOnly; };
  for (const AnimTrack& track : clip_->tracks) {
    if (track.channel < 0) continue;
    const auto channel = static_cast<std::size_t>(track.channel);
    if (!skipped(channel)) WriteChannel(channel, track.Sample(t), w);
  }
  // Parts this state leaves alone go back to their rest pose, once the blend has carried them.
  if (!restPending_) return;
  for (std::size_t i = 0; i < bindings_.size(); ++i)
    if (!driven_[i] && !skipped(i)) WriteChannel(i, RestValue(i), w);
  // After a last write at full weight the undriven parts are left alone until the next state, free
  // for other code to move.
  if (w >= 1) restPending_ = false;
}

void Animator::Advance(float dt) {
  if (!controller_ || controller_->states().empty()) return;
  if (state_ < 0 || !clip_) ResetToDefault();
  if (!bound_) Bind();
  const float step = dt * speed_;
  stateTime_ += step * controller_->states()[static_cast<std::size_t>(state_)].speed;
  if (blendDuration_ > 0) {
    blendElapsed_ += step;
    if (blendElapsed_ >= blendDuration_) {
      blendElapsed_ = blendDuration_ = 0;
    }
  }
  // The search is skipped while no parameter has changed and no exit time is reached. A taken
  // transition leaves the flag true, so the new state is searched on the next call and a chain
  // moves one state per call.
  if (transitionsDue_ || normalizedTime() >= firstExitTimes_[static_cast<std::size_t>(state_)])
    transitionsDue_ = TryTransitions();
  freshStart_ = false;
  ApplyPose();
}

}  // namespace eng
