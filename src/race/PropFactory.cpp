/*
 * Keeps one program-wide map from type name to builder, which Register fills and Build searches
 * for each prop.
 */
#include "race/PropFactory.h"

#include <map>

#include "engine/core/Log.h"

namespace race {
namespace {
// Created on first use, so registering during static initialisation works in any order.
std::map<std::string, PropBuilder>& Registry() {
  static std::map<std::string, PropBuilder> builders;
  return builders;
}
}  // namespace

void PropFactory::Register(const std::string& type, PropBuilder builder) {
  Registry()[type] = std::move(builder);
}

bool PropFactory::Has(const std::string& type) { return Registry().count(type) > 0; }

eng::GameObject* PropFactory::Build(const PropContext& ctx) {
  // Uses find because operator[] would insert an empty builder for an unknown type.
  auto it = Registry().find(ctx.entry.type);
  if (it == Registry().end()) {
    eng::Log::Warning("level {}: no builder for prop type '{}'", ctx.level.level, ctx.entry.type);
    return nullptr;
  }
  return it->second(ctx);
}

std::vector<std::string> PropFactory::Types() {
  std::vector<std::string> out;
  for (const auto& [type, builder] : Registry()) out.push_back(type);
  return out;
}

}  // namespace race
