#pragma once
// The race scene's interface: the sound manager, the page controller with the HUD (page 0) and
// the frames of pages 1-6, the tutorial panels, the bonus intro and the full-screen fade. Wires
// them to the race controller.

namespace BaseGame {
class GameManager;
}

namespace scenes {

/// Builds the interface and sets the controller's `_uiHandler` and `_helpHandler`.
void BuildGameUi(BaseGame::GameManager& gm);

}  // namespace scenes
