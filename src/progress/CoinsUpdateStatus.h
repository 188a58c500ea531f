#pragma once
// The wallet's change notification: `CoinsUpdateStatus` is a no-argument handler, and
// `CoinsUpdatedEvent` a multicast list of them called in subscription order. A handler bound to a
// component is skipped (and dropped) once that component is destroyed.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

class CoinsUpdateStatus {
 public:
  CoinsUpdateStatus() = default;
  /// A free function as handler.
  CoinsUpdateStatus(void (*fn)());
  /// `obj->fn()` as handler, alive as long as `obj` is.
  template <class T>
  static CoinsUpdateStatus Bind(T* obj, void (T::*fn)());

  void operator()() const;
  /// Its target object has been destroyed (handlers without one never expire).
  bool Expired() const { return life_ && !life_->alive; }
  /// Same target and same function: what unsubscribing matches on.
  bool operator==(const CoinsUpdateStatus& other) const;
  explicit operator bool() const { return static_cast<bool>(call_); }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  const void* target_ = nullptr;
  Key key_{};
  std::function<void()> call_;
  std::shared_ptr<eng::LifeToken> life_;
};

class CoinsUpdatedEvent {
 public:
  void operator+=(CoinsUpdateStatus handler);
  /// Removes one subscription of the handler (the earliest), if any.
  void operator-=(const CoinsUpdateStatus& handler);
  /// Calls every live subscriber once, in subscription order.
  void Invoke();
  /// True when at least one subscriber is still alive.
  bool HasSubscribers() const;
  std::size_t Count() const;
  void Clear() { handlers_.clear(); }

 private:
  void DropExpired();
  std::vector<CoinsUpdateStatus> handlers_;
};

template <class T>
CoinsUpdateStatus CoinsUpdateStatus::Bind(T* obj, void (T::*fn)()) {
  CoinsUpdateStatus h;
  h.target_ = obj;
  static_assert(sizeof(fn) <= sizeof(Key));
  std::memcpy(h.key_.data(), &fn, sizeof(fn));
  h.call_ = [obj, fn] { (obj->*fn)(); };
  if constexpr (std::is_base_of_v<eng::Object, T>) h.life_ = obj->Life();
  return h;
}
