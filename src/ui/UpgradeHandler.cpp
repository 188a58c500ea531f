/*
 * Turns the stored unlock flags into the character page's entries and answers the taps on them.
 * CharacterUnlocks holds the stored flags; `unlocked` is a working copy, read afresh before it is
 * changed and stored back straight after. Coin purchases and video unlocks both end in the Unlock
 * routine, which updates the entry and the runner's character, while choosing an owned character
 * goes on through the race's UiHandler. OnCreate has to run first, since it sets the roster size
 * and the buttons that the later steps rely on.
 */
#include "ui/UpgradeHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "progress/CoinFly.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "race/GameManager.h"
#include "ui/CoinPayout.h"
#include "ui/PageAds.h"
#include "ui/SiblingIndex.h"
#include "ui/UiHandler.h"

namespace {

// Null in gives null out, so callers can pass a FindChild result without checking it first.
eng::ui::Text* FirstText(eng::GameObject* obj) {
  return obj ? obj->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

BaseGame::UiHandler* RaceUi() { return BaseGame::UiHandler::Instance.Get(); }

}  // namespace

// totalUpgrades is not assigned here: it is a reference into CharacterUnlocks, whose own
// ResetState is called last.
void UpgradeHandler::ResetState() {
  unlocked.clear();
  Instance.Reset();
  selectUpgrade = 0;
  CharacterUnlocks::ResetState();
}

// Gives null for an index outside the row, such as the -1 that resultIndex starts with, so the
// helpers built on it do nothing for a missing entry.
eng::GameObject* UpgradeHandler::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(upgrades.size())) return nullptr;
  return upgrades[static_cast<std::size_t>(index)].Get();
}

void UpgradeHandler::SetPriceText(int index, const std::string& text) {
  eng::GameObject* entry = Entry(index);
  if (eng::ui::Text* t = FirstText(entry ? entry->FindChild("priceBtn") : nullptr))
    t->SetText(text);
}

std::string UpgradeHandler::PriceText(int index) const {
  eng::GameObject* entry = Entry(index);
  eng::ui::Text* t = FirstText(entry ? entry->FindChild("priceBtn") : nullptr);
  return t ? t->text() : std::string();
}

void UpgradeHandler::ShowVideoButton(int index, bool on) {
  eng::GameObject* entry = Entry(index);
  if (eng::GameObject* video = entry ? entry->FindChild("VideoBtn") : nullptr) video->SetActive(on);
}

// Compares with selectedFish, not selectUpgrade: a tap on a character the player cannot afford
// changes selectUpgrade but must not move the mark.
void UpgradeHandler::MarkSelected() {
  for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
    if (eng::GameObject* entry = Entry(i))
      if (eng::GameObject* mark = entry->FindChild("SelectedMark"))
        mark->SetActive(i == race::FishesHandler::selectedFish);
}

eng::Component& UpgradeHandler::RoutineHost() {
  // The unlock page asks while this page is closed; its sequence runs on the page controller.
  if (gameObject().activeInHierarchy()) return *this;
  // With no page controller either, the routine is still started on this page.
  if (BaseGame::UIHandlerBase* ui = BaseGame::UIHandlerBase::Instance.Get()) return *ui;
  return *this;
}

void UpgradeHandler::OnCreate() {
  Instance = this;
  totalUpgrades = std::max(1, static_cast<int>(upgrades.size()));
  unlocked = CharacterUnlocks::Read();
  unlocked[0] = true;
  CharacterUnlocks::Store(unlocked);
  for (int i = 0; i < static_cast<int>(upgrades.size()); ++i) ShowVideoButton(i, false);
  // Every video button was hidden above, so only locked even entries show one. With just entry 0
  // unlocked, entry 2 shows 2500 and a video button, while entry 3 shows 4000 alone.
  for (int i = 0; i < static_cast<int>(upgrades.size()); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    SetPriceText(i, std::to_string(k < prices.size() ? prices[k] : 0));
    if (CharacterUnlocks::IsUnlocked(unlocked, i))
      SetPriceText(i, "Select");
    else if (i % 2 == 0)
      ShowVideoButton(i, true);
  }
  SetPriceText(0, "Select");
  // Has to follow the loop above, because the search looks for video buttons already switched on.
  if (LevelSelectionHandler::currentLevel == 7) MoveToLatestVideoChar();
}

// The flags are read again because an unlock can be stored while this page is closed.
void UpgradeHandler::OnEnable() {
  BaseGame::GameManager::isPause = true;
  unlocked = CharacterUnlocks::Read();
  MarkSelected();
}

// Clears the pause outright rather than restoring the value it had before the page opened.
void UpgradeHandler::OnDisable() { BaseGame::GameManager::isPause = false; }

void UpgradeHandler::BuyChar(int index) {
  if (!Entry(index) || index >= totalUpgrades) return;
  // Bought a moment ago and still unlocking: the tap that paid is being answered.
  if (unlocking_.count(index)) return;
  selectUpgrade = index;
  unlocked = CharacterUnlocks::Read();
  const bool isUnlocked = CharacterUnlocks::IsUnlocked(unlocked, index);
  eng::Log::Info("Current char {} isUnlocked {}", index, isUnlocked ? "True" : "False");
  if (isUnlocked) {
    // Every unlocked entry goes back to "Select" first, so that only the chosen one reads
    // "Selected" afterwards.
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
      if (CharacterUnlocks::IsUnlocked(unlocked, i)) SetPriceText(i, "Select");
    if (BaseGame::UiHandler* ui = RaceUi()) ui->OnNextFun();
    race::FishesHandler::selectedFish = index;
    SetPriceText(index, "Selected");
    MarkSelected();
    return;
  }
  // The index is held within the 20 prices, so entries from the twentieth on cost 50000. Having
  // exactly the price is enough to buy.
  const int price = prices[static_cast<std::size_t>(std::min<int>(index, prices.size() - 1))];
  if (StoreManager::GetCoins() < price) {
    eng::Log::Info("Not enough coins {}", index);
    if (eng::GameObject* entry = Entry(index))
      eng::Tween::PunchPosition(entry->transform(), {18, 0, 0}, 0.4f, 10, 1);
    return;
  }
  // The character is stored as bought before the coins leave the wallet: a kill between the two
  // writes can give a character away but never takes coins for nothing.
  unlocked[static_cast<std::size_t>(index)] = true;
  CharacterUnlocks::Store(unlocked);
  StoreManager::DeductCoins(price);
  // Entered before the routine starts, because Unlock removes it; the other way round, a routine
  // that finished at once would leave the character blocked.
  unlocking_.insert(index);
  RoutineHost().StartRoutine("Unlock", Unlock(index, 0, false));
}

// Only records the tapped entry; the runner's character changes when an Unlock copies
// selectUpgrade.
void UpgradeHandler::SelectFish(eng::Transform& tr) {
  selectUpgrade = SiblingIndex(tr.gameObject());
  eng::Log::Info("fishes available {}", eng::Prefs::GetInt(GameEnums::fishesAvailable, 1));
}

eng::Routine UpgradeHandler::Unlock(int i, float delay, bool fromReward) {
  // A reward carries no character of its own, so the one noted in resultIndex replaces the
  // argument.
  if (fromReward) i = resultIndex;
  eng::Log::Info("unlock {} {}", i, totalUpgrades);
  // A reward for a page on which no video unlock was started names no character.
  if (i < 0 || i >= totalUpgrades) co_return;
  co_await eng::WaitSeconds(delay);
  // Read after the wait, so that flags stored meanwhile are not overwritten from an older copy.
  unlocked = CharacterUnlocks::Read();
  unlocked[static_cast<std::size_t>(i)] = true;
  CharacterUnlocks::Store(unlocked);
  race::FishesHandler::selectedFish = selectUpgrade;
  ShowVideoButton(i, false);
  SetPriceText(i, "Select");
  // Lets BuyChar answer this entry again; does nothing for video unlocks, which are never entered
  // in the set.
  unlocking_.erase(i);
  MarkSelected();
}

void UpgradeHandler::WatchToUnlockMe(eng::Transform& tr) {
  PageAds::RequestRewarded(4);
  resultIndex = SiblingIndex(tr.gameObject());
  RoutineHost().StartRoutine("Unlock", Unlock(resultIndex, 0, false));
}

void UpgradeHandler::WatchToUnlockChar(eng::ui::Button& btn) {
  PageAds::RequestRewarded(4);
  int a = 0;
  // If several models are active the last one counts; with none, character 0 is taken.
  if (_chars)
    for (int k = 0; k < static_cast<int>(_chars->fishes.size()); ++k)
      if (_chars->fishes[k] && _chars->fishes[k]->activeSelf()) a = k;
  resultIndex = a;
  RoutineHost().StartRoutine("Unlock", Unlock(a, 0, false));
  if (BaseGame::UIHandlerBase* ui = BaseGame::UIHandlerBase::Instance.Get())
    ui->StartRoutine("ShowFishUnlock", ui->ShowFishUnlock(false, 2));
  if (eng::ui::Text* t = FirstText(&btn.gameObject())) t->SetText("Unlocked");
}

void UpgradeHandler::watchResult() {
  AddCoinsFromVideo();
  // Nothing in this class switches the button on again.
  if (resultBtn) resultBtn->SetInteractable(false);
}

void UpgradeHandler::AddCoinsFromVideo() {
  CollectCoinAnimation();
  AddCoins();
}

// Without coinRef only the flight is skipped, and AddCoins still pays; without destinatioPoint the
// coins fly to coinRef's own place.
void UpgradeHandler::CollectCoinAnimation() {
  if (!coinRef) return;
  const eng::Transform& target =
      destinatioPoint ? destinatioPoint->transform() : coinRef->transform();
  CoinFly::Play(CoinFly::kUpgradeCollect, *coinRef, coinRef->transform().position(), target);
}

void UpgradeHandler::AddCoins() { CoinPayout::Schedule(1000, true, 2); }

// Takes the first matching entry, and falls back to entry 0 when none has a video button showing.
void UpgradeHandler::MoveToLatestVideoChar() {
  int a = 0;
  for (int i = 0; i < static_cast<int>(upgrades.size()); ++i) {
    eng::GameObject* entry = Entry(i);
    eng::GameObject* video = entry ? entry->FindChild("VideoBtn") : nullptr;
    // The entry's own switches: at the page's creation its children are not yet marked active.
    if (video && video->activeSelf() && entry->activeSelf()) {
      a = i;
      break;
    }
  }
  eng::Log::Info("___moveto {}", a * 300);
  if (eng::GameObject* entry = Entry(a))
    if (eng::GameObject* video = entry->FindChild("VideoBtn"))
      eng::Tween::Scale(video->transform(), eng::Vec3(1.4f), 0.7f)
          .SetLoops(-1, eng::LoopType::Yoyo);
  if (_upgradePanel) _upgradePanel->transform().SetLocalPosition({RowPositionFor(a), 0, 0});
}

// The inverse of RowPositionFor, rounded to the nearest entry: at x = -960, (960 - 360) / 300
// gives entry 2. The clamp covers a row dragged past its ends and an empty roster.
int UpgradeHandler::CentredEntry() const {
  if (!_upgradePanel) return 0;
  const float x = _upgradePanel->transform().localPosition().x;
  const int a = static_cast<int>(std::lround((-x - 360) / kEntryStep));
  return std::clamp(a, 0, std::max(0, static_cast<int>(upgrades.size()) - 1));
}

void UpgradeHandler::ScrollRow(int entries) {
  if (!_upgradePanel) return;
  const int last = std::max(0, static_cast<int>(upgrades.size()) - 1);
  const int target = std::clamp(CentredEntry() + entries, 0, last);
  // The old slide is stopped so that two tweens do not pull the row at once. The target counts
  // from where the row is now: from entry 2, one step on moves it to -1260.
  eng::Tween::Kill(_upgradePanel->transform());
  eng::Tween::LocalMoveX(_upgradePanel->transform(), RowPositionFor(target), 0.3f)
      .SetEase(eng::Ease::OutCubic);
}

void UpgradeHandler::CloseMe() {
  if (blackScreen) eng::Tween::Fade(*blackScreen, 1, 0.1f);
}

void UpgradeHandler::BackFromUpgrade() {
  if (BaseGame::UiHandler* ui = RaceUi()) ui->ShowPage(4, 0);
}

void UpgradeHandler::ShowStore() {
  BaseGame::UiHandler* ui = RaceUi();
  if (!ui) return;
  // Noted before the switch, so that closing the store does not use a page left from an earlier
  // visit.
  ui->pageBeforeStore = 5;
  ui->ShowPage(6, 0);
}
