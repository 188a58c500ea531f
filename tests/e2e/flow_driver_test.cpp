// The scene flow through the driver, as a player meets it: the first run goes from the start
// scene through the loading scene to the race at level 1; a later run stays on the menu, whose
// play button leads to the race, and a won race leads on through the level-complete page and the
// character page to a second race one level further.

#include <gtest/gtest.h>

#include <functional>

#include "DriverProgram.h"

namespace {

using flowtest::Program;
using flowtest::TempDir;
using Json = nlohmann::json;

bool PageOpen(const Json& state, int index) {
  if (!state.contains("pages")) return false;
  for (const Json& p : state["pages"])
    if (p["index"] == index) return true;
  return false;
}

bool HasButton(const Json& state, const std::string& label) {
  for (const Json& b : state["buttons"])
    if (b["label"] == label || b["name"] == label) return true;
  return false;
}

// Steps `step` seconds at a time until `done` holds for the state, at most `seconds`; every
// scene seen on the way is appended to `scenes`.
Json StepUntil(Program& game, const std::function<bool(const Json&)>& done, double seconds,
               std::vector<std::string>* scenes = nullptr, double step = 0.1) {
  Json state = game.Send(R"({"cmd":"state"})");
  for (double t = 0; t < seconds && !done(state); t += step) {
    game.Send(Json{{"cmd", "step"}, {"seconds", step}}.dump());
    state = game.Send(R"({"cmd":"state"})");
    const std::string name = state["scene"]["name"];
    if (scenes && (scenes->empty() || scenes->back() != name)) scenes->push_back(name);
  }
  return state;
}

auto InScene(const std::string& name) {
  return [name](const Json& s) { return s["scene"]["name"] == name; };
}

TEST(FlowDriver, FirstRunGoesStraightFromStartThroughLoadingToTheRaceAtLevelOne) {
  TempDir dir;
  Program game({"--drive", "--data-dir", dir.path.string()});
  ASSERT_TRUE(game.started());
  std::vector<std::string> scenes{"Start"};
  Json state = StepUntil(game, InScene("Game"), 15, &scenes, 1.0 / 60);
  ASSERT_EQ(state["scene"]["name"], "Game");
  // The menu passes straight on in its first frame; the loading bar takes five seconds.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Menu", "LoadingScene", "Game"}));
  EXPECT_EQ(state["prefs"]["isFirstSess"]["value"], 1);
  EXPECT_NEAR(state["time"].get<double>(), 4.03 + 5.0, 0.3);
  EXPECT_EQ(state["race"]["level"], 1);
  EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
}

TEST(FlowDriver, LaterRunsStayOnTheMenuAndAWonRaceLeadsToTheNextLevel) {
  TempDir dir;
  {
    Program first({"--drive", "--data-dir", dir.path.string()});
    first.Send(R"({"cmd":"setpref","key":"isFirstSess","type":"int","value":1})");
    first.Send(R"({"cmd":"setpref","key":"challangesDone","type":"int","value":3})");
    first.Send(R"({"cmd":"quit"})");
  }
  Program game({"--drive", "--data-dir", dir.path.string()});
  Json state = StepUntil(game, InScene("Menu"), 8);
  ASSERT_EQ(state["scene"]["name"], "Menu");
  state = StepUntil(
      game, [](const Json& s) { return HasButton(s, "PLAY"); }, 3);
  game.Send(R"({"cmd":"step","seconds":2})");
  EXPECT_EQ(game.Send(R"({"cmd":"state"})")["scene"]["name"], "Menu") << "the menu stays";
  ASSERT_EQ(game.Send(R"({"cmd":"click","label":"PLAY"})")["ok"], true);
  state = StepUntil(game, InScene("Game"), 8);
  ASSERT_EQ(state["race"]["level"], 3);

  // Complete the level (F), then the level-complete page's NEXT.
  StepUntil(
      game, [](const Json& s) { return s["race"]["gameActive"] == true; }, 8);
  game.Send(R"({"cmd":"key","name":"F"})");
  state = StepUntil(
      game, [](const Json& s) { return PageOpen(s, 2); }, 8);
  ASSERT_TRUE(PageOpen(state, 2));
  state = StepUntil(
      game, [](const Json& s) { return HasButton(s, "NEXT"); }, 8);
  ASSERT_EQ(game.Send(R"({"cmd":"click","label":"NEXT"})")["ok"], true);
  state = StepUntil(
      game, [](const Json& s) { return HasButton(s, "PLAY"); }, 4);
  EXPECT_EQ(state["prefs"]["challangesDone"]["value"], 4) << "the next action advances the level";
  EXPECT_TRUE(PageOpen(state, 3));

  // The character page's PLAY starts the second race, one level on.
  ASSERT_EQ(game.Send(R"({"cmd":"click","label":"PLAY"})")["ok"], true);
  game.Send(R"({"cmd":"step","frames":3})");
  state = StepUntil(
      game, [](const Json& s) { return s["race"]["gameActive"] == true; }, 8);
  EXPECT_EQ(state["scene"]["name"], "Game");
  EXPECT_EQ(state["race"]["level"], 4);
  EXPECT_TRUE(PageOpen(state, 0));
  EXPECT_FALSE(PageOpen(state, 3));
  game.Send(R"({"cmd":"quit"})");
}

}  // namespace
