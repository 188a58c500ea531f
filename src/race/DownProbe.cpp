#include "race/DownProbe.h"

#include "engine/time/Time.h"

namespace race {

int DownProbe::SlotOf(float reach, int layerMask, bool anyHit) {
  for (int i = 0; i < count_; ++i)
    if (queries_[i].maxDistance == reach && queries_[i].layerMask == layerMask &&
        queries_[i].anyHit == anyHit)
      return i;
  if (count_ == kMaxProbes) return -1;
  eng::RayQuery& q = queries_[count_];
  q.maxDistance = reach;
  q.layerMask = layerMask;
  q.anyHit = anyHit;
  return count_++;
}

void DownProbe::Cast(const glm::vec3& origin) {
  eng::Physics::RaycastShared(origin, glm::vec3(0, -1, 0), queries_.data(), count_);
  ++casts_;
  castCount_ = count_;
  castStep_ = eng::Time::stepCount();
  castInStep_ = eng::Time::inFixedStep();
  castOrigin_ = origin;
}

const eng::RayQuery* DownProbe::Ask(float reach, int layerMask, bool anyHit,
                                    const glm::vec3& origin) {
  const int slot = SlotOf(reach, layerMask, anyHit);
  if (slot < 0) {  // more kinds of probe than slots: this one casts on its own
    spare_.maxDistance = reach;
    spare_.layerMask = layerMask;
    spare_.anyHit = anyHit;
    eng::Physics::RaycastShared(origin, glm::vec3(0, -1, 0), &spare_, 1);
    ++casts_;
    return &spare_;
  }
  // Nothing moves in the world between the probes of one step (scripts' moves reach it before
  // the next simulation); outside a step, or once the body has moved, only a new cast tells.
  const bool fresh = eng::Time::inFixedStep() && castInStep_ &&
                     castStep_ == eng::Time::stepCount() && castOrigin_ == origin &&
                     slot < castCount_;
  if (!fresh) Cast(origin);
  return &queries_[slot];
}

const eng::RaycastHit* DownProbe::Hit(float reach, int layerMask, const glm::vec3& origin) {
  const eng::RayQuery* q = Ask(reach, layerMask, false, origin);
  return q->found ? &q->hit : nullptr;
}

bool DownProbe::Reaches(float reach, int layerMask, const glm::vec3& origin) {
  return Ask(reach, layerMask, true, origin)->found;
}

}  // namespace race
