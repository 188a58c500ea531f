#pragma once
// TapHint: a small pulsing "TAP!" over the race when it has waited two seconds for a tap — the
// user's runner standing after a reset, or blocked at a step — and gone at the next move.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class Player;

class TapHint : public eng::ComponentT<TapHint> {
 public:
  /// Seconds of waiting before the hint shows.
  static constexpr float kDelay = 2.0f;

  eng::Ref<eng::GameObject> hint;  // the hint widget on the HUD (scene-set), off until due

  void OnUpdate() override;
  bool showing() const { return hint && hint->activeSelf(); }
  /// Whether the race stands still until the user taps.
  static bool WaitsForTap(const Player& user);

 private:
  void Show(bool on);
  float waited_ = 0;
};

}  // namespace race
