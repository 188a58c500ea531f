#pragma once
// The position of an object among its parent's children (a page entry's or a chest's index).

#include "engine/core/GameObject.h"

/// 0 for an object without a parent.
inline int SiblingIndex(const eng::GameObject& obj) {
  const eng::GameObject* parent = obj.parent();
  if (!parent) return 0;
  const auto& siblings = parent->children();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &obj) return static_cast<int>(i);
  return 0;
}
