// The headless run's closing line, from state dumps of each way a run can end.

#include <gtest/gtest.h>

#include "app/RunSummary.h"

namespace {

using nlohmann::json;

// Builds just the sections the summary needs. The scene index is 4 whatever the name, so the cases
// tell scenes apart by name alone.
json Dump(const char* scene, long long frame, json race, json pages = json::array()) {
  return {{"scene", {{"name", scene}, {"index", 4}}},
          {"frame", frame},
          {"race", std::move(race)},
          {"pages", std::move(pages)}};
}

// Ranks count from 0, so userRank 1 reads as place 2, and -1 means no rank yet. Rosie keeps rank 0
// even when the player has it too, so the user must be found by isAi and not by rank.
json Race(int level, bool active, int userRank) {
  return {{"level", level},
          {"gameActive", active},
          {"runners",
           {{{"name", "Rosie"}, {"isAi", true}, {"rank", 0}},
            {{"name", "Player"}, {"isAi", false}, {"rank", userRank}}}}};
}

json Pages(std::initializer_list<const char*> names) {
  json pages = json::array();
  for (const char* n : names) pages.push_back({{"name", n}, {"index", 0}});
  return pages;
}

TEST(RunSummary, SaysSceneLevelFramesAndResult) {
  // With an empty runner list the line leaves out the level and says there is no race.
  const json noRunners = {{"level", 0}, {"gameActive", false}, {"runners", json::array()}};
  struct Case {
    json dump;
    std::string line;
  };
  // An open page decides before the race flags do. The paused case still has gameActive true, and
  // the bonus case has the same inactive race and rank -1 as the one waiting for a tap. The HUD
  // page alone decides nothing.
  const Case cases[] = {
      {Dump("Start", 60, noRunners), "headless run: scene Start, 60 frames, result: no race"},
      {Dump("Game", 120, Race(2, false, -1), Pages({"HUD"})),
       "headless run: scene Game, level 2, 120 frames, result: waiting for the first tap"},
      {Dump("Game", 600, Race(2, true, 1), Pages({"HUD"})),
       "headless run: scene Game, level 2, 600 frames, result: racing in place 2"},
      {Dump("Game", 900, Race(3, false, 0), Pages({"HUD", "LevelCompletePage"})),
       "headless run: scene Game, level 3, 900 frames, result: won in place 1"},
      {Dump("Game", 900, Race(3, false, 2), Pages({"FailPage"})),
       "headless run: scene Game, level 3, 900 frames, result: lost in place 3"},
      {Dump("Game", 300, Race(1, true, 0), Pages({"HUD", "PausePage"})),
       "headless run: scene Game, level 1, 300 frames, result: paused in place 1"},
      {Dump("Game", 300, Race(5, false, -1), Pages({"BonusCompletePage"})),
       "headless run: scene Game, level 5, 300 frames, result: bonus level complete"},
      // A dump without the game's sections (an engine without the race) still gives a line.
      {json{{"frame", 5}}, "headless run: scene none, 5 frames, result: no race"},
  };
  // Prints the whole dump on a mismatch, because the cases share one assertion.
  for (const auto& c : cases) EXPECT_EQ(app::RunSummary(c.dump), c.line) << c.dump.dump();
}

}  // namespace
