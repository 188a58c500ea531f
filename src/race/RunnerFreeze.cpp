#include "race/RunnerFreeze.h"

#include "engine/physics/Rigidbody.h"
#include "race/Player.h"

namespace race {

void RunnerFreeze::Apply(bool frozen, const std::vector<Player*>& runners) {
  if (frozen == frozen_) return;
  frozen_ = frozen;
  if (frozen) {
    for (Player* p : runners) {
      eng::Rigidbody* body = p ? p->_rBody.Get() : nullptr;
      if (!body) continue;
      held_.push_back({body, body->isKinematic(), body->velocity(), body->transform().position()});
      body->SetIsKinematic(true);
    }
  } else {
    for (const Held& h : held_) {
      eng::Rigidbody* body = h.body.Get();
      if (!body) continue;
      body->SetIsKinematic(h.wasKinematic);
      // A body put back on the route meanwhile (a reset runs on) keeps its new stillness.
      const bool moved = glm::distance(body->transform().position(), h.position) > 1e-4f;
      if (!h.wasKinematic && !moved) body->SetVelocity(h.velocity);
    }
    held_.clear();
  }
}

}  // namespace race
