#pragma once
// The difficulty curve of the level list, measured by the good player's time on each level: it
// rises from level to level within a tolerance, and every boss level stands above the levels
// around it. Bonus layouts (timed coin rushes) stand outside the curve.

#include <string>
#include <vector>

#include "race/LevelValidator.h"

namespace eng {
class Engine;
}

namespace race {

struct CurvePoint {
  int level = 0;
  bool bonus = false;
  bool boss = false;
  float goodTime = -1;  // game seconds from "Go" to the arrival; -1: did not finish
};

struct CurveRules {
  /// How far an ordinary level may fall below the ordinary level before it.
  float tolerance = 0.12f;
  /// How far a boss level must stand above each neighbour outside the bonus layouts.
  float bossMargin = 0.10f;
};

/// One line per place where the curve breaks (points in level order); empty: it rises.
std::vector<std::string> CheckCurve(const std::vector<CurvePoint>& points,
                                    const CurveRules& rules = {});

/// Races the good player once on every level of the loaded content, with the tutorial marked
/// finished (its panels would count as race time), and returns the points of the curve.
std::vector<CurvePoint> MeasureCurve(eng::Engine& engine, const ValidatorSettings& settings);

/// The points as a table: level, kind, good time.
std::string CurveTable(const std::vector<CurvePoint>& points);

}  // namespace race
