#pragma once
// LevelSelectionHandler: the level state shared by the scenes — the class-wide number of the
// level being played and the count of unlocked levels. The level map's behaviour is added here.

#include "engine/core/Component.h"

class LevelSelectionHandler : public eng::ComponentT<LevelSelectionHandler> {
 public:
  /// 1-based number of the level being played.
  static inline int currentLevel = 1;
  static inline int unlockedLevels = 0;
};
