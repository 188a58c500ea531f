#pragma once
// PropFactory: builds the props of a level file by their "type" name. The level loader calls
// it for every prop entry; hazards and tutorial objects register their own builders, so new
// types need no change to the loader.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "race/LevelData.h"

namespace race {

/// What a builder gets: the object to build under, the prop's local position there, its entry
/// (name, own fields in entry.json) and the level (theme colours, ...).
struct PropContext {
  eng::GameObject& parent;
  glm::vec3 localPosition;
  const PropEntry& entry;
  const LevelData& level;
  /// The entry's name, or `fallback` when it has none.
  std::string NameOr(const std::string& fallback) const {
    return entry.name.empty() ? fallback : entry.name;
  }
};

/// Builds the prop and returns its root object (or null when it built nothing).
using PropBuilder = std::function<eng::GameObject*(const PropContext&)>;

class PropFactory {
 public:
  /// Adds or replaces the builder of a type.
  static void Register(const std::string& type, PropBuilder builder);
  static bool Has(const std::string& type);
  /// Builds one prop; an unknown type is logged and skipped.
  static eng::GameObject* Build(const PropContext& ctx);
  static std::vector<std::string> Types();
};

}  // namespace race
