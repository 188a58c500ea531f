#pragma once
// Ref<T>: a non-owning reference to a GameObject or Component that tests false once its target is
// destroyed. Refs copied while an object tree is instantiated are re-aimed at the copy. T may also
// be an interface that a component implements (Ref<PageAds>): the Ref then holds the component.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class RefBase;

/// Collects the Refs copied during one Instantiate so they can be re-aimed at the copies.
class CloneContext {
 public:
  /// The context of the Instantiate running now, or null.
  static CloneContext* Current() { return current_; }

  explicit CloneContext() : previous_(current_) { current_ = this; }
  ~CloneContext() { current_ = previous_; }
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(const Object* original, Object* copy) { map_[original] = copy; }
  void Track(RefBase* ref) { refs_.push_back(ref); }
  /// Re-aims every tracked Ref whose target was copied.
  void Remap();
  void Forget(RefBase* ref);

 private:
  static inline thread_local CloneContext* current_ = nullptr;
  CloneContext* previous_;
  std::unordered_map<const Object*, Object*> map_;
  std::vector<RefBase*> refs_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* target) { Assign(target); }
  RefBase(const RefBase& other) : target_(other.target_), life_(other.life_) {
    if (auto* ctx = CloneContext::Current()) ctx->Track(this);
  }
  RefBase& operator=(const RefBase& other) {
    target_ = other.target_;
    life_ = other.life_;
    return *this;
  }
  ~RefBase() {
    if (auto* ctx = CloneContext::Current()) ctx->Forget(this);
  }

  /// True while the target exists.
  explicit operator bool() const { return target_ && life_ && life_->alive; }
  Object* RawObject() const { return *this ? target_ : nullptr; }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

 protected:
  void Assign(Object* target) {
    target_ = target;
    life_ = target ? target->Life() : nullptr;
  }

 private:
  friend class CloneContext;
  Object* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// An object, or a component that implements the interface T.
  template <class U,
            class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
  Ref(U* target) : RefBase(static_cast<Object*>(target)) {
    if constexpr (!std::is_base_of_v<Object, T>) Remember(static_cast<Object*>(target), target);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  /// The target, or null once it is destroyed.
  T* Get() const {
    Object* o = RawObject();
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      // The interface pointer is looked up once per target (a copy made by Instantiate is a new
      // target), not on every call.
      if (o != castFor_) Remember(o, o ? dynamic_cast<T*>(o) : nullptr);
      return typed_;
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }

 private:
  void Remember(Object* o, T* typed) const {
    castFor_ = o;
    typed_ = typed;
  }
  // Only used when T is an interface rather than an engine object.
  mutable Object* castFor_ = nullptr;
  mutable T* typed_ = nullptr;
};

inline void CloneContext::Forget(RefBase* ref) {
  for (auto& r : refs_)
    if (r == ref) r = nullptr;
}

inline void CloneContext::Remap() {
  for (RefBase* ref : refs_) {
    if (!ref) continue;
    auto it = map_.find(ref->target_);
    if (it != map_.end()) ref->Assign(it->second);
  }
  refs_.clear();
}

}  // namespace eng
