#pragma once
// A set of character models, one per roster index. On the character-unlock page it shows the
// character on offer (the lowest locked one). Also keeps the class-wide choice of the character
// the user's runner races with (not stored: every program start races character 0).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class FishesHandler : public eng::ComponentT<FishesHandler> {
 public:
  /// The character the user's runner uses.
  static inline int selectedFish = 0;

  std::vector<eng::Ref<eng::GameObject>> fishes;
  /// Set on the character-unlock page's instance.
  bool fishUnlockPage = false;

  void OnEnable() override;
  /// The lowest locked character, or -1 when every character is unlocked.
  static int FirstLocked();
  /// Process start values (tests).
  static void ResetState() { selectedFish = 0; }
};

}  // namespace race
