#pragma once
// The themes a level file can name ("theme": "beach"). They are a table in code rather than a
// content file: every level needs one, and a missing or damaged file must not leave a race bare.

#include <string>
#include <string_view>
#include <vector>

#include "race/LevelTheme.h"

namespace race {

class ThemeRegistry {
 public:
  /// The theme of that name, or null.
  static const LevelTheme* Find(std::string_view name);
  /// Every theme, in the order players meet them.
  static const std::vector<LevelTheme>& All();
  /// The theme of a level file that names none.
  static const LevelTheme& Default();
  /// The names joined as "meadow, beach, ..." for messages.
  static std::string NameList();
  /// The floating scenery kinds LevelLook knows.
  static bool IsSceneryKind(std::string_view kind);
};

}  // namespace race
