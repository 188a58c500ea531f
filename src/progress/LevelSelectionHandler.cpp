/*
 * Turns the stored count of open levels into the state of the level map and moves that count
 * forward. OnStart reads the count into the class-wide unlockedLevels, which RefreshVisualButtons
 * and SetSlider then use without reading the store again. AdvanceLevel and ResetLevels write the
 * store but leave the buttons alone, so a map already on screen needs another refresh.
 */
#include "progress/LevelSelectionHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "progress/GameEnums.h"
#include "progress/StoredInts.h"

namespace {

void SetChildActive(eng::GameObject& button, const char* child, bool on) {
  if (eng::GameObject* obj = button.FindChild(child)) obj->SetActive(on);
}

}  // namespace

std::array<std::string, 6> LevelSelectionHandler::AdLinksFor(
    const std::string& storeDetailsUrl, const std::vector<std::string>& games) {
  std::array<std::string, 6> links;
  // The second modulo keeps the index valid with fewer than three games: two games give 0, 1, 0,
  // 0, 1, 0. With no games the loop never runs, which also avoids a modulo by zero.
  for (std::size_t i = 0; i < links.size() && !games.empty(); ++i)
    links[i] = storeDetailsUrl + games[(i % 3) % games.size()];
  return links;
}

void LevelSelectionHandler::OnCreate() { Instance = this; }

void LevelSelectionHandler::OnStart() {
  unlockedLevels = StoredInts::Read(GameEnums::levelsCompleted, 1);
  eng::Log::Info("unlockedLevels {}", unlockedLevels);
  for (std::size_t i = 0; i < lvlButtons.size(); ++i) {
    // An empty slot is skipped but still uses up its number, so the labels match the positions in
    // the list.
    if (!lvlButtons[i]) continue;
    if (eng::GameObject* label = lvlButtons[i]->gameObject().FindPath("names/lName"))
      if (auto* text = label->GetComponent<eng::ui::Text>())
        text->SetText("Level " + std::to_string(i + 1));
  }
  RefreshVisualButtons();
  Invoke(&LevelSelectionHandler::SetSlider, 1);
}

void LevelSelectionHandler::RefreshVisualButtons() {
  for (std::size_t i = 0; i < lvlButtons.size(); ++i) {
    eng::ui::Button* button = lvlButtons[i].Get();
    if (!button) continue;
    // The index is 0-based and the count is not: with 3 unlocked, indexes 0 to 2 open.
    const bool open = static_cast<int>(i) < unlockedLevels;
    button->SetInteractable(open);
    SetChildActive(button->gameObject(), "lock", !open);
    SetChildActive(button->gameObject(), "select", open);
  }
}

void LevelSelectionHandler::SetSlider() {
  if (!levelSlider) return;
  eng::Vec2 pos = levelSlider->anchoredPosition();
  // Only x changes; 3 open levels give 3244 - 1152 = 2092.
  pos.x = SliderX(unlockedLevels);
  levelSlider->SetAnchoredPosition(pos);
}

void LevelSelectionHandler::AdClick(int _index) {
  if (_index < 0 || _index >= static_cast<int>(adLinks.size())) {
    eng::Log::Warning("AdClick: no link {}", _index);
    return;
  }
  eng::Platform::Get().OpenURL(adLinks[static_cast<std::size_t>(_index)]);
}

int LevelSelectionHandler::AdvanceLevel(int levelCount) {
  const int u = StoredInts::Read(GameEnums::levelsCompleted, 1);
  unlockedLevels = u;
  // With u = 3, a current level of 2 or more raises the count to 4, while level 1 leaves it at 3.
  // With levelCount 3 it stays 3 in either case.
  if (currentLevel >= u - 1 && u < levelCount) {
    unlockedLevels = u + 1;
    eng::Log::Info("UnlockNew ");
  }
  eng::Prefs::SetInt(GameEnums::levelsCompleted, unlockedLevels);
  return unlockedLevels;
}

void LevelSelectionHandler::ResetLevels() {
  // The in-memory count stays 0 until OnStart or AdvanceLevel reads the stored 1 back.
  unlockedLevels = 0;
  eng::Prefs::SetInt(GameEnums::levelsCompleted, 1);
}

// The stored counter is not touched.
void LevelSelectionHandler::ResetState() {
  currentLevel = 1;
  unlockedLevels = 0;
  Instance.Reset();
}
