#pragma once
// GameObject: a node of a scene's tree with a name, tag, layer, active flag, a Transform and
// components. Objects own their children and their components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;
class GameObject;
GameObject& Instantiate(const GameObject& original, GameObject* parent);
void DontDestroyOnLoad(GameObject& obj);

class GameObject : public Object {
 public:
  /// Creates an object under `parent`, or as a root of the active scene (or the scene being built).
  static GameObject& Create(std::string name, GameObject* parent = nullptr);
  /// The first active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  /// Every active object with this tag in the loaded scenes.
  static std::vector<GameObject*> FindAllWithTag(std::string_view tag);

  ~GameObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off; disabled / enabled calls follow for the whole subtree.
  void SetActive(bool on);

  /// Adds a component; on an active object outside scene building its created and enabled
  /// calls run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The same list written into `out` (cleared first), so a per-frame caller reuses its storage.
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  /// Calls `visit(T&)` for each live T on this object, in order, without building a list.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The same list appended to `out` (cleared first).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  /// The direct child with this name (active or not), or null.
  GameObject* FindChild(std::string_view name) const;
  /// A descendant by path "a/b/c" (active or not), or null.
  GameObject* FindPath(std::string_view path) const;

  /// Moves this object under a new parent (null: a root of its scene), keeping its world pose
  /// when `keepWorld` is set.
  void SetParent(GameObject* parent, bool keepWorld = true);

  /// Called by Component when its enabled flag changes.
  void ComponentEnabledChanged(Component& c);

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend GameObject& Instantiate(const GameObject&, GameObject*);
  friend void DontDestroyOnLoad(GameObject&);
  GameObject();
  GameObject(const GameObject&) = delete;

  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
  void RefreshActive(bool parentActive);
  void Activate();
  void Deactivate();
  void CollectComponents(std::vector<Component*>& out);
  std::unique_ptr<GameObject> CloneTree(class CloneContext& ctx) const;
  void SetSceneRecursive(Scene* scene);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

/// Removes the object at the end of this frame, or after `delay` game seconds.
void Destroy(GameObject* obj, float delay = 0);
/// Removes the component at the end of this frame.
void Destroy(Component* c);
/// Deep-copies an object tree; Refs inside it point into the copy. Parent null: a scene root.
GameObject& Instantiate(const GameObject& original, GameObject* parent);
inline GameObject& Instantiate(const GameObject& original) {
  return Instantiate(original, nullptr);
}
/// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject& obj);

// --- template definitions -------------------------------------------------------------------

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (c->Alive())
      if (auto* t = c->As<T>()) return t;
  return nullptr;
}

template <class T, class Visit>
void GameObject::ForEachComponent(Visit&& visit) const {
  for (auto& c : components_)
    if (c->Alive())
      if (auto* t = c->As<T>()) visit(*t);
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  out.clear();
  ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  GetComponents<T>(out);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  AppendComponentsInChildren<T>(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren<T>(out, includeInactive);
  return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
  for (auto& child : children_) child->AppendComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace eng

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
}  // namespace eng
