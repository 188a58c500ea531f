#pragma once
// What a contact event tells the receiving component: the other collider, its object and body,
// the relative velocity at first touch and the touching points. Fixed size, so no allocation.

#include <array>
#include <cstddef>

#include "engine/core/Transform.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

/// One touching point of a contact.
struct ContactPoint {
  Vec3 point{0.0f};      ///< world position of the touch
  Vec3 normal{0.0f};     ///< unit vector from the other collider towards the receiving one
  float separation = 0;  ///< negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  static constexpr std::size_t kMaxContacts = 4;

  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other collider's object (name, tag, layer)
  Transform* transform = nullptr;    ///< the other collider's transform
  Rigidbody* rigidbody = nullptr;    ///< the other side's body, or null for a static collider
  Vec3 relativeVelocity{0.0f};       ///< the other's velocity minus the receiver's, at the event
  std::size_t contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  const ContactPoint& GetContact(std::size_t i) const { return contacts[i]; }
};

}  // namespace eng
