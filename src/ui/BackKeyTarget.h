#pragma once
// What the back key (Esc, the phone's back button) does while this page or popup is open. Of the
// open ones, the one drawn on top answers; pages of other modules plug in by adding one.

#include <functional>

#include "engine/core/Component.h"

class BackKeyTarget : public eng::ComponentT<BackKeyTarget> {
 public:
  /// The page's answer; empty: the key does nothing while this page is on top.
  std::function<void()> onBack;
};
