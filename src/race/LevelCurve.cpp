/*
 * Races each numbered level once and checks that the times climb. MeasureCurve turns the level
 * folder into points, CheckCurve compares them and words the breaks, and CurveTable prints them;
 * the latter two depend on nothing but their arguments. Points must arrive in level order, because
 * neighbours are found by position, not by number.
 */
#include "race/LevelCurve.h"

#include <cmath>
#include <sstream>

#include "progress/PreferenceFlags.h"
#include "race/ContentPaths.h"
#include "race/LevelData.h"

namespace race {
namespace {

std::string Secs(float t) {
  std::ostringstream s;
  // Tenths are enough here: 12.34 shows as 12.3 s.
  s << std::round(t * 10) / 10 << " s";
  return s.str();
}

std::string Name(const CurvePoint& p) {
  return std::string(p.boss ? "boss level " : "level ") + std::to_string(p.level) + " (" +
         Secs(p.goodTime) + ")";
}

}  // namespace

std::vector<std::string> CheckCurve(const std::vector<CurvePoint>& points,
                                    const CurveRules& rules) {
  // The curve is the raced levels outside the bonus layouts; a level nobody finished is a
  // fault the player checks report on their own.
  std::vector<const CurvePoint*> curve;
  for (const CurvePoint& p : points)
    if (!p.bonus && p.goodTime >= 0) curve.push_back(&p);
  std::vector<std::string> out;
  const CurvePoint* lastOrdinary = nullptr;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const CurvePoint& p = *curve[i];
    if (p.boss) {
      // Neighbours come from the filtered list, so a bonus or unfinished level between two others
      // is stepped over. With a margin of 0.10, a neighbour at 30 s asks for at least 33 s.
      for (const CurvePoint* n :
           {i > 0 ? curve[i - 1] : nullptr, i + 1 < curve.size() ? curve[i + 1] : nullptr}) {
        if (n && p.goodTime < n->goodTime * (1 + rules.bossMargin)) {
          out.push_back(Name(p) + " is not " +
                        std::to_string(static_cast<int>(std::lround(rules.bossMargin * 100))) +
                        " % above " + Name(*n));
        }
      }
      continue;
    }
    // With a tolerance of 0.12, 30 s may be followed by 26.4 s.
    if (lastOrdinary && p.goodTime < lastOrdinary->goodTime * (1 - rules.tolerance)) {
      out.push_back(Name(p) + " falls more than " +
                    std::to_string(static_cast<int>(std::lround(rules.tolerance * 100))) +
                    " % below " + Name(*lastOrdinary));
    }
    // Moves on even after a reported fall, so one dip is measured once; bosses never get here.
    lastOrdinary = &p;
  }
  return out;
}

std::vector<CurvePoint> MeasureCurve(eng::Engine& engine, const ValidatorSettings& settings) {
  std::vector<std::string> errors;
  const std::vector<LevelData> levels = LoadLevelFolder(LevelsDir(), errors);
  // The races run with this flag set, so the value found is kept and put back after the last one.
  const bool finished = PreferenceFlags::GetFlag("helpsFinished");
  PreferenceFlags::SetFlag("helpsFinished", true);
  std::vector<CurvePoint> points;
  for (const LevelData& d : levels) {
    if (d.level <= 0) continue;
    CurvePoint p;
    p.level = d.level;
    p.bonus = d.isBonusLevel;
    p.boss = d.boss;
    ValidatorSettings s = settings;
    s.player = {};
    const RaceReport r = RaceWith(engine, d.level, s, 0);
    p.goodTime = r.userFinished ? r.userTime : -1;
    points.push_back(p);
  }
  PreferenceFlags::SetFlag("helpsFinished", finished);
  return points;
}

std::string CurveTable(const std::vector<CurvePoint>& points) {
  std::ostringstream s;
  for (const CurvePoint& p : points) {
    s << "level " << p.level
      << (p.boss    ? " boss "
          : p.bonus ? " bonus"
                    : "      ")
      << " good " << (p.goodTime < 0 ? std::string("did not finish") : Secs(p.goodTime)) << "\n";
  }
  return s.str();
}

}  // namespace race
