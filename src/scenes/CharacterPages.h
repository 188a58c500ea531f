#pragma once
// Builders of the race scene's character, store and chest pages.

#include <vector>

#include "race/CharacterRoster.h"

namespace eng {
class GameObject;
}
namespace BaseGame {
class UiHandler;
}

namespace scenes {

/// The character page (UpgradeHandler) inside page 3, one entry per roster character.
eng::GameObject& BuildCharacterFrame(eng::GameObject& page, BaseGame::UiHandler& c,
                                     const std::vector<race::CharacterDef>& roster);
/// Page 6: the store, and the character-unlock page with the offered runner on a stand.
eng::GameObject& BuildStorePage(eng::GameObject& canvas, BaseGame::UiHandler& c,
                                const std::vector<race::CharacterDef>& roster);
/// Page 7: the chest page (ChestHandler) the level-complete page's CHEST button opens.
eng::GameObject& BuildChestPage(eng::GameObject& canvas, BaseGame::UiHandler& c);

/// Creates `page` (a child of `host`) when the scene starts, as if it had been opened and closed
/// at once, without counting as opened: the race's pause flag is kept.
void CreateWithScene(eng::GameObject& host, eng::GameObject& page);

/// The number of the chest page among the race scene's pages.
inline constexpr int kChestPage = 7;

}  // namespace scenes
