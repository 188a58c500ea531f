#pragma once
// UiEvent: a list of listeners that a widget calls (button clicks, toggle changes). Each listener
// gets an id for removal. Listeners may add or remove listeners, even themselves, while the event
// runs: a removed one is not called any more, an added one first runs on the next call.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::ui {

using ListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener and returns its id (never 0). Adding the same function twice calls it twice.
  ListenerId AddListener(Listener fn) {
    ListenerId id = ++lastId_;
    entries_.push_back({id, std::make_shared<Listener>(std::move(fn))});
    return id;
  }
  /// Removes a listener by id; false when no such listener is registered.
  bool RemoveListener(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void RemoveAllListeners() { entries_.clear(); }
  std::size_t listenerCount() const { return entries_.size(); }

  /// Calls every listener registered now, in the order they were added.
  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (!Contains(e.id)) continue;  // removed by an earlier listener of this call
      if (*e.fn) (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  ListenerId lastId_ = 0;  // ids are unique within this event
  bool Contains(ListenerId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.id == id; });
  }
  std::vector<Entry> entries_;
};

}  // namespace eng::ui
