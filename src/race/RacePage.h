#pragma once
// The pages of the race scene's page controller, in the order the scene lists them. Buttons keep
// passing the plain index (ShowPageFun's int); code names the page.

namespace race {

enum class RacePage : int {
  Hud = 0,
  Fail = 1,
  LevelComplete = 2,
  CharacterTryAgain = 3,  // the character page with the try-again offer
  Pause = 4,
  BonusComplete = 5,
  Store = 6,
  Chest = 7,
};

/// The page's index in the page controller's list.
constexpr int PageIndex(RacePage page) { return static_cast<int>(page); }

}  // namespace race
