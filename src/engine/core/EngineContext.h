#pragma once
// Everything the engine keeps between calls (clock, input queue, preference store, log switch,
// UI registries, render lists, physics settings, audio, debug state) lives in one context that
// the current Engine owns, so building and destroying an engine resets all of it.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

namespace detail {
std::size_t NextStateId();
/// A number per state type, handed out on first use; it names a slot, it holds no state.
template <class T>
std::size_t StateId() {
  static const std::size_t id = NextStateId();
  return id;
}
}  // namespace detail

class EngineContext {
 public:
  EngineContext() = default;
  ~EngineContext() { Clear(); }
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  /// The current engine's context; without an engine, a detached one that the next engine takes
  /// over (so a program can open its log before it builds the engine).
  static EngineContext& Current();
  /// Hands over the detached context and starts a fresh one.
  static std::unique_ptr<EngineContext> TakeDetached();
  /// Drops whatever was set up without an engine (test programs call it before each test).
  static void ResetDetached();

  /// The state of type T, made on first use.
  template <class T>
  T& Get() {
    const std::size_t id = detail::StateId<T>();
    if (id < slots_.size() && slots_[id].ptr) return *static_cast<T*>(slots_[id].ptr);
    // T's constructor may reach other state, which may grow slots_; make it before taking a slot.
    auto made = std::make_unique<T>();
    if (id >= slots_.size()) slots_.resize(id + 1);
    slots_[id] = Slot{made.release(), [](void* p) { delete static_cast<T*>(p); }};
    order_.push_back(id);
    return *static_cast<T*>(slots_[id].ptr);
  }
  /// The state of type T if it was made, else null.
  template <class T>
  T* Find() {
    const std::size_t id = detail::StateId<T>();
    return id < slots_.size() ? static_cast<T*>(slots_[id].ptr) : nullptr;
  }

  /// Destroys every state, newest first (a state's destructor may still reach older ones).
  void Clear();

 private:
  struct Slot {
    void* ptr = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  std::vector<Slot> slots_;
  std::vector<std::size_t> order_;  // slot ids in the order they were made
};

}  // namespace eng
