// Trigger and contact events: the touching pairs of a step are read from Bullet's manifolds,
// de-duplicated, compared with the previous step's, and the changes dispatched after the step to
// the components of both sides (the collider's object and, if different, its body's object).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/World.h"

namespace eng::physics_detail {

namespace {

// Contact points this far apart still count as touching, so resting bodies do not flicker.
constexpr float kContactSlop = 0.02f;
constexpr int kMaxPoints = static_cast<int>(Collision::kMaxContacts);

bool IsDynamic(const BodyRecord* b) { return b && !b->kinematic; }

bool LayersCollide(int a, int b) { return (GlobalSettings().collisionMask[a] >> b) & 1u; }

template <class X, class Y>
bool SameKey(const X& x, const Y& y) {
  return x.key == y.key && x.trigger == y.trigger;
}

template <class X, class Y>
bool KeyLess(const X& x, const Y& y) {
  return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
}

template <class Fn>
void ForEachActiveComponent(GameObject& obj, Fn fn) {
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    if (!obj.Alive() || !obj.activeInHierarchy()) return;
    Component* c = obj.components()[i].get();
    if (c->isActiveAndEnabled()) fn(*c);
  }
}

}  // namespace

void World::CollectPairs() {
  runs_.clear();
  samples_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
    const int points = man->getNumContacts();
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = man->getContactPoint(p);
      ColliderRecord* r0 = Resolve(o0, pt.m_index0);
      ColliderRecord* r1 = Resolve(o1, pt.m_index1);
      if (!r0 || !r1 || r0 == r1) continue;
      if (r0->body && r0->body == r1->body) continue;  // two parts of one body
      const bool trigger = r0->trigger || r1->trigger;
      if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      if (!LayersCollide(r0->layer, r1->layer)) continue;
      if (trigger ? (!r0->body && !r1->body) : (!IsDynamic(r0->body) && !IsDynamic(r1->body)))
        continue;
      const bool swap = r1->id < r0->id;
      ColliderRecord* a = swap ? r1 : r0;
      ColliderRecord* b = swap ? r0 : r1;
      std::uint64_t key = (static_cast<std::uint64_t>(a->id) << 32) | b->id;
      // Points of one manifold usually share a pair: extend the last run when it matches.
      if (runs_.empty() || runs_.back().key != key || runs_.back().trigger != trigger) {
        PairRun& run = runs_.emplace_back();
        run.key = key;
        run.a = a;
        run.b = b;
        run.trigger = trigger;
        run.firstPoint = static_cast<std::uint32_t>(samples_.size());
      }
      PairRun& run = runs_.back();
      if (run.pointCount >= kMaxPoints) continue;
      ++run.pointCount;
      // Bullet's normal points from body 1 towards body 0.
      samples_.push_back(ContactSample{pt.getPositionWorldOnB(),
                                       swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB,
                                       pt.getDistance()});
    }
  }
  std::sort(runs_.begin(), runs_.end(), KeyLess<PairRun, PairRun>);
  // One entry per pair over its runs (several manifolds, or compound parts).
  current_.clear();
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (!current_.empty() && SameKey(current_.back(), runs_[i])) {
      current_.back().endRun = static_cast<std::uint32_t>(i + 1);
      continue;
    }
    PairEntry& e = current_.emplace_back();
    e.key = runs_[i].key;
    e.a = runs_[i].a;
    e.b = runs_[i].b;
    e.trigger = runs_[i].trigger;
    e.firstRun = static_cast<std::uint32_t>(i);
    e.endRun = static_cast<std::uint32_t>(i + 1);
  }
}

void World::DiffPairs() {
  // Exits go out before enters, so a handler sees leaving one thing before touching the next.
  for (int pass = 0; pass < 2; ++pass) {
    const bool exits = pass == 0;
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
      if (j == previous_.size() || (i < current_.size() && KeyLess(current_[i], previous_[j]))) {
        const PairEntry& e = current_[i++];
        if (!exits) QueueEvent(e.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, e);
      } else if (i == current_.size() || KeyLess(previous_[j], current_[i])) {
        const PairEntry& e = previous_[j++];
        if (exits) QueueEvent(e.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, e);
      } else {
        ++i;
        ++j;
      }
    }
  }
  std::swap(current_, previous_);
}

void World::EndPairsOf(ColliderRecord& rec) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < previous_.size(); ++i) {
    PairEntry& e = previous_[i];
    if (e.a == &rec || e.b == &rec) {
      QueueEvent(e.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, e);
      continue;
    }
    if (out != i) previous_[out] = previous_[i];
    ++out;
  }
  previous_.resize(out);
}

void World::QueueEvent(EventKind kind, const PairEntry& pair) {
  events_.emplace_back();
  Event& e = events_.back();
  e.kind = kind;
  e.a = pair.a->collider;
  e.b = pair.b->collider;
  e.bodyA = pair.a->body ? pair.a->body->rigidbody : nullptr;
  e.bodyB = pair.b->body ? pair.b->body->rigidbody : nullptr;
  e.contactCount = 0;
  e.velA = e.velB = Vec3(0.0f);
  if (kind != EventKind::CollisionEnter) return;
  // A pair begins only in the step that found it, so its runs are this step's.
  for (std::uint32_t r = pair.firstRun; r < pair.endRun; ++r) {
    const PairRun& run = runs_[r];
    for (int p = 0; p < run.pointCount && e.contactCount < kMaxPoints; ++p) {
      const ContactSample& s = samples_[run.firstPoint + p];
      e.point[e.contactCount] = ToVec(s.pointOnB);
      e.normalTowardA[e.contactCount] = ToVec(s.normalTowardA);
      e.distance[e.contactCount] = s.distance;
      ++e.contactCount;
    }
  }
  if (pair.a->body) e.velA = ToVec(pair.a->body->velocityBeforeStep);
  if (pair.b->body) e.velB = ToVec(pair.b->body->velocityBeforeStep);
}

namespace {

// What `self` is told about touching `other`.
Collision MakeCollision(const Event& e, bool forA, Collider& self, Collider& other,
                        Rigidbody* otherBody) {
  Collision c;
  c.collider = &other;
  c.gameObject = &other.gameObject();
  c.transform = &other.transform();
  c.rigidbody = otherBody;
  c.relativeVelocity = forA ? e.velB - e.velA : e.velA - e.velB;
  c.contactCount = static_cast<std::size_t>(e.contactCount);
  for (int p = 0; p < e.contactCount; ++p) {
    ContactPoint& cp = c.contacts[p];
    cp.point = e.point[p];
    cp.normal = forA ? e.normalTowardA[p] : -e.normalTowardA[p];
    cp.separation = e.distance[p];
    cp.thisCollider = &self;
    cp.otherCollider = &other;
  }
  return c;
}

}  // namespace

void World::Deliver(const Event& e) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  if (!a || !b) return;  // a destroyed collider tells nobody and is told nothing
  const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
  // A pair that began, but whose side left the world in an earlier callback, is not announced.
  if (enter && (!a->record_ || !b->record_)) return;
  Rigidbody* bodyA = e.bodyA.Get();
  Rigidbody* bodyB = e.bodyB.Get();
  auto send = [&](Collider& self, Collider& other, Rigidbody* selfBody, Rigidbody* otherBody,
                  bool forA) {
    auto call = [&](Component& c) {
      switch (e.kind) {
        case EventKind::TriggerEnter:
          c.OnTriggerEnter(other);
          break;
        case EventKind::TriggerExit:
          c.OnTriggerExit(other);
          break;
        case EventKind::CollisionEnter:
          c.OnCollisionEnter(MakeCollision(e, forA, self, other, otherBody));
          break;
        case EventKind::CollisionExit:
          c.OnCollisionExit(MakeCollision(e, forA, self, other, otherBody));
          break;
      }
    };
    GameObject& own = self.gameObject();
    ForEachActiveComponent(own, call);
    if (selfBody && &selfBody->gameObject() != &own && selfBody->Alive())
      ForEachActiveComponent(selfBody->gameObject(), call);
  };
  send(*a, *b, bodyA, bodyB, true);
  if (!e.a.Get() || !e.b.Get()) return;
  send(*b, *a, bodyB, bodyA, false);
}

void World::Dispatch() {
  // Callbacks may switch colliders off, which queues more exits: those go out after next step.
  dispatching_.swap(events_);
  events_.clear();
  for (std::size_t i = 0; i < dispatching_.size(); ++i) Deliver(dispatching_[i]);
  dispatching_.clear();
}

}  // namespace eng::physics_detail
