/*
 * Implements the wallet's handler and its subscriber list; handlers are compared by target and
 * function bytes, and expired ones are dropped on each Invoke.
 */
#include "progress/CoinsUpdateStatus.h"

#include <algorithm>

// The pointer's bytes go into key_ because std::function cannot be compared for equality. A null
// function leaves call_ empty, so += ignores the handler.
CoinsUpdateStatus::CoinsUpdateStatus(void (*fn)()) {
  static_assert(sizeof(fn) <= sizeof(Key));
  std::memcpy(key_.data(), &fn, sizeof(fn));
  if (fn) call_ = fn;
}

void CoinsUpdateStatus::operator()() const {
  if (call_ && !Expired()) call_();
}

bool CoinsUpdateStatus::operator==(const CoinsUpdateStatus& other) const {
  return target_ == other.target_ && key_ == other.key_;
}

void CoinsUpdatedEvent::operator+=(CoinsUpdateStatus handler) {
  if (handler) handlers_.push_back(std::move(handler));
}

void CoinsUpdatedEvent::operator-=(const CoinsUpdateStatus& handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it != handlers_.end()) handlers_.erase(it);
}

void CoinsUpdatedEvent::DropExpired() {
  std::erase_if(handlers_, [](const CoinsUpdateStatus& h) { return h.Expired(); });
}

void CoinsUpdatedEvent::Invoke() {
  DropExpired();
  // A handler may subscribe or unsubscribe while it runs; call the list as it stood.
  const auto snapshot = handlers_;
  // A handler removed by an earlier one in this round still runs, but one whose component was
  // destroyed meanwhile is skipped by its own Expired check.
  for (const auto& h : snapshot) h();
}

bool CoinsUpdatedEvent::HasSubscribers() const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [](const CoinsUpdateStatus& h) { return !h.Expired(); });
}

std::size_t CoinsUpdatedEvent::Count() const {
  return static_cast<std::size_t>(std::count_if(
      handlers_.begin(), handlers_.end(), [](const CoinsUpdateStatus& h) { return !h.Expired(); }));
}
