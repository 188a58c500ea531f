#pragma once
// The Bullet shapes of the world's colliders, one per distinct size: a race's runners and most of
// its path pieces are the same few shapes, so each is built once and shared. Fewer shapes means
// less memory for every step to walk through (each body's compound points at its shape).

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/physics/Collider.h"

namespace eng::physics_detail {

/// The size of a shape after the object's scale; a change means the shape is rebuilt.
struct ShapeKey {
  ColliderShape type = ColliderShape::Box;
  Vec3 dims{0.0f};
  int axis = 1;
  bool operator==(const ShapeKey&) const = default;
};

class ShapeCache {
 public:
  ShapeCache();
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  /// The shape for `key`, built on first use; each call is paired with one Release.
  btCollisionShape* Acquire(const ShapeKey& key);
  /// Gives back a shape from Acquire; the last release frees it. Null is ignored.
  void Release(btCollisionShape* shape);

  /// Distinct shapes alive.
  std::size_t size() const { return byShape_.size(); }

 private:
  // Keys compare by their bits, so a size that is not a number still finds its own shape.
  struct Bits {
    std::uint32_t word[5] = {};
    bool operator==(const Bits&) const = default;
  };
  struct BitsHash {
    std::size_t operator()(const Bits& b) const;
  };
  struct Entry {
    Bits bits;
    std::unique_ptr<btCollisionShape> shape;
    int refs = 0;
  };
  static Bits BitsOf(const ShapeKey& key);

  std::unordered_map<Bits, btCollisionShape*, BitsHash> byKey_;
  std::unordered_map<const btCollisionShape*, Entry> byShape_;
};

}  // namespace eng::physics_detail
