#pragma once
// Runs the live timed sequences and delayed calls of every component at their moments of the
// frame, and ends them with their owners.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/seq/Routine.h"

namespace eng {

class Component;

/// A live sequence as listed by the debug call.
struct RoutineInfo {
  RoutineId id;
  std::string owner;
  const char* name;
};

class Scheduler {
 public:
  using InvokeKey = std::array<unsigned char, 2 * sizeof(void*)>;

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Registers the sequence and runs its first step at once. Returns 0 if it ended already.
  RoutineId Start(Component& owner, const char* name, Routine routine);
  void Stop(RoutineId id);
  void StopNamed(const Component& owner, const char* name);
  void StopAll(const Component& owner);
  void StopAllOf(const std::vector<const Component*>& owners);
  bool IsRunning(RoutineId id) const;

  /// Resumes the sequences whose wait ends in this phase.
  void ResumePhysicsStep();
  void ResumeFrame();
  void ResumeEndOfFrame();

  void ScheduleInvoke(Component& owner, InvokeKey key, std::function<void()> call, float delay,
                      float rate);
  void CancelInvoke(const Component& owner, const InvokeKey* key);  // null key: all of owner's
  bool IsInvoking(const Component& owner, const InvokeKey* key) const;
  /// Runs the delayed calls that are due (game time).
  void RunDueInvokes();

  /// Ends everything owned by a component that is being destroyed.
  void Forget(const Component& owner);

  /// The live sequences, for debugging.
  std::vector<RoutineInfo> LiveRoutines() const;
  std::size_t LiveRoutineCount() const;

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle handle;
    const Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    const char* name;
    bool stopped = false;
    bool running = false;
  };
  struct Invocation {
    const Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    InvokeKey key;
    std::function<void()> call;
    double due;
    float rate;  // <= 0: once
    std::uint64_t frame;
    bool cancelled = false;
  };

  template <class Ready>
  void ResumeWhere(Ready ready);
  void Resume(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Invocation> invokes_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // nesting of resume loops; compaction waits for the outermost
};

}  // namespace eng
