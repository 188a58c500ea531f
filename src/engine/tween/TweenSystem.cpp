/*
 * Keeps tweens in reusable slots and moves them forward once per update. Update picks the live
 * tweens and gives each its time step; Advance uses up the delay, counts plays and hands the
 * fraction to ApplyFraction, which eases it and writes through WriteValue. The last play goes
 * through Finish, as does a kill that completes. User callbacks can run at many of these points
 * and may kill or create tweens, so the id is compared again after them before work goes on. While
 * busy_ is above zero, freed slots are only queued, and RecycleFreed resets them later.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Ids are unique for the whole process, so a handle kept across engines never hits a newer tween.
std::uint32_t g_nextId = 1;

// Id 0 marks an empty slot or handle, so the counter skips it when it wraps: after 4294967295
// comes 1.
std::uint32_t NextId() {
  std::uint32_t id = g_nextId++;
  if (g_nextId == 0) g_nextId = 1;
  return id;
}

// Float sums of frame lengths land a hair short of round durations; this keeps a 1 s tween at
// 60 frames from needing a 61st.
constexpr float kTimeSlack = 1e-5f;

// Brings an angle into [-180, 180): 270 gives -90, and 180 gives -180. fmod keeps the sign of its
// input, so negative remainders are shifted up by a full turn first.
float Wrap180(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// Offset of a punch at eased progress p, as a fraction of the punch: `lobes` half-swings of
// decaying size, the first towards the punch, the others alternating back past the start by
// `elasticity`, ending on exactly 0.
float PunchWave(float p, int lobes, float elasticity) {
  if (p <= 0.0f || p >= 1.0f) return 0.0f;
  constexpr float kPi = 3.14159265358979f;
  // With 4 lobes and elasticity 1, p = 0.3 scales to 1.2: lobe 1, 0.2 of the way through it, size
  // 3/4, negative sign, so about -0.44 of the punch.
  float scaled = p * static_cast<float>(lobes);
  int lobe = std::min(lobes - 1, static_cast<int>(scaled));
  float within = scaled - static_cast<float>(lobe);
  float size = static_cast<float>(lobes - lobe) / static_cast<float>(lobes);
  float sign = (lobe % 2 == 0) ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
  return sign * size * std::sin(kPi * within);
}

bool IsPunch(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::PunchScale || k == TweenSystem::Kind::PunchPosition;
}

bool IsValue(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::Value || k == TweenSystem::Kind::ValueInt;
}

bool IsRotation(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::Rotation || k == TweenSystem::Kind::LocalRotation;
}

Vec3 Masked(const Vec3& current, const Vec4& v, std::uint8_t axes) {
  Vec3 out = current;
  for (int i = 0; i < 3; ++i)
    if (axes & (1u << i)) out[i] = v[i];
  return out;
}

}  // namespace

// Counts nested callbacks; slots freed meanwhile are recycled only when the outermost one ends,
// so no callback's own storage is overwritten while it runs.
struct TweenSystemBusy {
  explicit TweenSystemBusy(int& depth) : depth_(depth) { ++depth_; }
  // Leaving the scope restores the depth, so early returns after a callback need no extra code.
  ~TweenSystemBusy() { --depth_; }
  int& depth_;
};

TweenSystem::TweenSystem() {
  slots_.reserve(64);
  free_.reserve(64);
  freedDuringUpdate_.reserve(64);
}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Find() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Current().GetSystem<TweenSystem>();
}

TweenSystem& TweenSystem::Get() {
  if (auto* s = Find()) return *s;
  return Engine::Current().AddSystem<TweenSystem>();
}

TweenHandle TweenSystem::Create(Kind kind, float duration) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    // Each record has its own allocation, so references to it stay valid when a callback creates
    // tweens and the vector grows.
    slots_.push_back(std::make_unique<Data>());
  }
  // A reused slot was already reset to defaults, so only what differs is set here.
  Data& t = *slots_[slot];
  t.id = NextId();
  t.kind = kind;
  t.duration = std::max(0.0f, duration);
  // Update skips tweens that carry the current frame number, so the first step comes a frame
  // later.
  t.createdFrame = Time::frameCount();
  if (IsPunch(kind)) t.ease = Ease::Linear;
  if (IsValue(kind)) t.ease = Tween::kDefaultValueEase;
  ++active_;
  return TweenHandle(slot, t.id);
}

TweenSystem::Data* TweenSystem::Lookup(const TweenHandle& h) {
  if (h.id_ == 0 || h.slot_ >= slots_.size()) return nullptr;
  Data& t = *slots_[h.slot_];
  // A slot may have been given to a newer tween; the id tells an old handle from the current one.
  return t.id == h.id_ ? &t : nullptr;
}

void TweenSystem::Free(std::uint32_t slot) {
  Data& t = *slots_[slot];
  if (t.id == 0) return;
  // Clearing the id first makes the tween vanish for handles and loops at once, even if its
  // storage must wait.
  t.id = 0;
  --active_;
  // Resetting the record would destroy its callbacks, and one of them may be running now.
  if (busy_ > 0) {
    freedDuringUpdate_.push_back(slot);
    return;
  }
  t = Data{};
  free_.push_back(slot);
}

void TweenSystem::RecycleFreed() {
  if (busy_ > 0) return;
  for (std::uint32_t slot : freedDuringUpdate_) {
    *slots_[slot] = Data{};
    free_.push_back(slot);
  }
  freedDuringUpdate_.clear();
}

// A tween that has a target but no life record counts as dead.
bool TweenSystem::Alive(const Data& t) const { return !t.hasTarget || (t.life && t.life->alive); }

bool TweenSystem::Matches(const Data& t, const Object& target) const {
  return t.id != 0 && t.hasTarget && (t.target == &target || t.targetOwner == &target);
}

Vec4 TweenSystem::ReadValue(const Data& t) const {
  switch (t.kind) {
    case Kind::Position:
      return Vec4(t.transform->position(), 0);
    case Kind::LocalPosition:
    case Kind::PunchPosition:
      return Vec4(t.transform->localPosition(), 0);
    case Kind::LocalScale:
    case Kind::PunchScale:
      return Vec4(t.transform->localScale(), 0);
    case Kind::Rotation:
      return Vec4(t.transform->eulerAngles(), 0);
    case Kind::LocalRotation:
      return Vec4(t.transform->localEulerAngles(), 0);
    case Kind::Alpha:
      return Vec4(t.alpha->GetAlpha(), 0, 0, 0);
    case Kind::Custom:
      return t.getter ? t.getter() : t.start;
    case Kind::Value:
    case Kind::ValueInt:
      return t.start;
  }
  return t.start;
}

void TweenSystem::WriteValue(Data& t, const Vec4& v) {
  switch (t.kind) {
    case Kind::Position:
      t.transform->SetPosition(Masked(t.transform->position(), v, t.axes));
      break;
    case Kind::LocalPosition:
    case Kind::PunchPosition:
      t.transform->SetLocalPosition(Masked(t.transform->localPosition(), v, t.axes));
      break;
    case Kind::LocalScale:
    case Kind::PunchScale:
      t.transform->SetLocalScale(Masked(t.transform->localScale(), v, t.axes));
      break;
    case Kind::Rotation:
      // Rotations are written whole, without the mask; their creators set all three axes.
      t.transform->SetEulerAngles(Vec3(v));
      break;
    case Kind::LocalRotation:
      t.transform->SetLocalEulerAngles(Vec3(v));
      break;
    case Kind::Alpha:
      t.alpha->SetAlpha(v.x);
      break;
    case Kind::Value:
      if (t.onFloat) t.onFloat(v.x);
      break;
    case Kind::ValueInt:
      // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      if (t.onInt) t.onInt(static_cast<int>(std::lround(v.x)));
      break;
    case Kind::Custom:
      if (t.setter) t.setter(v);
      break;
  }
}

void TweenSystem::ResolveEnds(Data& t) {
  t.endsKnown = true;
  if (IsValue(t.kind)) return;
  Vec4 current = ReadValue(t);
  t.start = current;
  // Starting from a copy gives components outside the mask equal ends, so they do not move.
  t.end = current;
  if (IsPunch(t.kind)) return;
  for (int i = 0; i < 4; ++i) {
    if (!(t.axes & (1u << i))) continue;
    t.end[i] = t.relative ? current[i] + t.given[i] : t.given[i];
    // Takes the short way: from 350 to 10 the difference -340 wraps to 20, so the end is 370.
    // Relative turns skip this, which lets an offset of 720 make two full turns.
    if (IsRotation(t.kind) && !t.relative) t.end[i] = current[i] + Wrap180(t.given[i] - current[i]);
  }
}

void TweenSystem::ApplyFrom(const TweenHandle& h) {
  Data* t = Lookup(h);
  // Works once and only before the start; a second call would take the jumped-to value as the
  // destination.
  if (!t || t->started || t->fromMode) return;
  t->fromMode = true;
  if (IsPunch(t->kind)) return;
  if (IsValue(t->kind)) {
    std::swap(t->start, t->end);
    return;
  }
  Vec4 current = ReadValue(*t);
  Vec4 from = current;
  for (int i = 0; i < 4; ++i)
    if (t->axes & (1u << i)) from[i] = t->relative ? current[i] + t->given[i] : t->given[i];
  t->start = from;
  t->end = current;
  if (IsRotation(t->kind))
    for (int i = 0; i < 3; ++i) t->end[i] = from[i] + Wrap180(current[i] - from[i]);
  // Stops Advance from resolving the ends again and losing the swapped direction.
  t->endsKnown = true;
  // The write may call a custom setter, which could kill this very tween.
  TweenSystemBusy busy(busy_);
  WriteValue(*t, from);
}

void TweenSystem::ApplyFraction(Data& t, float fraction, bool backwards) {
  // Mirrors the progress before easing, so a backward play retraces the forward curve: a quarter
  // into it, the curve is read at 0.75.
  float progress = backwards ? 1.0f - fraction : fraction;
  float e = EaseValue(t.ease, progress);
  Vec4 v;
  if (IsPunch(t.kind)) {
    // Vibrato counts half-swings per second: 10 over 0.5 s gives 5 lobes. At least one is kept,
    // since PunchWave divides by the count.
    int lobes = std::max(1, static_cast<int>(std::lround(t.vibrato * t.duration)));
    v = t.start + t.given * PunchWave(e, lobes, t.elasticity);
  } else {
    // Written so that e == 1 gives exactly `end` and e == 0 exactly `start`.
    v = t.start * (1.0f - e) + t.end * e;
  }
  WriteValue(t, v);
}

// Returns false if a callback killed the tween on the way, in which case OnComplete is not called.
bool TweenSystem::Finish(std::uint32_t slot, std::uint32_t id, bool backwards) {
  Data& t = *slots_[slot];
  TweenSystemBusy busy(busy_);
  ApplyFraction(t, 1.0f, backwards);
  if (t.id != id) return false;
  if (t.onUpdate) {
    t.onUpdate();
    if (t.id != id) return false;
  }
  if (t.onStepComplete) {
    t.onStepComplete();
    if (t.id != id) return false;
  }
  // The callback is moved out and the tween freed before it runs, so inside OnComplete the tween
  // is already inactive and killing it again does nothing.
  std::function<void()> done = std::move(t.onComplete);
  Free(slot);
  if (done) done();
  return true;
}

void TweenSystem::Advance(std::uint32_t slot, float step) {
  Data& t = *slots_[slot];
  const std::uint32_t id = t.id;
  if (!t.started) {
    t.waited += step;
    if (t.waited < t.delay - kTimeSlack) return;
    // Time beyond the delay goes into the first play: a delay of 0.2 with 0.25 waited leaves 0.05.
    // The slack can let the wait end slightly early, hence the floor at 0.
    step = std::max(0.0f, t.waited - t.delay);
    t.started = true;
    // Resolved only now, so changes made to the target during the delay count, and before OnStart,
    // so that callback sees a tween with both ends fixed.
    if (!t.endsKnown) ResolveEnds(t);
    if (t.onStart) {
      t.onStart();
      if (t.id != id) return;
    }
  }
  // Handled apart because the loop below would not end for endless loops and the fraction would
  // divide by zero. It finishes at once whatever the loop count; an even yoyo count ends back at
  // the start.
  if (t.duration <= 0.0f) {
    Finish(slot, id, t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0);
    return;
  }
  t.elapsed += step;
  // One long step can finish several plays: with endless loops, duration 0.1 and a step of 0.25,
  // two plays complete and about 0.05 is left over.
  while (t.elapsed >= t.duration - kTimeSlack) {
    // `played` counts finished plays, so with 3 loops the last one ends while it is 2. Odd values
    // mark the backward plays of a yoyo.
    if (t.loops >= 0 && t.played + 1 >= t.loops) {
      Finish(slot, id, t.loopType == LoopType::Yoyo && t.played % 2 == 1);
      return;
    }
    t.elapsed = std::max(0.0f, t.elapsed - t.duration);
    ++t.played;
    if (t.onStepComplete) {
      t.onStepComplete();
      if (t.id != id) return;
    }
  }
  ApplyFraction(t, t.elapsed / t.duration, t.loopType == LoopType::Yoyo && t.played % 2 == 1);
  if (t.id != id) return;
  if (t.onUpdate) t.onUpdate();
}

void TweenSystem::Update(float dt) {
  const std::uint64_t frame = Time::frameCount();
  const float real = Time::unscaledDeltaTime();
  {
    TweenSystemBusy busy(busy_);
    // Tweens started during the loop land beyond `count` or carry this frame's number: they
    // begin next frame, so none eats time from before it existed.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Data& t = *slots_[i];
      if (t.id == 0 || t.createdFrame == frame) continue;
      if (!Alive(t)) {
        // A dead target ends the tween without a write or a callback.
        Free(static_cast<std::uint32_t>(i));
        continue;
      }
      Advance(static_cast<std::uint32_t>(i), t.unscaled ? real : dt);
    }
  }
  // Stands outside the block above because it does nothing until that guard has lowered busy_.
  RecycleFreed();
}

void TweenSystem::Kill(const TweenHandle& h, bool complete) {
  Data* t = Lookup(h);
  if (!t) return;
  if (!complete || !Alive(*t)) {
    Free(h.slot_);
    RecycleFreed();
    return;
  }
  // A tween killed during its delay has no ends yet, and completing it needs a final value.
  if (!t->endsKnown) ResolveEnds(*t);
  // The last play has index loops - 1, so a yoyo of 2 finishes on its start value. An endless one
  // finishes on its end value.
  bool backwards = t->loopType == LoopType::Yoyo && t->loops > 0 && (t->loops - 1) % 2 == 1;
  Finish(h.slot_, t->id, backwards);
  RecycleFreed();
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
  int killed = 0;
  // The size is read again on each pass, as completing a tween can run callbacks that add slots;
  // matching tweens found there are killed and counted too.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Data& t = *slots_[i];
    if (!Matches(t, target)) continue;
    Kill(TweenHandle(static_cast<std::uint32_t>(i), t.id), complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Data& t = *slots_[i];
    if (t.id == 0) continue;
    Kill(TweenHandle(static_cast<std::uint32_t>(i), t.id), complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::CountOf(const Object& target) const {
  int n = 0;
  for (auto& t : slots_)
    if (Matches(*t, target) && Alive(*t)) ++n;
  return n;
}

void TweenSystem::SceneUnloading(Scene& /*scene*/) {
  // Untied tweens cannot notice that scene objects disappear, so they are dropped without
  // callbacks whichever scene unloads. Tied ones are left to their life check.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->id != 0 && !slots_[i]->hasTarget) Free(static_cast<std::uint32_t>(i));
  RecycleFreed();
}

}  // namespace eng
