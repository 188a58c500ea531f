#pragma once
// The back key of a scene: polls Esc and the phone's back button once per frame and hands the
// press to the open page drawn on top (its BackKeyTarget). A press while any page slides in or
// out is held until the pages settle, so it never lands on a page that is going away and is
// never lost either; presses held together count once.

#include <functional>

#include "engine/core/Component.h"

class BackKeyTarget;

class BackKey : public eng::ComponentT<BackKey> {
 public:
  /// What the key does when no page with a target is open; empty: nothing.
  std::function<void()> fallback;

  void OnUpdate() override;
  /// Handles one press now; false when it did nothing (inert or nothing to answer).
  bool Press();
  /// Whether a press is waiting for the pages to settle.
  bool held() const { return held_; }

  /// The open target drawn on top (highest canvas order, then last in the hierarchy), or null.
  static BackKeyTarget* Topmost();
  /// Whether a page of the loaded scenes is sliding in or out.
  static bool AnyPageSliding();

 private:
  bool held_ = false;
};
