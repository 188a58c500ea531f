/*
 * Creates, finds, switches, moves and copies the objects of a scene tree. An object is owned by
 * one list, its parent's children_ or its scene's roots_, and a move passes the unique_ptr from
 * list to list, so references to the object stay valid. Changes of the active state go through
 * RefreshActive, which wakes or sleeps components through the Engine and passes the change down.
 * Those walks hold an Engine::TreeWalk, and SetParent postpones its move while one is open.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeVersion.h"

namespace eng {

namespace {
// The container that owns `obj`: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>& OwnerList(
    GameObject& obj, Scene& scene, std::vector<std::unique_ptr<GameObject>>& sceneRoots) {
  (void)scene;
  // children() gives a const view of a vector that is not itself const, so the cast may be used to
  // change it.
  if (obj.parent())
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(obj.parent()->children());
  return sceneRoots;
}
}  // namespace

GameObject::GameObject() = default;

GameObject::~GameObject() {
  // Comes before any child or component is destroyed. Create adds the Transform first, so popping
  // from the back destroys it last and transform_ stays usable for the other components'
  // destructors.
  MarkDestroyed();
  // Children go first, then components in reverse order of adding.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject());
  obj->SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  t->SetName(obj->Name());
  t->owner_ = obj.get();
  // transform_ is a plain pointer into components_, which owns the Transform; it is taken before
  // the move empties `t`.
  obj->transform_ = t.get();
  obj->components_.push_back(std::move(t));
  GameObject& ref = *obj;
  BumpTreeVersion();
  if (parent) {
    obj->parent_ = parent;
    obj->scene_ = parent->scene_;
    // Copied directly instead of through RefreshActive, so no wake call is made here; components
    // added later are woken by Attach if the object is active.
    obj->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    Scene& scene = Engine::Current().targetScene();
    obj->scene_ = &scene;
    // A root made while its scene is not yet loaded starts inactive, so components added to it are
    // not woken by Attach.
    obj->activeInHierarchy_ = scene.loaded_;
    scene.roots_.push_back(std::move(obj));
  }
  return ref;
}

namespace {
GameObject* FindActive(GameObject& obj, std::string_view name) {
  // An inactive object ends the search of its whole branch.
  if (!obj.activeInHierarchy() || !obj.Alive()) return nullptr;
  if (obj.Name() == name) return &obj;
  for (auto& child : obj.children())
    if (auto* found = FindActive(*child, name)) return found;
  return nullptr;
}

void CollectTagged(GameObject& obj, std::string_view tag, std::vector<GameObject*>& out) {
  if (!obj.activeInHierarchy() || !obj.Alive()) return;
  if (obj.tag() == tag) out.push_back(&obj);
  for (auto& child : obj.children()) CollectTagged(*child, tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Current().ForEachRoot([&](GameObject& root) {
    // The callback cannot stop the loop over the roots, so this test keeps the first match.
    if (!found) found = FindActive(root, name);
  });
  return found;
}

std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachRoot([&](GameObject& root) { CollectTagged(root, tag, out); });
  return out;
}

// Out-of-range layers are pulled to the nearest end: -1 becomes 0 and 40 becomes 31.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& child : children_)
    if (child->Name() == name && child->Alive()) return child.get();
  return nullptr;
}

// Takes one name per turn: "a/b" looks up "a", leaves "b", then looks up "b" and leaves nothing. A
// missing step makes `at` null and ends the loop; an empty path returns this object.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* at = this;
  while (at && !path.empty()) {
    auto slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

void GameObject::SetActive(bool on) {
  activeSelf_ = on;
  // An object without a parent follows its scene's loaded flag. Under an inactive parent only
  // activeSelf_ changes, and it takes effect when the parent is switched on.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->loaded_);
  RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && Alive();
  // Without a change there is nothing to pass on, so the walk stops at this branch.
  if (now == activeInHierarchy_) return;
  // Set before the calls below, so that code they run sees the new state and Activate can notice
  // being switched off again.
  activeInHierarchy_ = now;
  BumpTreeVersion();
  if (now)
    Activate();
  else
    Deactivate();
}

void GameObject::Activate() {
  Engine& engine = Engine::Current();
  Engine::TreeWalk walk(engine);
  // Goes by index and rereads the size each turn, because waking a component may add others and
  // move the vector's storage.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy_) return;  // a call switched us off again
    // A false result ends the activation here, children included.
    if (!engine.WakeComponent(*components_[i])) return;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!activeInHierarchy_) return;
    children_[i]->RefreshActive(true);
  }
}

void GameObject::Deactivate() {
  Engine& engine = Engine::Current();
  Engine::TreeWalk walk(engine);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    engine.SleepComponent(*c);
    // Stops the component's scheduled work as well; ComponentEnabledChanged makes no such call.
    engine.scheduler().StopAll(*c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->SetName(Name());
  Component* raw = c.get();
  // Stored before it is registered and woken, so that GetComponent already finds it from the calls
  // that waking runs.
  components_.push_back(std::move(c));
  BumpTreeVersion();
  Engine& engine = Engine::Current();
  engine.RegisterBehaviour(*raw);
  // On an inactive object the component is registered but not woken; Activate does that later.
  if (!activeInHierarchy_) return;
  Engine::TreeWalk walk(engine);
  engine.WakeComponent(*raw);
}

void GameObject::ComponentEnabledChanged(Component& c) {
  BumpTreeVersion();
  // On an inactive object the flag alone changes, with no wake or sleep call.
  if (!activeInHierarchy_ || !c.Alive()) return;
  Engine& engine = Engine::Current();
  Engine::TreeWalk walk(engine);
  if (c.enabled_)
    engine.WakeComponent(c);
  else
    engine.SleepComponent(c);
}

void GameObject::CollectComponents(std::vector<Component*>& out) {
  // Children come before the object's own components, so the deepest ones are listed first.
  for (auto& child : children_) child->CollectComponents(out);
  for (auto& c : components_) out.push_back(c.get());
}

void GameObject::SetSceneRecursive(Scene* scene) {
  // Each object keeps its own scene pointer, so a move between scenes has to update the whole
  // subtree.
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  Engine& engine = Engine::Current();
  if (engine.inTreeWalk()) {
    // Moving an object while a tree is being switched on or off would make the walk skip or
    // repeat objects; the move waits for the walk to end.
    engine.DeferTreeChange([this, life = Life(), newParent,
                            parentLife = newParent ? newParent->Life() : nullptr, keepWorld] {
      // Either object may be gone by the time this runs, so the captured life records are tested
      // before the pointers are used. A null parentLife means a move to the scene's roots.
      if (life->alive && (!parentLife || parentLife->alive)) SetParent(newParent, keepWorld);
    });
    return;
  }
  if (newParent == parent_) return;
  // Climbs from the new parent to its root; meeting this object, also as newParent itself, would
  // close a loop.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("cannot parent '{}' under its own descendant", Name());
      return;
    }
  // The world pose has to be read before parent_ changes, since it depends on the old parent.
  Vec3 pos = transform_->position();
  Quat rot = transform_->rotation();
  Vec3 scale = transform_->lossyScale();

  auto& from = OwnerList(*this, *scene_, scene_->roots_);
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Takes ownership before the erase, which would otherwise destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  parent_ = newParent;
  transform_->InvalidateWorld();
  BumpTreeVersion();
  if (newParent) {
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (keepWorld) {
    transform_->SetPosition(pos);
    transform_->SetRotation(rot);
    Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
    // Divides the parent's scale out: world scale 2 under a parent of -4 gives 2 / 4 * -1 = -0.5,
    // and -0.5 * -4 is 2 again. The floor of 1e-6 avoids dividing by zero; on an axis where the
    // parent's scale is 0, sign makes the local scale 0.
    transform_->SetLocalScale(scale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) *
                              glm::sign(parentScale));
  }
  // Comes last, so that components woken or put to sleep by the move find the new parent, scene
  // and pose in place.
  RefreshActive(newParent ? newParent->activeInHierarchy_ : scene_->loaded_);
}

// The copy starts without a scene and inactive in the hierarchy, whatever the original's state;
// Instantiate places the top object and then activates it.
std::unique_ptr<GameObject> GameObject::CloneTree(CloneContext& ctx) const {
  auto copy = std::unique_ptr<GameObject>(new GameObject());
  copy->SetName(Name());
  copy->tag_ = tag_;
  copy->layer_ = layer_;
  copy->activeSelf_ = activeSelf_;
  ctx.Map(this, copy.get());
  Engine& engine = Engine::Current();
  for (auto& c : components_) {
    if (!c->Alive()) continue;
    auto cc = c->Clone();
    ctx.Map(c.get(), cc.get());
    cc->owner_ = copy.get();
    // Points transform_ at the copy's own Transform, not at the original's.
    if (c.get() == transform_) copy->transform_ = static_cast<Transform*>(cc.get());
    engine.RegisterBehaviour(*cc);
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : children_) {
    if (!child->Alive()) continue;
    auto cc = child->CloneTree(ctx);
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

void Destroy(GameObject* obj, float delay) {
  // Null and no longer living objects are ignored; the removal itself is left to the engine's
  // queue.
  if (obj && obj->Alive()) Engine::Current().QueueDestroy(*obj, delay);
}

void Destroy(Component* c) {
  if (c && c->Alive()) Engine::Current().QueueDestroy(*c);
}

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
  std::unique_ptr<GameObject> copy;
  {
    CloneContext ctx;
    copy = original.CloneTree(ctx);
    // Waits until the whole tree is copied, because a Ref may point to an object that is cloned
    // later than its holder.
    ctx.Remap();
  }
  GameObject& ref = *copy;
  BumpTreeVersion();
  bool parentActive;
  if (parent) {
    copy->parent_ = parent;
    copy->SetSceneRecursive(parent->scene_);
    parentActive = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(copy));
  } else {
    Scene& scene = Engine::Current().targetScene();
    copy->SetSceneRecursive(&scene);
    parentActive = scene.loaded_;
    scene.roots_.push_back(std::move(copy));
  }
  // The copy is still inactive, so this is where its components wake, after it has its place and
  // its Refs point into the copy.
  ref.RefreshActive(parentActive);
  return ref;
}

void DontDestroyOnLoad(GameObject& obj) {
  Engine& engine = Engine::Current();
  if (obj.parent()) {
    Log::Warning("DontDestroyOnLoad only works on root objects: '{}'", obj.Name());
    return;
  }
  Scene& to = engine.persistentScene();
  if (obj.scene() == &to) return;
  auto& from = obj.scene()->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &obj; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  self->SetSceneRecursive(&to);
  to.roots_.push_back(std::move(self));
  // Passes true instead of a loaded flag: roots of the persistent scene count as having an active
  // parent, so an object that was waiting for its scene to load wakes here.
  obj.RefreshActive(true);
}

}  // namespace eng
