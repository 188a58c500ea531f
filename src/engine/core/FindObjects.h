#pragma once
// Looks up the first live component of a type on the active objects of every loaded scene (the
// active scene first, then the objects kept across loads). For dispatches that find their handler
// anew each time rather than holding a reference.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

/// The first active-and-enabled component of type T (a class or an interface it implements), or
/// null. Searches depth first in scene order.
template <class T>
T* FindObjectOfType() {
  if (!Engine::Exists()) return nullptr;
  T* found = nullptr;
  Engine::Current().ForEachRoot([&found](GameObject& root) {
    if (found || !root.activeInHierarchy()) return;
    for (Component* c : root.GetComponentsInChildren<Component>())
      if (auto* candidate = c->As<T>(); candidate && c->isActiveAndEnabled()) {
        found = candidate;
        return;
      }
  });
  return found;
}

}  // namespace eng
