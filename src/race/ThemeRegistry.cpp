/*
 * Builds the table of themes once, on the first call to All, and answers every lookup from it.
 * Each builder starts from LevelTheme's defaults and overrides only what differs, so a change to
 * those defaults reaches the themes that leave a field alone. Find and Default hand out addresses
 * inside the static table, which stay valid because it is never changed after it is built.
 */
#include "race/ThemeRegistry.h"

#include <algorithm>
#include <array>

namespace race {
namespace {

// Pure defaults, so editing LevelTheme's initial values edits this theme.
LevelTheme Meadow() { return LevelTheme{}; }

LevelTheme Beach() {
  LevelTheme t;
  t.name = "beach";
  t.path = {"#ffe8b0", "#f5d28a"};
  t.side = "#d9895b";
  t.step = "#ff5d73";
  t.accent = "#2ec27e";
  t.water = "#1b8fa6";
  t.skyTop = "#1f9bff";
  t.skyHorizon = "#b9f4ff";
  t.fog = "#c6f3ff";
  t.fogStart = 50;
  t.fogEnd = 190;
  t.scenery = "palms";
  t.mapColor = "#f4b942";
  return t;
}

LevelTheme Snow() {
  LevelTheme t;
  t.name = "snow";
  t.path = {"#f4f9ff", "#d5e6f5"};
  t.side = "#5d83a8";
  t.step = "#ff6f91";
  t.accent = "#9ad1f0";
  t.water = "#3e6a8a";
  t.skyTop = "#7d9fd0";
  t.skyHorizon = "#e4eef8";
  t.fog = "#e6eff8";
  t.fogStart = 30;
  t.fogEnd = 130;
  t.scenery = "iceShards";
  t.mapColor = "#7cc6ee";
  // Beach and Candy leave music at its default; only this theme and Volcano set it.
  t.music = "race2";
  return t;
}

LevelTheme Volcano() {
  LevelTheme t;
  t.name = "volcano";
  t.path = {"#8a6f64", "#6e5850"};
  t.side = "#3a2626";
  t.step = "#ffc233";
  t.accent = "#ff6a00";
  t.water = "#e2461b";
  t.skyTop = "#35121a";
  t.skyHorizon = "#ff8552";
  t.fog = "#a2472f";
  t.fogStart = 35;
  t.fogEnd = 150;
  t.scenery = "embers";
  t.mapColor = "#e5383b";
  t.music = "race2";
  return t;
}

LevelTheme Candy() {
  LevelTheme t;
  t.name = "candy";
  t.path = {"#ff9ec4", "#ffc4dd"};
  t.side = "#9d4edd";
  t.step = "#2ec4b6";
  t.accent = "#ff70a6";
  t.water = "#8be8e0";
  t.skyTop = "#ff8fb8";
  t.skyHorizon = "#fff0f5";
  t.fog = "#ffe6f0";
  t.fogStart = 50;
  t.fogEnd = 180;
  t.scenery = "balloons";
  t.mapColor = "#ff5fa2";
  return t;
}

// A separate list from the themes: a new scenery name used in a builder must be added here too, or
// IsSceneryKind rejects it.
constexpr std::array<std::string_view, 5> kSceneryKinds = {"islands", "palms", "iceShards",
                                                           "embers", "balloons"};

}  // namespace

const std::vector<LevelTheme>& ThemeRegistry::All() {
  // Immutable after first use: a table of constants, not engine state.
  static const std::vector<LevelTheme> themes = {Meadow(), Beach(), Snow(), Volcano(), Candy()};
  return themes;
}

const LevelTheme* ThemeRegistry::Find(std::string_view name) {
  const auto& all = All();
  auto it =
      std::find_if(all.begin(), all.end(), [&](const LevelTheme& t) { return t.name == name; });
  // Names match exactly, including case, so "Beach" finds nothing and gives null.
  return it == all.end() ? nullptr : &*it;
}

// Relies on Meadow standing first in the table; reordering it changes the default.
const LevelTheme& ThemeRegistry::Default() { return All().front(); }

std::string ThemeRegistry::NameList() {
  std::string list;
  // The list is empty only before the first name, so no separator leads or trails.
  for (const LevelTheme& t : All()) list += (list.empty() ? "" : ", ") + t.name;
  return list;
}

bool ThemeRegistry::IsSceneryKind(std::string_view kind) {
  return std::find(kSceneryKinds.begin(), kSceneryKinds.end(), kind) != kSceneryKinds.end();
}

}  // namespace race
