#pragma once
// The back key of a scene: polls Esc and the phone's back button once per frame and hands the
// press to the open page drawn on top (its BackKeyTarget). While any page slides in or
// out the key does nothing, so a press never lands on a page that is going away.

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

  /// The open target drawn on top (highest canvas order, then last in the hierarchy), or null.
  static BackKeyTarget* Topmost();
  /// Whether a page of the loaded scenes is sliding in or out.
  static bool AnyPageSliding();
};
