#pragma once
// Actions every page can bind to its buttons.

#include "engine/core/Component.h"

class CommonUIActions : public eng::ComponentT<CommonUIActions> {
 public:
  /// Kept for the pages' more-games buttons; this game shows no such list here.
  void ShowMoreGames() {}
};
