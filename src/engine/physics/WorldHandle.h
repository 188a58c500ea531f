#pragma once
// A component's link to its entry in the physics world. It is never copied, so a component copied
// by Instantiate starts unlinked and registers itself when it is enabled.

namespace eng::physics_detail {

struct BodyRecord;
struct ColliderRecord;
class World;

template <class T>
class WorldHandle {
 public:
  WorldHandle() = default;
  WorldHandle(const WorldHandle&) {}
  WorldHandle& operator=(const WorldHandle&) { return *this; }

  T* get() const { return ptr_; }
  void set(T* p) { ptr_ = p; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T* operator->() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace eng::physics_detail
