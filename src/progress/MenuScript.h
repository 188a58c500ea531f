#pragma once
// MenuScript: the menu scene's component. A first-time player goes straight on to the loading
// scene and the race; the menu's play control calls LoadGame.

#include "engine/core/Component.h"

class MenuScript : public eng::ComponentT<MenuScript> {
 public:
  /// On the very first run: stores "isFirstSess" = 1 and goes on at once.
  void OnCreate() override;
  /// Loads "LoadingScene".
  static void LoadGame();
};
