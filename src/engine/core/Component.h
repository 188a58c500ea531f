#pragma once
// Component: a piece of behaviour or data attached to a GameObject, with the lifecycle calls the
// engine makes (created, enabled, before first frame, per frame, per step, after frame, ...).

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Component;
struct Collision;

/// Names a component class and, through `base`, the component classes it derives from, so a
/// lookup by type is a walk of a few pointers instead of a dynamic_cast.
struct ComponentType {
  const ComponentType* base = nullptr;
};

/// The ComponentType of class T. T names its parent class as `ComponentParent` (ComponentT does
/// it for concrete classes; an abstract component base declares it by hand).
template <class T>
struct ComponentTypeOf {
  static constexpr ComponentType value{&ComponentTypeOf<typename T::ComponentParent>::value};
};
template <>
struct ComponentTypeOf<Component> {
  static constexpr ComponentType value{nullptr};
};

/// The per-frame calls a component class can override. The engine makes each only on components
/// whose class overrides it: a race keeps hundreds of idle components (its pages' widgets) that
/// a pass would otherwise visit three times a frame for nothing.
enum FrameCall : unsigned {
  kUpdateCall = 1u << 0,
  kFixedStepCall = 1u << 1,
  kLateUpdateCall = 1u << 2,
  kEveryFrameCall = kUpdateCall | kFixedStepCall | kLateUpdateCall,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  // Every component class names itself and its parent; lookups by type rely on it.
  using ComponentSelf = Component;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  /// The class this component was made as; ComponentT supplies it.
  virtual const ComponentType& componentType() const { return ComponentTypeOf<Component>::value; }
  /// This component as a T, or null when it is not one (T a component class or any interface).
  template <class T>
  T* As();
  template <class T>
  const T* As() const;

  /// The component's own switch; it only runs while its object is active in the hierarchy too.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // --- timed sequences -------------------------------------------------------------------
  /// Starts a sequence on this component; its first step runs before this returns.
  RoutineId StartRoutine(const char* name, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutine(const char* name);
  void StopAllRoutines();

  // --- delayed and repeating calls (game time) ------------------------------------------
  template <class T>
  void Invoke(void (T::*fn)(), float delay);
  template <class T>
  void InvokeRepeating(void (T::*fn)(), float delay, float rate);
  template <class T>
  void CancelInvoke(void (T::*fn)());
  void CancelInvoke();
  template <class T>
  bool IsInvoking(void (T::*fn)()) const;
  bool IsInvoking() const;

  /// Deep copy used by Instantiate; ComponentT provides it.
  virtual std::unique_ptr<Component> Clone() const = 0;

  // --- lifecycle, called by the engine ---------------------------------------------------
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedStep() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Whether the engine sends this component per-frame calls. Data-only components say no.
  virtual bool IsBehaviour() const { return true; }
  /// The FrameCalls this component's class overrides (ComponentT works them out).
  virtual unsigned frameCalls() const { return kEveryFrameCall; }
  /// Whether this component only shows its object (a mesh): nothing but the picture reads where
  /// the object stands, so an engine that nothing draws may leave its pose still.
  virtual bool OnlyShows() const { return false; }

 protected:
  /// The owning object, or null before the component is attached.
  GameObject* owner() const { return owner_; }

 private:
  friend class GameObject;
  friend class Engine;
  using InvokeKey = std::array<unsigned char, 2 * sizeof(void*)>;
  template <class T>
  static InvokeKey KeyOf(void (T::*fn)());
  void ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float rate);
  void CancelInvokeKey(const InvokeKey& key);
  bool IsInvokingKey(const InvokeKey& key) const;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // OnCreate has run
  bool started_ = false;        // OnStart has run
  bool enabledCalled_ = false;  // OnEnable ran more recently than OnDisable
  bool startQueued_ = false;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

/// Whether class T leaves Component's own per-frame call in place: naming it through T then
/// yields a pointer to Component's member. An override that T keeps out of reach counts as an
/// override.
template <class T>
concept InheritsOnUpdate = requires {
  { &T::OnUpdate } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsOnFixedStep = requires {
  { &T::OnFixedStep } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept InheritsOnLateUpdate = requires {
  { &T::OnLateUpdate } -> std::same_as<void (Component::*)()>;
};

template <class T>
constexpr unsigned FrameCallsOf() {
  return (InheritsOnUpdate<T> ? 0u : kUpdateCall) | (InheritsOnFixedStep<T> ? 0u : kFixedStepCall) |
         (InheritsOnLateUpdate<T> ? 0u : kLateUpdateCall);
}

/// Base to derive components from: supplies Clone() by copy construction.
template <class Derived, class Base = Component>
class ComponentT : public Base {
  static_assert(std::is_same_v<typename Base::ComponentSelf, Base>,
                "a component base class must declare ComponentSelf and ComponentParent");

 public:
  using ComponentSelf = Derived;
  using ComponentParent = Base;
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  const ComponentType& componentType() const override { return ComponentTypeOf<Derived>::value; }
  unsigned frameCalls() const override { return FrameCallsOf<Derived>(); }
};

template <class T>
T* Component::As() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Component, U>) {
    static_assert(std::is_same_v<typename U::ComponentSelf, U>,
                  "derive the component through ComponentT (or declare ComponentSelf)");
    const ComponentType* wanted = &ComponentTypeOf<U>::value;
    for (const ComponentType* t = &componentType(); t; t = t->base)
      if (t == wanted) return static_cast<T*>(this);
    return nullptr;
  } else {
    return dynamic_cast<T*>(this);
  }
}

template <class T>
const T* Component::As() const {
  return const_cast<Component*>(this)->As<const T>();
}

}  // namespace eng

#include "engine/core/Component.inl"
