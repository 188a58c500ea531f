// Shared collider shapes: built on first use of a size, freed with its last user.
#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <bit>

namespace eng::physics_detail {

namespace {

// Hands out one Bullet shape per distinct size and counts its users. Acquire looks a key up by its
// bits; on a miss it builds the shape and enters it in both maps. Release starts from the pointer,
// counts down and drops both entries at zero. byShape_ owns the shapes, so a caller's raw pointer
// is good only until its own Release.
constexpr float kDefaultMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
  switch (key.type) {
    case ColliderShape::Box: {
      btVector3 half(key.dims.x * 0.5f, key.dims.y * 0.5f, key.dims.z * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      float minHalf = std::min({half.x(), half.y(), half.z()});
      // A thin box gets a smaller margin than its thickness: 0.02 thick gives a half-size of 0.01
      // and a margin of 0.005, while a one-unit box keeps 0.04.
      box->setMargin(std::min(kDefaultMargin, minHalf * 0.5f));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(key.dims.x);
    case ColliderShape::Capsule:
      if (key.axis == 0) return std::make_unique<btCapsuleShapeX>(key.dims.x, key.dims.y);
      if (key.axis == 2) return std::make_unique<btCapsuleShapeZ>(key.dims.x, key.dims.y);
      return std::make_unique<btCapsuleShape>(key.dims.x, key.dims.y);
  }
  return nullptr;
}

}  // namespace

ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

ShapeCache::Bits ShapeCache::BitsOf(const ShapeKey& key) {
  Bits b;
  b.word[0] = static_cast<std::uint32_t>(key.type);
  // By bits, 0.0 and -0.0 are two different sizes, although the key's own == calls them equal.
  b.word[1] = std::bit_cast<std::uint32_t>(key.dims.x);
  b.word[2] = std::bit_cast<std::uint32_t>(key.dims.y);
  b.word[3] = std::bit_cast<std::uint32_t>(key.dims.z);
  b.word[4] = static_cast<std::uint32_t>(key.axis);
  return b;
}

std::size_t ShapeCache::BitsHash::operator()(const Bits& b) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t w : b.word) h = (h ^ w) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

btCollisionShape* ShapeCache::Acquire(const ShapeKey& key) {
  const Bits bits = BitsOf(key);
  if (auto it = byKey_.find(bits); it != byKey_.end()) {
    ++byShape_.at(it->second).refs;
    return it->second;
  }
  std::unique_ptr<btCollisionShape> shape = MakeShape(key);
  btCollisionShape* raw = shape.get();
  byShape_.emplace(raw, Entry{bits, std::move(shape), 1});
  byKey_.emplace(bits, raw);
  return raw;
}

void ShapeCache::Release(btCollisionShape* shape) {
  if (!shape) return;
  auto it = byShape_.find(shape);
  if (it == byShape_.end() || --it->second.refs > 0) return;
  // The bits live in the entry, so byKey_ is cleared before the entry goes.
  byKey_.erase(it->second.bits);
  byShape_.erase(it);
}

}  // namespace eng::physics_detail
