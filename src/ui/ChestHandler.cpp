/*
 * Runs batches of chest openings on one page. InitChests resets the grid, OpenChest accepts or
 * refuses a tap, and the openChest routine pays the prize, plays the effects and finally tells the
 * coin counters. Routines of quick taps overlap and share chestsOpen, randChest and unannounced_,
 * so values read after a wait may come from a later tap. A prize is credited at the start of its
 * routine, but the notice follows about three seconds later, or from OnDisable if the page closes
 * first. WatchResult starts a further batch while views is below its cap.
 */
#include "ui/ChestHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "progress/CoinFly.h"
#include "progress/GameEnums.h"
#include "progress/StoreManager.h"
#include "race/GameManager.h"
#include "ui/PageAds.h"
#include "ui/SiblingIndex.h"
#include "ui/SoundManager.h"
#include "ui/UIHandlerBase.h"
#include "ui/sounds/GameClips.h"

namespace {

void SetActive(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

eng::GameObject* Child(eng::Transform& chest, const char* name) {
  return chest.gameObject().FindChild(name);
}

void SetInteractable(eng::Transform& chest, bool on) {
  if (auto* button = chest.gameObject().GetComponent<eng::ui::Button>())
    button->SetInteractable(on);
}

eng::Animator* BoxAnimator(eng::Transform& chest) {
  eng::GameObject* box = Child(chest, "Box");
  return box ? box->GetComponent<eng::Animator>() : nullptr;
}

}  // namespace

int ChestHandler::DrawPrize() { return 10 * eng::Random::Range(10, 50); }

eng::Transform* ChestHandler::Chest(int index) const {
  // Gives null for an index outside the current grid; OpenRandomChest and CollectCoinAnimation
  // then do nothing.
  if (index < 0 || index >= static_cast<int>(chests.size())) return nullptr;
  return chests[static_cast<std::size_t>(index)].Get();
}

void ChestHandler::OnEnable() { InitChests(); }

void ChestHandler::OnDisable() {
  // Openings cut short by the page closing have paid their prizes; let the counters show them.
  if (unannounced_ > 0) {
    // One notice covers all the prizes still waiting, so the count goes straight to zero.
    unannounced_ = 0;
    StoreManager::NotifyChanged();
  }
}

// Runs when the page is enabled and for each new batch. It leaves `views` alone, so reopening the
// page gives a fresh batch but no further video offers.
void ChestHandler::InitChests() {
  SetActive(toHide.Get(), true);
  SetActive(backBtn.Get(), false);
  if (rewardTxt) rewardTxt->SetText("");
  chests.clear();
  if (chestGrid)
    for (auto& child : chestGrid->children()) chests.push_back(&child->transform());
  chestsOpen = 0;
  for (auto& ref : chests) {
    if (!ref) continue;
    eng::Transform& chest = *ref;
    SetInteractable(chest, true);
    SetActive(Child(chest, "coin icon"), false);
    if (eng::GameObject* box = Child(chest, "Box")) {
      if (box->transform().childCount() > 0)
        box->transform().GetChild(0).gameObject().SetActive(true);
      if (eng::Animator* anim = box->GetComponent<eng::Animator>()) anim->SetBool("OpenIt", false);
    }
    SetActive(Child(chest, "Chest selection"), false);
    if (eng::GameObject* prize = Child(chest, "prizeTxt"))
      if (auto* text = prize->GetComponent<eng::ui::Text>()) text->SetText("");
    chest.SetLocalScale(eng::Vec3(1));
    // The old pulse must go before a new endless one starts, or each batch would add another tween
    // to the same chest. The random duration keeps the chests from pulsing in step.
    eng::Tween::Kill(chest);
    eng::Tween::Scale(chest, eng::Vec3(1.2f), eng::Random::Range(1.0f, 1.2f))
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InBounce);
  }
  eng::Log::Info("randChest {}", randChest);
  // Undoes the shrink to zero that openChest gives a used key icon.
  for (auto& key : keys)
    if (key) key->transform().SetLocalScale(eng::Vec3(1));
}

void ChestHandler::Lock(eng::Transform& chest) {
  SetInteractable(chest, false);
  // Killed before the scale is set; a running pulse would overwrite it and could leave the chest
  // at a size between 1 and 1.2.
  eng::Tween::Kill(chest);
  chest.SetLocalScale(eng::Vec3(1));
}

void ChestHandler::OpenChest(eng::Transform& chest) {
  // A locked batch takes no taps, whatever reaches this call.
  if (chestsOpen >= kOpeningsPerBatch) return;
  // A disabled button marks a chest already opened in this batch; a chest without a button passes
  // this test.
  if (auto* button = chest.gameObject().GetComponent<eng::ui::Button>();
      button && !button->interactable())
    return;
  randChest = SiblingIndex(chest.gameObject());
  eng::Log::Info("open CHest {} chestsOpen {}", chest.gameObject().Name(), chestsOpen);
  // The count is passed before it is raised, so the three taps of a batch use key icons 0, 1 and
  // 2. After the third it is 3, and the whole grid locks.
  StartRoutine("openChest", openChest(&chest, chestsOpen));
  ++chestsOpen;
  Lock(chest);
  // Every batch locks after its third opening; the key icons are used up.
  if (chestsOpen >= kOpeningsPerBatch)
    for (auto& ref : chests)
      if (ref) Lock(*ref);
}

// Pays a prize and spends a held key like a tap, but skips the tap checks. After a full batch the
// key index is 3, which openChest ignores when there are three icons.
void ChestHandler::OpenRandomChest() {
  if (eng::Transform* chest = Chest(randChest))
    StartRoutine("openChest", openChest(chest, chestsOpen));
}

eng::Routine ChestHandler::openChest(eng::Ref<eng::Transform> chestRef, int keyIndex) {
  if (!chestRef) co_return;
  SetActive(toHide.Get(), false);
  // The prize is in the wallet before the key is spent, so stopping the game at any moment loses
  // neither; the counters are told when the coins have flown.
  const int prize = DrawPrize();
  StoreManager::Credit(prize);
  ++unannounced_;
  const int held = eng::Prefs::GetInt(GameEnums::keysCollected, 0);
  // Never drops below zero: 3 held keys become 2, while 0 stays 0 and the chest still pays.
  eng::Prefs::SetInt(GameEnums::keysCollected, std::max(0, held - 1));
  if (keyIndex >= 0 && keyIndex < static_cast<int>(keys.size()) && keys[keyIndex])
    eng::Tween::Scale(keys[keyIndex]->transform(), eng::Vec3(0), 1).SetEase(eng::Ease::InOutCubic);
  eng::Transform& chest = *chestRef;
  SetActive(Child(chest, "coin icon"), true);
  if (eng::Animator* anim = BoxAnimator(chest)) anim->SetBool("OpenIt", true);
  eng::Tween::PunchPosition(chest, {22, 0, 0}, 0.6f, 14, 1);
  if (SoundManager::obj) SoundManager::obj->PlaySource1Clip(GameClips::kChestOpenIndex, 0);
  co_await eng::WaitSeconds(1);
  // The chest may be gone after the wait. The prize is already credited and still counted in
  // unannounced_, so a later OnDisable can give the notice.
  if (!chestRef) co_return;

  SetActive(Child(chest, "Chest selection"), true);
  if (eng::GameObject* text = Child(chest, "prizeTxt"))
    if (auto* t = text->GetComponent<eng::ui::Text>()) t->SetText(std::to_string(prize));
  if (rewardTxt) rewardTxt->SetText(std::to_string(prize));
  if (effect) {
    eng::GameObject& burst = eng::Instantiate(*effect, &chest.gameObject());
    burst.transform().SetLocalPosition({1, 1, 1});
    burst.SetActive(true);
    if (auto* ps = burst.GetComponent<eng::ParticleSystem>()) ps->Play();
    eng::Destroy(&burst, 3);
  }
  // Set again because another chest may have been tapped during the wait; the coins must fly from
  // this one.
  randChest = SiblingIndex(chest.gameObject());
  CollectCoinAnimation();
  co_await eng::WaitSeconds(2);

  // OnDisable may already have cleared the count, hence the test before lowering it.
  if (unannounced_ > 0) --unannounced_;
  StoreManager::NotifyChanged();
  // Reads the current count, not the one at the tap: with taps at 0, 1 and 2 s, the first routine
  // gets here at about 3 s, finds 3 and already shows the offer. With `views` at 3 no offer
  // appears.
  if (chestsOpen >= kOpeningsPerBatch && views < kMaxNewBatches)
    SetActive(watchVideoForKeys.Get(), true);
  SetActive(backBtn.Get(), true);
  co_await eng::WaitSeconds(1);
}

void ChestHandler::RequestNewBatch() { PageAds::RequestRewarded(2); }

void ChestHandler::WatchVideoToGetKeys() {
  SetActive(watchVideoForKeys.Get(), false);
  InitChests();
  // Counts the batch without checking the cap; that check is in WatchResult, so a direct call here
  // gets past it.
  ++views;
  for (auto& ref : chests)
    if (ref)
      if (eng::Animator* anim = BoxAnimator(*ref)) anim->SetTrigger("Close");
}

void ChestHandler::WatchResult() {
  // The page grants three new batches; a reward beyond them (a stale reward type) adds none.
  if (views >= kMaxNewBatches) {
    eng::Log::Info("chest batches used up");
    return;
  }
  WatchVideoToGetKeys();
}

void ChestHandler::CollectCoinAnimation() {
  eng::Transform* chest = Chest(randChest);
  if (!coinRef || !chest) return;
  // Without a separate destination the coins fly to the place of coinRef itself.
  const eng::Transform& target =
      destinatioPoint ? destinatioPoint->transform() : coinRef->transform();
  CoinFly::Play(CoinFly::kChestCollect, *coinRef, chest->position(), target);
}

void ChestHandler::ShowLC() {
  BaseGame::GameManager* gm = BaseGame::GameManager::Instance.Get();
  if (!gm) return;
  // The replay flag is set before ShowLCUI, so it is in place when that call runs. A missing UI
  // handler is skipped, while a missing game manager ends the method earlier.
  if (BaseGame::UIHandlerBase* ui = BaseGame::UIHandlerBase::Instance.Get())
    ui->replayResults = true;
  gm->ShowLCUI(false);
}
