#pragma once
// LevelValidator: checks every level of the game the way a release needs them — the authoring
// contract of each layout, and a headless race per level with the scripted GoodPlayer, which
// must finish first or second while every computer runner reaches the end in time. The caller
// owns the engine, with the game's scenes registered (tools/level_validator.cpp, the tests).

#include <string>
#include <vector>

#include "race/GoodPlayer.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace race {

/// The authoring contract of one built layout: route (children 0 and 1 of every path object, at
/// least three), `_route` below the layout, podiums with standing spots, the finish camera
/// point, the fail trigger under the route, hazard and trigger names, the tutorial objects of
/// levels 1 and 2. Returns one line per problem.
std::vector<std::string> CheckLayoutContract(const eng::GameObject& layout, int level);

struct RunnerResult {
  std::string name;
  bool isAi = true;
  bool finished = false;
  float finishTime = 0;  // game seconds after "Go"
  int place = -1;        // 0 = first (the user's finishing place; computer runners: order)
};

struct RaceReport {
  int level = 0;
  bool bonus = false;
  bool userFinished = false;
  int userPlace = -1;
  float userTime = 0;
  int taps = 0;
  int knockOuts = 0;
  int coins = 0;              // picked up in the race
  bool endedOnClock = false;  // a timed bonus race ran out of time (its one proper end)
  std::vector<RunnerResult> runners;
  std::vector<std::string> problems;  // empty: the level passed
  bool passed() const { return problems.empty(); }
  /// One line: level, places and times, then the problems.
  std::string Summary() const;
};

struct ValidatorSettings {
  float frame = 1.0f / 60.0f;
  float userTimeLimit = 120;  // game seconds after "Go" for the user's runner
  float aiTimeLimit = 150;    // and for every computer runner
  bool verbose = false;       // logs every tap of the good player
  GoodPlayer::Style player;   // how the scripted player plays (the good one by default)
};

/// Stores `level` as the level to play, loads the race scene "Game" and checks its layout;
/// then races it with the good player. The preference store must be open. A bonus layout's race
/// must end on its clock: a route that can be run in the time would end at the podium instead.
RaceReport ValidateLevel(eng::Engine& engine, int level, const ValidatorSettings& settings);

/// Races the level already loaded in the engine with the good player.
RaceReport PlayLoadedRace(eng::Engine& engine, const ValidatorSettings& settings);

/// The number of level layouts in the loaded race scene.
int LoadedLevelCount();

/// Races `level` from the save as it is, with `settings.player`, seeding the game with `seed`.
RaceReport RaceWith(eng::Engine& engine, int level, const ValidatorSettings& settings,
                    unsigned seed);

/// One level raced by three kinds of player from the same save: the good player; a human one,
/// who taps 0 to 0.15 s late (one race per seed); a careless one, who never jumps a gap.
struct PlayersReport {
  int level = 0;
  bool bonus = false;
  float goodTime = -1;  // game seconds from "Go" to the arrival; -1: did not finish
  float carelessTime = -1;
  int goodCoins = 0;  // what a bonus race is measured by
  int carelessCoins = 0;
  int humanRaces = 0;
  int humanFinished = 0;
  int humanWins = 0;  // finished first or second (on a bonus layout: finished)
  float humanMeanTime = 0;
  std::vector<std::string> problems;  // empty: the level passed
  bool passed() const { return problems.empty(); }
  std::string Summary() const;
};

/// Races `level` with each player; the human player must never get stuck and win at least
/// 80 % of its races, the careless one must finish and never beat the good one (on a bonus
/// layout, where every race lasts the count-down: never pick up more coins).
PlayersReport ComparePlayers(eng::Engine& engine, int level, const ValidatorSettings& settings,
                             int humanSeeds);

}  // namespace race
