/*
 * Keeps local poses as the source of truth and derives world poses from them on demand. Setters
 * change the local pose and mark this node and its descendants dirty; world getters call
 * RefreshWorld, which first brings the parents up to date. World setters convert their value into
 * the parent's space and go through the local setters. The tree itself belongs to GameObject,
 * which the parent and child calls are forwarded to.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"

namespace eng {

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return gameObject().children().size(); }

Transform& Transform::GetChild(std::size_t index) const {
  return gameObject().children().at(index)->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = gameObject().FindPath(path);
  return o ? &o->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  gameObject().SetParent(parent ? &parent->gameObject() : nullptr, keepWorld);
}

// The world cache is left at its defaults, hence dirty, while version_ carries on from the
// original's count.
Transform::Transform(const Transform& other)
    : ComponentT<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      version_(other.version_) {}

void Transform::InvalidateWorld() {
  // A dirty node's descendants are already dirty, so repeated changes before the next read cost no
  // further walk.
  if (worldDirty_) return;
  worldDirty_ = true;
  inverseDirty_ = true;
  GameObject* obj = owner();
  if (!obj) return;
  for (auto& child : obj->children())
    if (child->transform_) child->transform_->InvalidateWorld();
}

namespace {

// translate * rotate * scale, written out: the full products add only exact zeros and ones.
Mat4 LocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
  // acts before rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace

void Transform::RefreshWorld() const {
  if (!worldDirty_) return;
  const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (Transform* p = parent()) {
    // The parent must be clean before its cached fields are read below. This also keeps the rule
    // that a clean node has only clean ancestors, which InvalidateWorld's early return depends on.
    p->RefreshWorld();
    world_ = p->world_ * local;
    // With an unrotated parent at x = 10 and scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
    worldPosition_ = Vec3(p->world_ * Vec4(localPosition_, 1.0f));
    worldRotation_ = p->worldRotation_ * localRotation_;
    // A plain product per axis, so skew from a rotated child under an uneven scale shows in world_
    // but not here.
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
  // The inverse is left for worldToLocalMatrix to compute, so poses that never need it do not pay
  // for it.
  inverseDirty_ = true;
  ++worldVersion_;
}

Mat4 Transform::localToWorldMatrix() const {
  RefreshWorld();
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  RefreshWorld();
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world_);
    inverseDirty_ = false;
  }
  return worldInverse_;
}

Vec3 Transform::position() const {
  RefreshWorld();
  return worldPosition_;
}

Quat Transform::rotation() const {
  RefreshWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  RefreshWorld();
  return worldScale_;
}

void Transform::SetPosition(const Vec3& world) {
  if (Transform* p = parent())
    SetLocalPosition(p->InverseTransformPoint(world));
  else
    SetLocalPosition(world);
}

void Transform::SetRotation(const Quat& world) {
  // Undoes the parent's rotation, so that parent * local gives back `world`.
  if (Transform* p = parent())
    SetLocalRotation(glm::inverse(p->rotation()) * world);
  else
    SetLocalRotation(world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
Vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::Rotate(const Vec3& eulerDegrees) {
  SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 d = target - position();
  // A target at practically the same point gives no direction, so the rotation is left alone.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, worldUp));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // When `up` is parallel to forward their cross product vanishes, so another axis stands in: Z,
  // or X if forward is exactly +Z. For forward and up both (0, 1, 0), r becomes (-1, 0, 0) and u
  // becomes (0, 0, 1).
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat EulerToQuat(const Vec3& d) {
  Vec3 r = glm::radians(d);
  // Applied Z first, then X, then Y: yaw * pitch * roll.
  return glm::normalize(glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, Vec3(0, 0, 1)));
}

Vec3 QuatToEuler(const Quat& q) {
  // The YXZ extraction must match the order in which EulerToQuat multiplies, or the angles would
  // not convert back to the same rotation.
  glm::mat4 m = glm::mat4_cast(q);
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  // Negative angles are moved up a full turn: -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0) deg[i] += 360.0f;
  return deg;
}

}  // namespace eng
