/*
 * Builds tweens and adjusts them through handles, while the TweenSystem owns and runs them. A
 * creator gets the system, adding it if needed, claims a record with Create and fills it in
 * through Lookup. Handle methods look the record up again on each call and do nothing once it is
 * gone. They write straight into the live record, so a change made during play counts from the
 * next update, and settings used only at the start are refused or have no effect later. Killing
 * and counting use Find, which does not add a system just to learn that there are no tweens.
 */
#include "engine/tween/Tween.h"

#include "engine/core/AlphaTarget.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

using Kind = TweenSystem::Kind;
using Data = TweenSystem::Data;

// Bit i stands for component i of the value. Components whose bit is clear are left as they are,
// so a MoveX and a MoveY can run on the same transform together.
constexpr std::uint8_t kX = 0b001, kY = 0b010, kZ = 0b100, kXYZ = 0b111;

// The target's address is kept for comparison only; whether it still exists is read from the life
// record, so a destroyed target is not touched.
void TieToTarget(Data& d, const Object& target) {
  d.hasTarget = true;
  d.target = &target;
  d.life = target.Life();
  // Remembering the owning GameObject lets a kill or count on that object find tweens tied to its
  // components. For a target that is not a component the owner stays null.
  auto* component = dynamic_cast<const Component*>(&target);
  d.targetOwner = component ? &component->gameObject() : nullptr;
}

// Stores only the request. The start value is read later, when the delay is over or when From is
// called, so a tween queued behind another starts from where that one left the transform.
TweenHandle TransformTween(Kind kind, Transform& t, const Vec3& given, std::uint8_t axes,
                           float duration) {
  TweenSystem& sys = TweenSystem::Get();
  TweenHandle h = sys.Create(kind, duration);
  // No null check is needed, as the handle was created on the line above and its id is fresh.
  Data& d = *sys.Lookup(h);
  d.transform = &t;
  d.given = Vec4(given, 0);
  d.axes = axes;
  TieToTarget(d, t);
  return h;
}

// Here the given vector is the size of the swing, not a destination. All three axes are driven, so
// an axis with a punch of 0 is held at its start value while the punch runs.
TweenHandle Punch(Kind kind, Transform& t, const Vec3& punch, float duration, int vibrato,
                  float elasticity) {
  TweenHandle h = TransformTween(kind, t, punch, kXYZ, duration);
  Data& d = *TweenSystem::Get().Lookup(h);
  d.vibrato = vibrato;
  d.elasticity = elasticity;
  return h;
}

// The tween has no target yet. Whatever the two functions capture must stay valid until the tween
// ends, or SetTarget must tie it to an object that dies no later than the captured data.
TweenHandle CustomTween(std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                        const Vec4& to, std::uint8_t axes, float duration) {
  TweenSystem& sys = TweenSystem::Get();
  TweenHandle h = sys.Create(Kind::Custom, duration);
  Data& d = *sys.Lookup(h);
  d.getter = std::move(get);
  d.setter = std::move(set);
  d.given = to;
  d.axes = axes;
  return h;
}

Data* DataOf(const TweenHandle& h) {
  TweenSystem* sys = TweenSystem::Find();
  return sys ? sys->Lookup(h) : nullptr;
}

}  // namespace

// --- handle ----------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
  Data* d = DataOf(*this);
  // A tween whose target has died keeps its record until the next update frees it, so the life
  // check makes it inactive right away.
  return d && (!d->hasTarget || (d->life && d->life->alive));
}

// IsActive comes first because it proves that the second lookup is not null.
bool TweenHandle::IsPlaying() const { return IsActive() && DataOf(*this)->started; }

TweenHandle& TweenHandle::SetDelay(float seconds) {
  Data* d = DataOf(*this);
  // Ignored after the start, when the delay has already been used up.
  if (d && !d->started) d->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  Data* d = DataOf(*this);
  if (d) d->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  Data* d = DataOf(*this);
  if (d) {
    // Any negative count means forever and 0 is raised to one play: -5 becomes -1, 0 becomes 1.
    d->loops = loops < 0 ? -1 : std::max(1, loops);
    d->loopType = type;
  }
  return *this;
}

// Acts at once with the settings made so far, so SetRelative has to come before it in a chain.
TweenHandle& TweenHandle::From() {
  if (TweenSystem* sys = TweenSystem::Find()) sys->ApplyFrom(*this);
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  Data* d = DataOf(*this);
  // Once both ends are fixed the flag could no longer change them. That is the case after the
  // start, after From, and from creation on for value tweens.
  if (d && !d->endsKnown) d->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object& target) {
  Data* d = DataOf(*this);
  // Replaces the earlier tie, as a tween watches one target. On a transform or alpha tween, the
  // new target must not outlive the object being written.
  if (d) TieToTarget(*d, target);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  Data* d = DataOf(*this);
  if (d) d->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  Data* d = DataOf(*this);
  if (d) d->onStart = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  Data* d = DataOf(*this);
  if (d) d->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  Data* d = DataOf(*this);
  if (d) d->onStepComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  Data* d = DataOf(*this);
  if (d) d->onComplete = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (TweenSystem* sys = TweenSystem::Find()) sys->Kill(*this, complete);
}

// --- creators --------------------------------------------------------------------------------

TweenHandle Tween::Move(Transform& t, const Vec3& to, float duration) {
  return TransformTween(Kind::Position, t, to, kXYZ, duration);
}
TweenHandle Tween::MoveX(Transform& t, float to, float duration) {
  // The zeros are only fillers; the mask keeps y and z at their current values.
  return TransformTween(Kind::Position, t, Vec3(to, 0, 0), kX, duration);
}
TweenHandle Tween::MoveY(Transform& t, float to, float duration) {
  return TransformTween(Kind::Position, t, Vec3(0, to, 0), kY, duration);
}
TweenHandle Tween::MoveZ(Transform& t, float to, float duration) {
  return TransformTween(Kind::Position, t, Vec3(0, 0, to), kZ, duration);
}
TweenHandle Tween::LocalMove(Transform& t, const Vec3& to, float duration) {
  return TransformTween(Kind::LocalPosition, t, to, kXYZ, duration);
}
TweenHandle Tween::LocalMoveX(Transform& t, float to, float duration) {
  return TransformTween(Kind::LocalPosition, t, Vec3(to, 0, 0), kX, duration);
}
TweenHandle Tween::LocalMoveY(Transform& t, float to, float duration) {
  return TransformTween(Kind::LocalPosition, t, Vec3(0, to, 0), kY, duration);
}
TweenHandle Tween::LocalMoveZ(Transform& t, float to, float duration) {
  return TransformTween(Kind::LocalPosition, t, Vec3(0, 0, to), kZ, duration);
}
TweenHandle Tween::Scale(Transform& t, const Vec3& to, float duration) {
  return TransformTween(Kind::LocalScale, t, to, kXYZ, duration);
}
TweenHandle Tween::Scale(Transform& t, float uniformTo, float duration) {
  return TransformTween(Kind::LocalScale, t, Vec3(uniformTo), kXYZ, duration);
}
TweenHandle Tween::Rotate(Transform& t, const Vec3& eulerTo, float duration) {
  return TransformTween(Kind::Rotation, t, eulerTo, kXYZ, duration);
}
TweenHandle Tween::LocalRotate(Transform& t, const Vec3& eulerTo, float duration) {
  return TransformTween(Kind::LocalRotation, t, eulerTo, kXYZ, duration);
}
TweenHandle Tween::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                              float elasticity) {
  return Punch(Kind::PunchScale, t, punch, duration, vibrato, elasticity);
}
TweenHandle Tween::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                                 float elasticity) {
  return Punch(Kind::PunchPosition, t, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::Fade(AlphaTarget& target, float to, float duration) {
  TweenSystem& sys = TweenSystem::Get();
  TweenHandle h = sys.Create(Kind::Alpha, duration);
  Data& d = *sys.Lookup(h);
  d.alpha = &target;
  d.given = Vec4(to, 0, 0, 0);
  d.axes = kX;
  // AlphaTarget is a separate interface, so this casts across to the Object side. If the
  // implementer is not an Object, the tween stays untied and the caller must keep it alive.
  if (auto* object = dynamic_cast<Object*>(&target)) TieToTarget(d, *object);
  return h;
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onStep) {
  TweenSystem& sys = TweenSystem::Get();
  TweenHandle h = sys.Create(Kind::Value, duration);
  Data& d = *sys.Lookup(h);
  d.start = Vec4(from, 0, 0, 0);
  d.end = Vec4(to, 0, 0, 0);
  // Both ends are set here, so the system has nothing to read at the start; From simply swaps
  // them.
  d.endsKnown = true;
  d.onFloat = std::move(onStep);
  return h;
}

TweenHandle Tween::ValueInt(int from, int to, float duration, std::function<void(int)> onStep) {
  TweenSystem& sys = TweenSystem::Get();
  TweenHandle h = sys.Create(Kind::ValueInt, duration);
  Data& d = *sys.Lookup(h);
  d.start = Vec4(static_cast<float>(from), 0, 0, 0);
  d.end = Vec4(static_cast<float>(to), 0, 0, 0);
  d.endsKnown = true;
  d.onInt = std::move(onStep);
  return h;
}

TweenHandle Tween::To(std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
  // The wrappers own the moved functions and carry the float in x; the other components are zero
  // and masked out.
  return CustomTween([get = std::move(get)] { return Vec4(get(), 0, 0, 0); },
                     [set = std::move(set)](const Vec4& v) { set(v.x); }, Vec4(to, 0, 0, 0), kX,
                     duration);
}

TweenHandle Tween::To(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                      const Vec2& to, float duration) {
  return CustomTween([get = std::move(get)] { return Vec4(get(), 0, 0); },
                     [set = std::move(set)](const Vec4& v) { set(Vec2(v)); }, Vec4(to, 0, 0),
                     kX | kY, duration);
}

TweenHandle Tween::To(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                      const Vec3& to, float duration) {
  return CustomTween([get = std::move(get)] { return Vec4(get(), 0); },
                     [set = std::move(set)](const Vec4& v) { set(Vec3(v)); }, Vec4(to, 0), kXYZ,
                     duration);
}

int Tween::Kill(const Object& target, bool complete) {
  TweenSystem* sys = TweenSystem::Find();
  // Without a system there are no tweens, so the count is 0.
  return sys ? sys->KillTarget(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  TweenSystem* sys = TweenSystem::Find();
  return sys ? sys->KillAll(complete) : 0;
}

int Tween::CountOf(const Object& target) {
  TweenSystem* sys = TweenSystem::Find();
  return sys ? sys->CountOf(target) : 0;
}

}  // namespace eng
