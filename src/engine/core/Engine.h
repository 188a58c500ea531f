#pragma once
// The engine: scenes, the frame loop in its fixed order, the lifecycle calls, deferred destroys,
// the scheduler of sequences and delayed calls, and the plugged-in systems.
// The order of a frame is written down in docs/frame_order.md.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/FrameReading.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/seq/Scheduler.h"

namespace eng {

class Component;
class FrameTimer;
class GameObject;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (one at a time).
  static Engine& Current();
  static bool Exists();
  /// The engine state that the static accessors (Time, Input, Prefs, Log, ...) reach.
  EngineContext& context() { return *context_; }

  // --- scenes ---------------------------------------------------------------------------
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  /// Requests a load by name or build position; it happens at the start of the next frame.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  /// Loads at once (before the first frame, and in tests).
  void LoadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  /// The scene that new objects go into: the one being built, else the active one.
  Scene& targetScene();
  bool loadPending() const { return pendingLoad_.has_value(); }
  int SceneCountInBuild() const { return static_cast<int>(registry_.size()); }
  /// The registered scene name at a build position, or empty.
  std::string SceneNameAt(int buildIndex) const;

  // --- frame ----------------------------------------------------------------------------
  /// Runs one frame of `realSeconds` of wall time.
  void Frame(float realSeconds);

  // --- frame timing -----------------------------------------------------------------------
  /// Times every frame from now on: the game's work, the UI draw list and the renderer (a
  /// window adds its events and swap). Off by default; then a frame only tests a null pointer.
  /// `clock` (seconds) is the steady clock unless a test gives its own; with `usage` (such as
  /// ThreadUsageNow) each part also keeps the thread's CPU time and context switches.
  FrameTimer& EnableFrameTimer(std::function<double()> clock = {},
                               std::function<ThreadUsage()> usage = {});
  /// Between frames only.
  void DisableFrameTimer();
  FrameTimer* frameTimer() const { return frameTimer_.get(); }

  // --- systems --------------------------------------------------------------------------
  /// Adds a system; the engine owns it.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    AddSystemPtr(std::move(s));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    for (auto& s : addedSystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- app events -----------------------------------------------------------------------
  void QueueFocus(bool hasFocus) { appEvents_.push_back({AppEvent::Focus, hasFocus}); }
  void QueuePause(bool paused) { appEvents_.push_back({AppEvent::Pause, paused}); }
  bool hasFocus() const { return hasFocus_; }
  bool paused() const { return paused_; }
  /// The game asks to close the app (the menu's quit prompt); the program ends after the frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- full-screen content over the game (an advert) --------------------------------------
  /// While covered the game holds still: no game time passes, and no scene load, app event,
  /// component call, sequence or delayed call runs. Systems still poll input, update (with 0 s
  /// of game time) and draw, so what covers the game can run on real time.
  void SetCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }

  // --- drawing ----------------------------------------------------------------------------
  /// Whether anything draws this engine's frames (on by default). A headless run switches it
  /// off, and systems then skip the work only a picture reads: the UI draw list, the poses of
  /// animated parts. Whatever the game, the debug state or a tap reads still runs.
  void SetRendering(bool rendering) { rendering_ = rendering; }
  bool rendering() const { return rendering_; }

  // --- objects --------------------------------------------------------------------------
  void QueueDestroy(GameObject& obj, float delay);
  void QueueDestroy(Component& c);
  /// Objects alive in the loaded scenes (active or not).
  std::size_t ObjectCount() const;
  /// Calls `fn` for every root of the loaded scenes (active scene first).
  void ForEachRoot(const std::function<void(GameObject&)>& fn) const;

  Scheduler& scheduler() { return scheduler_; }
  bool building() const { return building_ != nullptr; }

  // --- called by GameObject / Component ---------------------------------------------------
  void RegisterBehaviour(Component& c);
  void UnregisterBehaviour(Component& c);
  void QueueStart(Component& c);
  void NotifyDestroyed(Component& c);
  /// The lifecycle steps of a component whose object is active, each at most once: created, then
  /// (while its enabled flag is on) enabled and queued for its first frame. False when one of
  /// the calls switched the object off again.
  bool WakeComponent(Component& c);
  /// Calls disabled on a component whose enabled ran last.
  void SleepComponent(Component& c);

  /// While an object tree is being switched on or off, changes to its shape (a new parent) wait
  /// until the outermost switch has finished, so the walk visits every object once.
  class TreeWalk {
   public:
    explicit TreeWalk(Engine& engine) : engine_(engine) { ++engine_.treeWalkDepth_; }
    ~TreeWalk();
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

   private:
    Engine& engine_;
  };
  bool inTreeWalk() const { return treeWalkDepth_ > 0; }
  /// Runs `change` once no tree walk is under way (at once when none is).
  void DeferTreeChange(std::function<void()> change);

 private:
  struct AppEvent {
    enum Kind { Focus, Pause } kind;
    bool value;
  };
  struct Registration {
    int buildIndex;
    SceneBuilder builder;
  };
  struct DelayedDestroy {
    GameObject* obj;
    std::shared_ptr<LifeToken> life;
    double due;
  };

  void AddSystemPtr(std::unique_ptr<System> s);
  /// Calls `fn` on every system; systems added meanwhile join once the outermost loop ends.
  template <class Fn>
  void ForEachSystem(Fn fn);
  void MergeAddedSystems();
  void PerformLoad(const std::string& name);
  void UnloadActive();
  void DeliverAppEvents();
  void RunStarts();
  void RunStep(float dt);
  void RunMoments(float realSeconds);
  void RenderMoment();
  void CoveredFrame();
  /// A started behaviour that overrides a per-frame call, with its place in `behaviours_`.
  struct FrameCallee {
    Component* component;  // null once unregistered (a hole until the next compaction)
    std::size_t order;
  };
  enum FrameCallList { kUpdateList, kFixedStepList, kLateUpdateList, kFrameCallLists };
  template <class Fn>
  void ForEachBehaviour(FrameCallList list, Fn fn);
  void AddFrameCallee(Component& c);
  void RemoveFrameCallee(Component& c);
  void FlushDestroys();
  void DestroyNow(GameObject& obj);
  void CompactBehaviours();

  // First member: every other member may reach the context while it is torn down.
  std::unique_ptr<EngineContext> context_;
  std::map<std::string, Registration> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  std::optional<std::string> pendingLoad_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::unique_ptr<System>> addedSystems_;  // added while systems_ was being walked
  int systemLoopDepth_ = 0;
  Scheduler scheduler_;
  std::vector<Component*> behaviours_;
  bool behavioursHaveHoles_ = false;
  // Started behaviours per per-frame call they override, in the order of `behaviours_`.
  std::vector<FrameCallee> frameCallees_[kFrameCallLists];
  std::vector<Component*> startQueue_;
  std::vector<AppEvent> appEvents_;
  std::vector<Component*> destroyComponents_;
  std::vector<DelayedDestroy> destroyObjects_;
  bool hasFocus_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool covered_ = false;
  bool rendering_ = true;
  int treeWalkDepth_ = 0;
  bool runningTreeChanges_ = false;
  std::vector<std::function<void()>> deferredTreeChanges_;
  std::unique_ptr<FrameTimer> frameTimer_;
  FrameReading timedPicture_;  // this frame's timed UI list and drawing, taken out of its logic
};

}  // namespace eng
