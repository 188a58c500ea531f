#pragma once
// Transform: an object's local position, rotation and scale relative to its parent, and the world
// pose derived from the chain of parents (cached, recomputed only after a change above or here).
// Forward is +Z, up is +Y, right is +X.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

class Transform final : public ComponentT<Transform> {
 public:
  Transform() = default;
  /// A copy lands under another parent, so its world pose is worked out afresh.
  Transform(const Transform& other);
  bool IsBehaviour() const override { return false; }

  Transform* parent() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;
  /// The child named so (active or not), by "a/b" path too, or null.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool keepWorld = true);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }
  void SetLocalEulerAngles(const Vec3& degrees);
  Vec3 localEulerAngles() const;

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& degrees);
  Vec3 eulerAngles() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDegrees);  // about the local axes
  /// Turns so that forward points at `target`, keeping `worldUp` up.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  /// Bumped on every change of this transform; systems use it to see script moves.
  std::uint32_t version() const { return version_; }
  /// Changes whenever the world pose is worked out afresh, which a change here or anywhere
  /// above makes happen: an equal value means nothing in the chain of parents changed since it
  /// was last read. Brings the world pose up to date.
  std::uint32_t worldVersion() const {
    if (worldDirty_) RefreshWorld();
    return worldVersion_;
  }

  /// Drops the cached world pose of this transform and everything under it (a new parent).
  void InvalidateWorld();

 private:
  void Touch() {
    ++version_;
    InvalidateWorld();
  }
  /// Brings the cached world pose up to date with the chain of parents.
  void RefreshWorld() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  std::uint32_t version_ = 0;

  // The world pose, computed from the parent's cached pose exactly as an uncached walk up the
  // chain would. Dirty here implies dirty in every descendant, so marking stops at a dirty node.
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1.0f};
  mutable std::uint32_t worldVersion_ = 0;
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
};

/// The rotation whose forward is `forward` and whose up is as near `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Euler angles in degrees (applied Z, then X, then Y) to a rotation, and back.
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);

}  // namespace eng
