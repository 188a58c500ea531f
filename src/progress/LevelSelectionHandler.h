#pragma once
// LevelSelectionHandler: the level state shared by the scenes (the class-wide number of the level
// being played and the count of unlocked levels), the level advance and reset rules of the stored
// counter "challangesDone", and the level map of the "SetLevel" scene.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class LevelSelectionHandler : public eng::ComponentT<LevelSelectionHandler> {
 public:
  // --- class-wide (kept across scene loads, never stored) ----------------------------------
  /// 1-based number of the level being played.
  static inline int currentLevel = 1;
  /// Number of open levels as last read from the store or advanced.
  static inline int unlockedLevels = 0;
  /// The handler of the level-map scene.
  static inline eng::Ref<LevelSelectionHandler> Instance;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  // --- set by the scene ----------------------------------------------------------------------
  /// One button per level in level order, with children "names" (text child "lName"), "lock"
  /// and "select".
  std::vector<eng::Ref<eng::ui::Button>> lvlButtons;
  /// The scrolling level map.
  eng::Ref<eng::ui::RectTransform> levelSlider;
  /// Store pages of the publisher's other games; entries 3 to 5 repeat 0 to 2 (see AdLinksFor).
  std::array<std::string, 6> adLinks;

  /// The six map links: the store's details-page address + each game id, entries 3 to 5
  /// repeating 0 to 2; empty entries when there are no games.
  static std::array<std::string, 6> AdLinksFor(const std::string& storeDetailsUrl,
                                               const std::vector<std::string>& games);

  void OnCreate() override;
  /// Reads the counter, labels the buttons, locks the closed levels, places the map 1 s later.
  void OnStart() override;

  /// Opens levels 1 to unlockedLevels and locks the rest.
  void RefreshVisualButtons();
  /// Moves the map so the highest open level is in view.
  void SetSlider();
  /// Opens adLinks[_index] (an index outside 0..5 is ignored).
  void AdClick(int _index);

  /// The map's x position for a number of open levels: 3244 - 384 * unlocked.
  static float SliderX(int unlocked) { return 3244.0f - 384.0f * static_cast<float>(unlocked); }
  /// Opens the next level after a skip or an upgrade, never past `levelCount`; stores and
  /// returns the counter.
  static int AdvanceLevel(int levelCount);
  /// Back to level 1: unlockedLevels 0, counter 1.
  static void ResetLevels();
};
