/*
 * Drives the game frame by frame: RunMoments takes a pending scene load, destroys, the clock,
 * input, starts, physics steps, updates, drawing and a last flush of destroys in a fixed order.
 * Components enter through RegisterBehaviour and WakeComponent, wait in a start queue, and
 * RunStarts then puts them into the sorted per-call lists that the frame walks. Game code runs
 * inside those walks, so unregistering leaves null holes, while destroys, tree changes, new
 * systems and scene requests are queued for a later point. FlushDestroys carries out the destroys
 * and closes the holes, renumbering the registry and the lists together.
 */
#include "engine/core/Engine.h"
#include "engine/core/TreeVersion.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
  if (g_current) Log::Error("a second engine was created; the newest one is current");
  // What was set up before the engine existed (the log file, say) becomes this engine's.
  context_ = EngineContext::TakeDetached();
  // Has to come before the Time reset, since the static accessors reach their state through the
  // current engine's context.
  g_current = this;
  Time::Raw() = Time::State{};
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  active_ = std::make_unique<Scene>("", -1);
  active_->loaded_ = true;
}

Engine::~Engine() {
  active_.reset();
  persistent_.reset();
  systems_.clear();
  // Tear the state down while this engine is still current, so destructors reach their own.
  Engine* previous = g_current;
  g_current = this;
  context_->Clear();
  // A newer engine stays current; otherwise null makes Exists() false, and components destroyed
  // later skip unregistering.
  g_current = previous == this ? nullptr : previous;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::Exists() { return g_current != nullptr; }

void Engine::AddSystemPtr(std::unique_ptr<System> s) {
  // A system may be added from inside a system call (say, on first use from a click handler);
  // growing systems_ under the loop would invalidate it, so it waits for the loop to end.
  if (systemLoopDepth_ > 0) {
    addedSystems_.push_back(std::move(s));
    return;
  }
  systems_.push_back(std::move(s));
  // A stable sort keeps systems of equal order in the sequence they were added: with orders 10 and
  // 20 present, another 10 lands between them.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](auto& a, auto& b) { return a->order() < b->order(); });
}

// Called at loop depth 0, so AddSystemPtr inserts into systems_ instead of queueing again.
void Engine::MergeAddedSystems() {
  std::vector<std::unique_ptr<System>> added;
  added.swap(addedSystems_);
  for (auto& s : added) AddSystemPtr(std::move(s));
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
  // The depth counts nested loops, and only the outermost one merges. A system added during
  // PollInput misses that pass but takes part in the passes after it.
  ++systemLoopDepth_;
  for (auto& s : systems_) fn(*s);
  --systemLoopDepth_;
  if (systemLoopDepth_ == 0 && !addedSystems_.empty()) MergeAddedSystems();
}

// --- scenes -------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  registry_[std::move(name)] = Registration{buildIndex, std::move(builder)};
}

std::string Engine::SceneNameAt(int buildIndex) const {
  // The map is ordered by name, so if two scenes share a build index, the name that sorts first is
  // returned.
  for (auto& [name, reg] : registry_)
    if (reg.buildIndex == buildIndex) return name;
  return {};
}

bool Engine::LoadScene(const std::string& name) {
  if (!registry_.count(name)) {
    Log::Error("scene '{}' is not registered", name);
    return false;
  }
  // A later request made before the load replaces this one.
  pendingLoad_ = name;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("no scene at build position {}", buildIndex);
    return false;
  }
  return LoadScene(name);
}

void Engine::LoadSceneNow(const std::string& name) {
  if (!registry_.count(name)) {
    Log::Error("scene '{}' is not registered", name);
    return;
  }
  // pendingLoad_ is left alone, so an earlier LoadScene request still takes effect at the start of
  // the next uncovered frame.
  PerformLoad(name);
}

Scene& Engine::targetScene() { return building_ ? *building_ : *active_; }

void Engine::UnloadActive() {
  if (!active_) return;
  // Systems hear of the unload while the scene's objects still exist. The loop below tests the
  // root list afresh each time, so a root added by an OnDestroy is destroyed too.
  ForEachSystem([&](System& s) { s.SceneUnloading(*active_); });
  while (!active_->roots_.empty()) DestroyNow(*active_->roots_.back());
  active_.reset();
}

void Engine::PerformLoad(const std::string& name) {
  FlushDestroys();
  UnloadActive();
  const Registration& reg = registry_.at(name);
  active_ = std::make_unique<Scene>(name, reg.buildIndex);
  // While this is set, targetScene() sends new objects to the scene under construction. The roots
  // are refreshed only after the builder has returned, so their created calls find the whole scene
  // in place.
  building_ = active_.get();
  reg.builder(*active_);
  building_ = nullptr;
  active_->loaded_ = true;
  // A root's created call may move it out of the scene (DontDestroyOnLoad) or add roots; walk a
  // snapshot so that no root is skipped.
  std::vector<std::pair<GameObject*, std::shared_ptr<LifeToken>>> roots;
  roots.reserve(active_->roots_.size());
  // The shared life token can still be read after an earlier root's call has destroyed this root,
  // when the raw pointer would dangle.
  for (auto& root : active_->roots_) roots.emplace_back(root.get(), root->Life());
  for (auto& [root, life] : roots)
    if (life->alive) root->RefreshActive(true);
}

void Engine::ForEachRoot(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (std::size_t i = 0; i < s->roots_.size(); ++i) fn(*s->roots_[i]);
  }
}

std::size_t Engine::ObjectCount() const {
  std::size_t n = 0;
  std::function<void(const GameObject&)> count = [&](const GameObject& o) {
    ++n;
    for (auto& c : o.children()) count(*c);
  };
  ForEachRoot([&](GameObject& root) { count(root); });
  return n;
}

// --- behaviours ------------------------------------------------------------------------------

void Engine::RegisterBehaviour(Component& c) {
  // An index of -1 means unregistered, so registering twice has no effect.
  if (!c.IsBehaviour() || c.registryIndex_ != static_cast<std::size_t>(-1)) return;
  c.registryIndex_ = behaviours_.size();
  behaviours_.push_back(&c);
}

void Engine::UnregisterBehaviour(Component& c) {
  // The destructor calls this again after NotifyDestroyed has; by then the index is -1, the
  // largest size_t, and fails the range test. The slot is set to null, not erased, because a loop
  // over behaviours_ may be running and the other indices must hold.
  if (c.registryIndex_ < behaviours_.size() && behaviours_[c.registryIndex_] == &c) {
    // Needs registryIndex_ for its search, so it runs before the index is cleared.
    if (c.started_) RemoveFrameCallee(c);
    behaviours_[c.registryIndex_] = nullptr;
    behavioursHaveHoles_ = true;
  }
  c.registryIndex_ = static_cast<std::size_t>(-1);
  // Only a queued component is in the queue; a scene unloaded before its first frame would
  // otherwise search the whole queue once per component.
  if (c.startQueued_) std::erase(startQueue_, &c);
}

void Engine::CompactBehaviours() {
  if (!behavioursHaveHoles_) return;
  std::erase(behaviours_, nullptr);
  // Erasing keeps the relative order, so the per-call lists stay sorted once renumbered: from [A,
  // null, C], C moves from index 2 to 1 and its list entries change from order 2 to 1.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  for (auto& list : frameCallees_) {
    std::erase_if(list, [](const FrameCallee& f) { return !f.component; });
    for (FrameCallee& f : list) f.order = f.component->registryIndex_;
  }
  behavioursHaveHoles_ = false;
}

void Engine::AddFrameCallee(Component& c) {
  if (c.registryIndex_ >= behaviours_.size()) return;  // not one the engine calls
  const unsigned calls = c.frameCalls();
  // Listed in the order of the FrameCallList values, because i also picks the list in
  // frameCallees_.
  const unsigned bits[kFrameCallLists] = {kUpdateCall, kFixedStepCall, kLateUpdateCall};
  for (int i = 0; i < kFrameCallLists; ++i) {
    if (!(calls & bits[i])) continue;
    auto& list = frameCallees_[i];
    // Components mostly start in the order they were made: the place is usually the end.
    auto at = list.end();
    while (at != list.begin() && std::prev(at)->order > c.registryIndex_) --at;
    list.insert(at, FrameCallee{&c, c.registryIndex_});
  }
}

void Engine::RemoveFrameCallee(Component& c) {
  for (auto& list : frameCallees_) {
    // The lists are sorted by order, holes included, so a binary search finds the entry. It is
    // nulled and not erased, since ForEachBehaviour may be walking this list.
    auto at =
        std::lower_bound(list.begin(), list.end(), c.registryIndex_,
                         [](const FrameCallee& f, std::size_t order) { return f.order < order; });
    if (at != list.end() && at->component == &c) at->component = nullptr;
  }
}

void Engine::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_ || !c.IsBehaviour()) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

bool Engine::WakeComponent(Component& c) {
  GameObject* obj = c.owner_;
  if (!obj || !c.Alive()) return obj && obj->activeInHierarchy();
  if (!c.created_) {
    // Set before the call, so a nested wake from inside OnCreate cannot create the component
    // twice.
    c.created_ = true;
    c.OnCreate();
    if (!obj->activeInHierarchy()) return false;
  }
  if (c.enabled_ && !c.enabledCalled_ && c.Alive()) {
    c.enabledCalled_ = true;
    c.OnEnable();
    // OnEnable runs at each switch-on, but a component that has started is not queued for OnStart
    // again.
    if (!c.started_) QueueStart(c);
  }
  return obj->activeInHierarchy();
}

void Engine::SleepComponent(Component& c) {
  if (!c.enabledCalled_) return;
  // Cleared before the call, so switching off again from inside OnDisable does not repeat it. A
  // component whose OnEnable never ran gets no OnDisable.
  c.enabledCalled_ = false;
  c.OnDisable();
}

Engine::TreeWalk::~TreeWalk() {
  // Only the end of the outermost walk runs the changes; the flag keeps walks begun by a change
  // from starting a second drain of the same list.
  if (--engine_.treeWalkDepth_ > 0 || engine_.runningTreeChanges_) return;
  engine_.runningTreeChanges_ = true;
  // A change may switch objects on or off, and a walk it starts may defer more: run until none
  // is left.
  for (std::size_t i = 0; i < engine_.deferredTreeChanges_.size(); ++i) {
    // Moved out first, as the change may append to the list and reallocate it while it runs.
    auto change = std::move(engine_.deferredTreeChanges_[i]);
    change();
  }
  engine_.deferredTreeChanges_.clear();
  engine_.runningTreeChanges_ = false;
}

void Engine::DeferTreeChange(std::function<void()> change) {
  if (treeWalkDepth_ == 0) {
    change();
    return;
  }
  deferredTreeChanges_.push_back(std::move(change));
}

// Runs once a frame, before the physics steps, so OnStart comes ahead of a component's first
// per-frame call. One enabled during OnUpdate starts in the next frame.
void Engine::RunStarts() {
  // A start may enable more components; they start in this same pass.
  while (!startQueue_.empty()) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      Component* c = batch[i];
      if (!c) continue;
      c->startQueued_ = false;
      // A component that is off by now leaves the queue unstarted; WakeComponent queues it again
      // when it is next enabled.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      AddFrameCallee(*c);  // before its start, which may destroy it
      c->OnStart();
    }
  }
}

template <class Fn>
void Engine::ForEachBehaviour(FrameCallList list, Fn fn) {
  const auto& callees = frameCallees_[list];
  for (std::size_t i = 0; i < callees.size(); ++i) {
    Component* c = callees[i].component;
    // Tested right before the call, so a component that an earlier one switched off or destroyed
    // in this pass is skipped.
    if (c && c->isActiveAndEnabled()) fn(*c);
  }
}

// --- destroy ----------------------------------------------------------------------------------

void Engine::QueueDestroy(GameObject& obj, float delay) {
  // Due on the game clock: at time 10 a delay of 2 gives 12, and the first flush at or after 12
  // destroys the object. The token tells that flush whether the object has gone sooner.
  destroyObjects_.push_back({&obj, obj.Life(), Time::time() + delay});
}

void Engine::QueueDestroy(Component& c) {
  if (c.As<Transform>()) {
    Log::Error("a Transform cannot be destroyed on its own");
    return;
  }
  destroyComponents_.push_back(&c);
}

void Engine::NotifyDestroyed(Component& c) {
  ForEachSystem([&](System& s) { s.ComponentDestroyed(c); });
  // A component that was never created gets no OnDestroy. The scheduler forgets it afterwards, so
  // that whatever OnDestroy scheduled on it is covered as well.
  if (c.created_) c.OnDestroy();
  scheduler_.Forget(c);
  UnregisterBehaviour(c);
}

void Engine::DestroyNow(GameObject& obj) {
  BumpTreeVersion();
  if (obj.activeInHierarchy_) {
    // Cleared before Deactivate, so the object already counts as inactive in the calls that
    // follow.
    obj.activeInHierarchy_ = false;
    obj.Deactivate();
  }
  std::vector<Component*> all;
  obj.CollectComponents(all);
  // Every component in the tree is notified before one is marked, so an OnDestroy can still find
  // its siblings alive.
  for (Component* c : all) NotifyDestroyed(*c);
  for (Component* c : all) c->MarkDestroyed();
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.MarkDestroyed();
    for (auto& child : o.children_) mark(*child);
  };
  mark(obj);
  auto& list = obj.parent_ ? obj.parent_->children_ : obj.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &obj; });
  if (it != list.end()) {
    // Ownership is taken out of the list first, so the object is freed at the end of this block,
    // when the list is consistent again.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
  }
}

void Engine::FlushDestroys() {
  // Read once for all rounds. A destroy queued with no delay from an OnDestroy is due at this same
  // time and goes in the next round.
  const double now = Time::time();
  // Destroying may queue more destroys (from OnDestroy); run until none is due, within reason.
  constexpr int kRounds = 8;
  bool settled = false;
  for (int round = 0; round < kRounds && !settled; ++round) {
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      // The component may have gone with its object already.
      GameObject* owner = c->owner_;
      bool found = false;
      if (owner && owner->Alive())
        for (auto& p : owner->components_) found = found || p.get() == c;
      if (!found || !c->Alive()) continue;
      BumpTreeVersion();
      // The order matters: OnDisable comes before OnDestroy, and the owner's list drops the
      // component last.
      SleepComponent(*c);
      NotifyDestroyed(*c);
      c->MarkDestroyed();
      std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
    }
    std::vector<DelayedDestroy> due;
    // Due entries are collected before any is destroyed, because DestroyNow may queue more and
    // invalidate the iterator. Life is checked again below, as a due child may have gone with its
    // due parent.
    for (auto it = destroyObjects_.begin(); it != destroyObjects_.end();) {
      if (!it->life->alive) {
        it = destroyObjects_.erase(it);
      } else if (it->due <= now) {
        due.push_back(*it);
        it = destroyObjects_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& d : due)
      if (d.life->alive) DestroyNow(*d.obj);
    settled = destroyComponents_.empty() &&
              std::none_of(destroyObjects_.begin(), destroyObjects_.end(),
                           [now](auto& d) { return d.due <= now && d.life->alive; });
  }
  if (!settled)
    Log::Error(
        "destroy: still {} components and objects due after {} rounds (each destroy "
        "queues another); the rest waits for the next flush",
        destroyComponents_.size() +
            std::count_if(destroyObjects_.begin(), destroyObjects_.end(),
                          [now](auto& d) { return d.due <= now && d.life->alive; }),
        kRounds);
  CompactBehaviours();
}

// --- frame ------------------------------------------------------------------------------------

void Engine::DeliverAppEvents() {
  std::vector<AppEvent> events;
  // Events queued by a handler go to the emptied list and wait for the next delivery.
  events.swap(appEvents_);
  for (const AppEvent& e : events) {
    if (e.kind == AppEvent::Focus)
      hasFocus_ = e.value;
    else
      paused_ = e.value;
    // Walks the whole registry, not the per-call lists, so components that have not started yet
    // are told too.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Component* c = behaviours_[i];
      if (!c || !c->isActiveAndEnabled()) continue;
      if (e.kind == AppEvent::Focus)
        c->OnApplicationFocus(e.value);
      else
        c->OnApplicationPause(e.value);
    }
  }
}

void Engine::RunStep(float dt) {
  Time::State& clock = Time::Raw();
  ++clock.stepCount;
  clock.inFixedStep = true;
  // Components and waiting sequences act first, so the systems' physics sees what they changed in
  // this step.
  ForEachBehaviour(kFixedStepList, [](Component& c) { c.OnFixedStep(); });
  scheduler_.ResumePhysicsStep();
  ForEachSystem([&](System& s) { s.PhysicsStep(dt); });
  clock.inFixedStep = false;
}

void Engine::CoveredFrame() {
  ForEachSystem([](System& s) { s.PollInput(); });
  ForEachSystem([](System& s) { s.Update(0); });
  ForEachSystem([](System& s) { s.LateUpdate(); });
  RenderMoment();
  // Zero-delay destroys still take effect here, while delayed ones come no closer because game
  // time stands still.
  FlushDestroys();
}

FrameTimer& Engine::EnableFrameTimer(std::function<double()> clock,
                                     std::function<ThreadUsage()> usage) {
  frameTimer_ = std::make_unique<FrameTimer>(std::move(clock), std::move(usage));
  return *frameTimer_;
}

// Frame and RenderMoment hold a raw pointer to the timer while they run, so it must not be freed
// in the middle of a frame.
void Engine::DisableFrameTimer() { frameTimer_.reset(); }

void Engine::RenderMoment() {
  FrameTimer* timer = frameTimer_.get();
  ForEachSystem([&](System& s) {
    const FramePart part = timer ? s.framePart() : FramePart::Logic;
    if (part == FramePart::Logic) {
      s.Render();
      return;
    }
    const FrameReading start = timer->Now();
    s.Render();
    const FrameReading spent = timer->Now() - start;
    timer->Add(part, spent);
    // Summed so that Frame can take it out of the logic time: if the moments last 10 ms, with 2 ms
    // of UI list and 3 ms of drawing, Logic gets 5 ms.
    timedPicture_ += spent;
  });
}

void Engine::Frame(float realSeconds) {
  FrameTimer* timer = frameTimer_.get();
  if (!timer) {
    RunMoments(realSeconds);
    return;
  }
  // A window opens the record before its events; a headless loop leaves it to the engine.
  const bool own = !timer->inFrame();
  if (own) timer->BeginFrame();
  timedPicture_ = FrameReading{};
  const FrameReading start = timer->Now();
  RunMoments(realSeconds);
  timer->Add(FramePart::Logic, timer->Now() - start - timedPicture_);
  if (own) timer->EndFrame();
}

void Engine::RunMoments(float realSeconds) {
  Time::State& clock = Time::Raw();
  // A pending load and queued app events are left untouched here and are handled in the first
  // uncovered frame.
  if (covered_) {
    ++clock.frameCount;
    clock.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, Time::kMaxFrame);
    clock.deltaTime = 0;
    clock.unscaledTime += clock.unscaledDeltaTime;
    CoveredFrame();
    return;
  }
  // 1. a requested scene load, pending destroys
  if (pendingLoad_) {
    // Copied and cleared before loading, so a LoadScene call made during the load is kept for the
    // next frame.
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    PerformLoad(name);
  }
  FlushDestroys();

  // Advance the clock for this frame.
  ++clock.frameCount;
  // The clamp turns a negative time into 0 and cuts a long stall to kMaxFrame, which also limits
  // how many physics steps can pile up.
  clock.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, Time::kMaxFrame);
  clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
  clock.unscaledTime += clock.unscaledDeltaTime;
  clock.time += clock.deltaTime;
  clock.accumulator += clock.deltaTime;

  // 2. input and app events
  ForEachSystem([](System& s) { s.PollInput(); });
  DeliverAppEvents();

  // 3. before-first-frame calls
  RunStarts();

  // 4. physics steps
  ForEachSystem([](System& s) { s.BeforeSteps(); });
  // Runs as many whole steps as have built up: 2.5 steps' worth gives two, and half a step carries
  // over. The small tolerance keeps rounding from pushing a step that is just due into the next
  // frame.
  while (clock.accumulator >= Time::kFixedStep - 1e-6) {
    clock.accumulator -= Time::kFixedStep;
    RunStep(Time::kFixedStep);
  }

  // 5. per-frame calls, due sequences and delayed calls, then tweens and animators
  ForEachBehaviour(kUpdateList, [](Component& c) { c.OnUpdate(); });
  scheduler_.ResumeFrame();
  scheduler_.RunDueInvokes();
  ForEachSystem([&](System& s) { s.Update(clock.deltaTime); });

  // 6. after-frame calls
  ForEachBehaviour(kLateUpdateList, [](Component& c) { c.OnLateUpdate(); });
  ForEachSystem([](System& s) { s.LateUpdate(); });

  // 7. render, end-of-frame sequences, destroys
  RenderMoment();
  scheduler_.ResumeEndOfFrame();
  // Objects queued for destruction during the frame stay in the tree through the drawing above and
  // go here.
  FlushDestroys();
}

}  // namespace eng
