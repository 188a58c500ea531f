#pragma once
// Pages 1-7 of the race scene ("Game") and its popups: fail, level complete, character page and
// try-again, pause, bonus complete, store and character unlock, chests; the coming-soon popup and
// the level-skipped notice. Each page is laid out, tweened and bound to the race scene's
// controller.

#include <vector>

#include "race/CharacterRoster.h"

namespace eng {
class GameObject;
}
namespace BaseGame {
class UiHandler;
}

namespace scenes {

/// Builds pages 1-6 under `canvas` (appending them to the controller's pages after the HUD),
/// the seven result texts, the level-complete and fail fields and the HUD flights' fields.
void BuildRacePages(eng::GameObject& canvas, eng::GameObject& hud, BaseGame::UiHandler& c);

// One builder per page (GameResultPages.cpp, GameMenuPages.cpp).
eng::GameObject& BuildFailPage(eng::GameObject& canvas, BaseGame::UiHandler& c);
eng::GameObject& BuildLevelCompletePage(eng::GameObject& canvas, BaseGame::UiHandler& c);
eng::GameObject& BuildCharacterAndTryAgainPage(eng::GameObject& canvas, BaseGame::UiHandler& c,
                                               const std::vector<race::CharacterDef>& roster);
eng::GameObject& BuildPausePage(eng::GameObject& canvas, BaseGame::UiHandler& c);
eng::GameObject& BuildBonusCompletePage(eng::GameObject& canvas, BaseGame::UiHandler& c);
void BuildRacePopups(eng::GameObject& canvas, BaseGame::UiHandler& c);

}  // namespace scenes
