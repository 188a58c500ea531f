#pragma once
// LevelSlot: a level layout's place in the race controller's levelsList before it is built. The
// race scene builds only the layout it plays; any other entry builds itself here on first need.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "race/LevelData.h"

namespace race {

class LevelSlot : public eng::ComponentT<LevelSlot> {
 public:
  std::shared_ptr<const std::vector<LevelData>> levels;
  std::size_t index = 0;  // which of `levels` this entry holds
  /// The scene's own dressing of a built layout (its look); may be empty.
  std::function<void(eng::GameObject&, const LevelData&)> dress;

  bool built() const { return built_; }
  /// Builds the layout onto this entry's object, once.
  void Build();

 private:
  bool built_ = false;
};

/// Builds the layout of a levelsList entry if it is a slot not built yet.
void EnsureLayoutBuilt(eng::GameObject& entry);

}  // namespace race
