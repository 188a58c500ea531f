// The fixed-step blend of drawn poses: records after each step, corrections at draw time.
#include "engine/physics/PoseBlend.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

Mat4 PoseMatrix(const Vec3& position, const Quat& rotation) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
}

Transform& RootOf(Transform& t) {
  Transform* root = &t;
  while (Transform* up = root->parent()) root = up;
  return *root;
}

}  // namespace

void PoseBlend::BeforeSteps() {
  for (auto& [key, e] : entries_) {
    if (!e.transform) continue;
    const Pose now = PoseOf(*e.transform);
    if (now != e.current) e.previous = e.current = now;
  }
}

void PoseBlend::Record(Rigidbody& body) {
  Transform& t = body.transform();
  RecordTransform(t);
  // A body's root is often what the step moves (a runner pushed along its route); children of
  // the root outside the body follow it smoothly too.
  Transform& root = RootOf(t);
  if (&root != &t) RecordTransform(root);
}

void PoseBlend::RecordTransform(Transform& t) {
  const Pose now = PoseOf(t);
  auto [it, fresh] = entries_.try_emplace(&t);
  Entry& e = it->second;
  if (e.step == step_) return;  // a root shared by several bodies
  // A different object at the address of a destroyed one starts afresh.
  if (!fresh && e.transform.Get() != &t) fresh = true;
  const bool jumped = glm::distance(now.position, e.current.position) > kJumpDistance;
  if (fresh || e.snap || jumped) {
    e.previous = now;
  } else {
    e.previous = e.current;
  }
  e.transform = &t;
  e.current = now;
  e.step = step_;
  e.snap = false;
}

void PoseBlend::DropUnrecorded() {
  std::erase_if(entries_, [this](const auto& kv) { return kv.second.step != step_; });
}

void PoseBlend::Snap(const Transform& t) {
  for (auto& [key, e] : entries_) {
    for (const Transform* up = e.transform.Get(); up; up = up->parent()) {
      if (up != &t) continue;
      e.snap = true;
      break;
    }
  }
}

const PoseBlend::Entry* PoseBlend::Find(const Transform& t) const {
  for (const Transform* up = &t; up; up = up->parent()) {
    auto it = entries_.find(up);
    if (it != entries_.end() && it->second.transform.Get() == up) return &it->second;
  }
  return nullptr;
}

Mat4 PoseBlend::Correction(const Transform& t, float blend) const {
  const Entry* e = entries_.empty() ? nullptr : Find(t);
  if (!e || e->snap || e->previous == e->current) return Mat4(1.0f);
  // Moved since the last step: the frame's own code put it there, so draw it there.
  if (PoseOf(*e->transform) != e->current) return Mat4(1.0f);
  const float a = std::clamp(blend, 0.0f, 1.0f);
  const Vec3 position = glm::mix(e->previous.position, e->current.position, a);
  const Quat rotation = glm::slerp(e->previous.rotation, e->current.rotation, a);
  return PoseMatrix(position, rotation) *
         glm::inverse(PoseMatrix(e->current.position, e->current.rotation));
}

}  // namespace eng
