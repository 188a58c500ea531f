/*
 * Drives coroutine sequences and delayed calls that belong to components. Start runs a sequence up
 * to its first wait, Suspend writes that wait into the coroutine's promise, and the phase methods
 * later compare it with the current clock, frame or step and resume what is due. Stopping and
 * cancelling only set flags; Compact destroys and erases the flagged entries, and those whose
 * owner has died, once depth_ is back to 0. Both lists can therefore be walked by index while
 * running code adds to or stops them.
 */
#include "engine/seq/Scheduler.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Kept in the engine context because Suspend is a free function with no Scheduler to ask.
struct SchedulerPhase {
  bool inEndOfFrame = false;  // the end-of-frame phase is running
};
bool& InEndOfFrame() { return EngineContext::Current().Get<SchedulerPhase>().inEndOfFrame; }
}  // namespace

namespace detail {
void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
  WaitState& w = h.promise().wait;
  w.kind = kind;
  w.frame = Time::frameCount();
  w.step = Time::stepCount();
  w.condition = std::move(condition);
  w.atEndOfFrame = InEndOfFrame();
  // The delay becomes an absolute clock value: 2 seconds requested at game time 10 gives until =
  // 12.
  if (kind == WaitKind::GameSeconds) w.until = Time::time() + seconds;
  if (kind == WaitKind::RealSeconds) w.until = Time::unscaledTime() + seconds;
}
}  // namespace detail

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// The name pointer is stored without copying the text, so it must outlive the sequence. Id 0 means
// no live sequence, which is why nextId_ starts at 1.
RoutineId Scheduler::Start(Component& owner, const char* name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("sequence '{}' not started: object '{}' is inactive", name,
                 owner.gameObject().Name());
    // Release took the handle away from the Routine, so nothing else would free the coroutine on
    // this path.
    h.destroy();
    return 0;
  }
  RoutineId id = nextId_++;
  entries_.push_back({id, h, &owner, owner.Life(), name});
  ++depth_;
  Resume(entries_.size() - 1);
  --depth_;
  Compact();
  return IsRunning(id) ? id : 0;
}

void Scheduler::Resume(std::size_t index) {
  // Entries are only appended while sequences run (compaction waits for the outermost loop), so
  // the index stays valid even if the vector grows.
  ++depth_;
  entries_[index].running = true;
  Routine::Handle h = entries_[index].handle;
  h.promise().wait.kind = WaitKind::None;
  h.resume();
  // Looked up only after the resume: the sequence may have started others, and a growing vector
  // would leave an earlier reference dangling.
  Entry& e = entries_[index];
  e.running = false;
  --depth_;
  if (h.done()) {
    e.stopped = true;
    if (auto err = h.promise().error) {
      Log::Error("sequence '{}' ended with an exception", e.name);
      std::rethrow_exception(err);
    }
  }
}

void Scheduler::Compact() {
  if (depth_ > 0) return;
  auto dead = [](const Entry& e) { return (e.stopped || !e.ownerLife->alive) && !e.running; };
  for (auto& e : entries_)
    if (dead(e)) {
      e.handle.destroy();
      e.handle = {};
    }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled || !i.ownerLife->alive; });
}

// A sequence that stops itself keeps running to its next wait and is then never resumed.
void Scheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  Compact();
}

void Scheduler::StopNamed(const Component& owner, const char* name) {
  for (auto& e : entries_)
    if (e.owner == &owner && std::strcmp(e.name, name) == 0) e.stopped = true;
  Compact();
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e.owner == &owner) e.stopped = true;
  Compact();
}

void Scheduler::StopAllOf(const std::vector<const Component*>& owners) {
  for (auto& e : entries_)
    if (std::find(owners.begin(), owners.end(), e.owner) != owners.end()) e.stopped = true;
  Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) {
    return e.id == id && !e.stopped && e.ownerLife->alive;
  });
}

template <class Ready>
void Scheduler::ResumeWhere(Ready ready) {
  ++depth_;
  // Sequences started during this loop already ran their first step and wait from now on.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // A running sequence can reach this loop again through a nested call; resuming a coroutine
    // that is not suspended is undefined behaviour.
    if (e.stopped || e.running || !e.ownerLife->alive || e.handle.done()) continue;
    if (ready(e.handle.promise().wait)) Resume(i);
  }
  --depth_;
  Compact();
}

void Scheduler::ResumePhysicsStep() {
  const auto step = Time::stepCount();
  ResumeWhere(
      [step](const WaitState& w) { return w.kind == WaitKind::PhysicsStep && step > w.step; });
}

void Scheduler::ResumeFrame() {
  const auto frame = Time::frameCount();
  const double game = Time::time();
  const double real = Time::unscaledTime();
  ResumeWhere([&](const WaitState& w) {
    // Holds even a zero-second wait, whose clock value is already reached, until a later frame.
    if (frame <= w.frame) return false;
    switch (w.kind) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::GameSeconds:
        return game >= w.until;
      case WaitKind::RealSeconds:
        return real >= w.until;
      case WaitKind::Until:
        return !w.condition || w.condition();
      default:
        return false;
    }
  });
}

void Scheduler::ResumeEndOfFrame() {
  const auto frame = Time::frameCount();
  InEndOfFrame() = true;
  // A wait begun during this phase belongs to the next frame's end.
  ResumeWhere([frame](const WaitState& w) {
    // A wait begun in frame 5 before this phase ends in frame 5; one begun during the phase has
    // atEndOfFrame set and ends in frame 6.
    return w.kind == WaitKind::EndOfFrame && (w.frame < frame || !w.atEndOfFrame);
  });
  InEndOfFrame() = false;
}

void Scheduler::ScheduleInvoke(Component& owner, InvokeKey key, std::function<void()> call,
                               float delay, float rate) {
  invokes_.push_back(
      {&owner, owner.Life(), key, std::move(call), Time::time() + delay, rate, Time::frameCount()});
}

// Only marks the calls, so a call may cancel itself or others while RunDueInvokes is walking the
// list.
void Scheduler::CancelInvoke(const Component& owner, const InvokeKey* key) {
  for (auto& i : invokes_)
    if (i.owner == &owner && (!key || i.key == *key)) i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const InvokeKey* key) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& i) {
    return i.owner == &owner && !i.cancelled && i.ownerLife->alive && (!key || i.key == *key);
  });
}

void Scheduler::RunDueInvokes() {
  const double now = Time::time();
  const auto frame = Time::frameCount();
  ++depth_;
  for (std::size_t n = 0; n < invokes_.size(); ++n) {
    Invocation& inv = invokes_[n];
    // The frame test keeps a call scheduled in this frame, even with no delay, from running before
    // the next one.
    if (inv.cancelled || !inv.ownerLife->alive || inv.frame >= frame || now < inv.due) continue;
    if (inv.rate > 0) {
      // Counting from the due time keeps the rhythm: due 1.0 at rate 0.5, run at 1.2, is next due
      // at 1.5. Run at 3.0 instead, it is moved up to 3.0.
      inv.due += inv.rate;
      if (inv.due < now) inv.due = now;  // a long frame runs a repeating call once, not in a burst
      inv.frame = frame;
    } else {
      // Marked before the call runs, so IsInvoking no longer counts it and the call can schedule
      // itself afresh.
      inv.cancelled = true;
    }
    auto call = inv.call;  // the list may grow while the call runs
    call();
  }
  --depth_;
  Compact();
}

void Scheduler::Forget(const Component& owner) {
  StopAll(owner);
  CancelInvoke(owner, nullptr);
  // StopAll has already compacted, but the calls cancelled after it still have to be dropped.
  Compact();
}

std::vector<RoutineInfo> Scheduler::LiveRoutines() const {
  std::vector<RoutineInfo> out;
  // The life token is checked before the raw owner pointer is followed, since entries of a dead
  // owner can remain until the next Compact.
  for (auto& e : entries_)
    if (!e.stopped && e.ownerLife->alive)
      out.push_back({e.id, e.owner->gameObject().Name(), e.name});
  return out;
}

std::size_t Scheduler::LiveRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const Entry& e) { return !e.stopped && e.ownerLife->alive; }));
}

}  // namespace eng
