#include "engine/core/EngineContext.h"

#include "engine/core/Engine.h"

namespace eng {

namespace detail {
std::size_t NextStateId() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

namespace {
// The one holder outside an engine: state set up before the first engine is built (the log
// file of the program, the console switch of the test program), taken over by that engine.
std::unique_ptr<EngineContext>& Detached() {
  static std::unique_ptr<EngineContext> detached = std::make_unique<EngineContext>();
  return detached;
}
}  // namespace

EngineContext& EngineContext::Current() {
  if (Engine::Exists()) return Engine::Current().context();
  return *Detached();
}

std::unique_ptr<EngineContext> EngineContext::TakeDetached() {
  std::unique_ptr<EngineContext> taken = std::move(Detached());
  Detached() = std::make_unique<EngineContext>();
  return taken;
}

void EngineContext::ResetDetached() { Detached() = std::make_unique<EngineContext>(); }

void EngineContext::Clear() {
  while (!order_.empty()) {
    const std::size_t id = order_.back();
    order_.pop_back();
    Slot slot = slots_[id];
    slots_[id] = Slot{};
    if (slot.ptr) slot.destroy(slot.ptr);
  }
  slots_.clear();
}

}  // namespace eng
