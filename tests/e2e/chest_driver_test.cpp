// The chest page through the driver, as a player meets it: with three keys a won race's
// level-complete page offers the chest; three chests opened pay three prizes into the wallet and
// spend the keys, and the page leads back to the level-complete page.

#include <gtest/gtest.h>

#include <functional>

#include "DriverProgram.h"

namespace {

using flowtest::Program;
using flowtest::TempDir;
using Json = nlohmann::json;

// Drives the built program through JSON commands and judges it only by the state replies.
// Preferences go in before the Game scene is loaded, then StepUntil moves the game on and asks for
// the state until a page or button appears, and the small readers look things up in that reply.
// Waits are counted in stepped game seconds, not in real time.
bool PageOpen(const Json& state, int index) {
  if (!state.contains("pages")) return false;
  for (const Json& p : state["pages"])
    if (p["index"] == index) return true;
  return false;
}

// Matches either field, so one helper finds CHEST by its label and Chest5 by its name.
bool HasButton(const Json& state, const std::string& nameOrLabel) {
  for (const Json& b : state["buttons"])
    if (b["label"] == nameOrLabel || b["name"] == nameOrLabel) return true;
  return false;
}

// Checks before the first step, so a condition that already holds costs no game time. At the limit
// it returns the last state without failing, so the caller has to check what it got. A limit of 3
// means about 30 steps.
Json StepUntil(Program& game, const std::function<bool(const Json&)>& done, double seconds) {
  Json state = game.Send(R"({"cmd":"state"})");
  for (double t = 0; t < seconds && !done(state); t += 0.1) {
    game.Send(R"({"cmd":"step","seconds":0.1})");
    state = game.Send(R"({"cmd":"state"})");
  }
  return state;
}

// A preference that was never written reads as 0.
int Pref(const Json& state, const char* key) {
  return state["prefs"].contains(key) ? state["prefs"][key]["value"].get<int>() : 0;
}

}  // namespace

TEST(ChestDriver, AWonRaceWithThreeKeysOpensThreeChestsThatFillTheWallet) {
  TempDir dir;
  Program game({"--drive", "--data-dir", dir.path.string()});
  ASSERT_TRUE(game.started());
  game.Send(R"({"cmd":"setpref","key":"isFirstSess","type":"int","value":1})");
  game.Send(R"({"cmd":"setpref","key":"challangesDone","type":"int","value":3})");
  game.Send(R"({"cmd":"setpref","key":"_keysCollected","type":"int","value":3})");
  game.Send(R"({"cmd":"load","scene":"Game"})");
  StepUntil(
      game, [](const Json& s) { return s["race"]["gameActive"] == true; }, 8);
  game.Send(R"({"cmd":"key","name":"F"})");  // the race is won
  Json state = StepUntil(
      game, [](const Json& s) { return HasButton(s, "CHEST"); }, 10);
  ASSERT_TRUE(PageOpen(state, 2));
  ASSERT_TRUE(HasButton(state, "CHEST")) << "three keys: the chest is offered";
  // Let the page pay the race's own coins before counting the chests' prizes.
  game.Send(R"({"cmd":"step","seconds":5})");
  const int wallet = Pref(game.Send(R"({"cmd":"state"})"), "totalCoins");

  ASSERT_EQ(game.Send(R"({"cmd":"click","label":"CHEST"})")["ok"], true);
  state = StepUntil(
      game, [](const Json& s) { return PageOpen(s, 7) && HasButton(s, "Chest5"); }, 3);
  ASSERT_TRUE(PageOpen(state, 7));
  // Three chests use up the three keys set at the start, which is why the key count below is 0.
  for (const char* chest : {"Chest5", "Chest1", "Chest9"}) {
    ASSERT_EQ(game.Send(Json{{"cmd", "click"}, {"name", chest}}.dump())["ok"], true) << chest;
    game.Send(R"({"cmd":"step","seconds":0.5})");
  }
  state = game.Send(R"({"cmd":"state"})");
  EXPECT_FALSE(HasButton(state, "Chest2")) << "the batch is locked after three";
  EXPECT_EQ(Pref(state, "_keysCollected"), 0);
  state = StepUntil(
      game, [](const Json& s) { return HasButton(s, "CONTINUE"); }, 5);
  // The difference leaves only the chests' prizes. Three of them within 300 to 1470 means 100 to
  // 490 each on average, in steps of ten.
  const int prizes = Pref(state, "totalCoins") - wallet;
  EXPECT_GE(prizes, 300);
  EXPECT_LE(prizes, 1470);
  EXPECT_EQ(prizes % 10, 0);

  ASSERT_EQ(game.Send(R"({"cmd":"click","label":"CONTINUE"})")["ok"], true);
  state = StepUntil(
      game, [](const Json& s) { return !PageOpen(s, 7); }, 3);
  EXPECT_TRUE(PageOpen(state, 2));
  EXPECT_FALSE(HasButton(state, "CHEST")) << "no keys left";
  // Six more seconds on the results page give a repeated payment of the race's coins time to reach
  // the wallet.
  game.Send(R"({"cmd":"step","seconds":6})");
  EXPECT_EQ(Pref(game.Send(R"({"cmd":"state"})"), "totalCoins"), wallet + prizes)
      << "the race's coins are not paid a second time";
  game.Send(R"({"cmd":"quit"})");
}
