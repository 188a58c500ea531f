/*
 * Drives a scene's pages, race HUD and continue countdown. Page changes run as the ShowPageFun
 * routine, which closes the open pages, waits, opens the requested one and then picks its music by
 * page number. OnUpdate counts timerVal down while startTimer is set and finally starts the fail
 * page. The sound buttons change the live sound manager and the stored switches together, and then
 * redraw from the manager's class-wide flags.
 */
#include "ui/UIHandlerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "progress/GameEnums.h"
#include "progress/StoredInts.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "ui/PageAds.h"
#include "ui/UIBase.h"

namespace BaseGame {

namespace {
// Empty when there is no engine or no active scene, so scene checks against a non-empty name
// simply fail.
std::string ActiveSceneName() {
  if (!eng::Engine::Exists()) return {};
  auto* scene = eng::Engine::Current().activeScene();
  return scene ? scene->name() : std::string();
}

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void UIHandlerBase::OnCreate() {
  Instance = this;
  CheckSoundBtn();
  RegisterDebugState();
}

void UIHandlerBase::RegisterDebugState() {
  // Instance is looked up when the dump is taken, not captured here, so the section follows
  // whichever controller is current and yields an empty array when there is none.
  eng::DebugState::Register(
      "pages", [] { return Instance ? Instance->OpenPagesState() : nlohmann::json::array(); });
}

void UIHandlerBase::OnStart() {
  eng::Log::Info(" StartPageIndex {}", StartPageIndex);
  StartRoutine("ShowPageFun", ShowPageFun(StartPageIndex, 0));
  if (ActiveSceneName() == GameSceneName && testVideoButton)
    testVideoButton->gameObject().SetActive(false);
  totalFails = 0;
}

bool UIHandlerBase::InRaceScene() {
  // This is a substring match: with GameSceneName "Game", a scene named "Game2" counts as a race
  // scene too.
  return ActiveSceneName().find(GameSceneName) != std::string::npos;
}

// --- pages ------------------------------------------------------------------------------------

void UIHandlerBase::ClosePages() {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    eng::GameObject* page = pages[i].Get();
    if (!page || !page->activeSelf()) continue;
    // A page with a UIBase may stay active until its out-animation ends, so the next page can open
    // while this one is still sliding away.
    if (auto* tweened = page->GetComponent<UIBase>())
      tweened->TweenOutAllElements();
    else
      page->SetActive(false);
    // If several pages were open, the highest index is the one remembered.
    lastPageIndex = static_cast<int>(i);
  }
}

eng::Routine UIHandlerBase::ShowPageFun(int index, float _delay) {
  // Set before the wait, so during the delay it already names the page about to open.
  currentPageIndex = index;
  if (index == 5) {
    if (PageAds* ads = PageAds::Current(); ads && ads->Adsinpagesnum() == "1")
      ads->ShowInterstitial();
  }
  eng::Log::Info("ShowPageFun {}", index);
  ClosePages();
  co_await eng::WaitSeconds(_delay);
  // An index out of range or an empty slot opens nothing, but the old pages have been closed by
  // then and the music step still runs.
  if (index >= 0 && static_cast<std::size_t>(index) < pages.size() && pages[index])
    pages[index]->SetActive(true);
  SetPageMusic(index);
}

void UIHandlerBase::SetPageMusic(int index) {
  // Reaching page 0 resets the continue count, even in a scene without a sound manager, because
  // this comes before the null check.
  if (index == 0) totalContinues = 0;
  const bool inRace = InRaceScene();
  if (index == 2) eng::Log::Info("current Scene {} pageIndex {}", ActiveSceneName(), index);
  SoundManager* sound = _soundManager.Get();
  if (!sound) return;
  // The same number means different pages in the race and elsewhere, hence the inRace tests. Page
  // 1, for instance, plays track 1 once in a race but loops it outside. Cases that do nothing,
  // such as page 4 in a race, leave the current music as it is.
  switch (index) {
    case 0:
      sound->PlayBgOf(0, true, 0);
      break;
    case 1:
      sound->PlayBgOf(1, !inRace, 0);
      break;
    case 2:
      if (inRace) sound->PlayBgOf(2, false, 0);
      break;
    case 3:
      if (inRace) sound->StopBgM();
      break;
    case 4:
      if (!inRace) sound->PlayBgOf(1, false, 0);
      break;
    default:
      break;
  }
}

void UIHandlerBase::ShowPage(int index, float delay) {
  StartRoutine("ShowPageFun", ShowPageFun(index, delay));
}

void UIHandlerBase::ShowPage(int index) { ShowPage(index, 0); }

void UIHandlerBase::PauseGame() {
  // Only the flag and the page change here. Page 4 leaves the race music alone, while resuming
  // opens page 0, which sets track 0 and plays it again.
  GameManager::isPause = true;
  StartRoutine("ShowPageFun", ShowPageFun(4, 0));
}

void UIHandlerBase::ResumeGame() {
  GameManager::isPause = false;
  StartRoutine("ShowPageFun", ShowPageFun(0, 0));
}

nlohmann::json UIHandlerBase::OpenPagesState() const {
  auto open = nlohmann::json::array();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i] && pages[i]->activeInHierarchy())
      open.push_back({{"index", static_cast<int>(i)}, {"name", pages[i]->Name()}});
  return open;
}

// --- HUD ----------------------------------------------------------------------------------------

void UIHandlerBase::SetText(std::size_t field, const std::string& text) {
  if (field < textfields.size() && textfields[field]) textfields[field]->SetText(text);
}

void UIHandlerBase::ShowScoreIngame(const std::string& str) { SetText(0, str); }

// The sound switch of the HUD and pause page stores what it sets, like the settings page does, so
// the two agree and a mute survives a restart (and the coin flights, which read the stored
// switch, stay silent).
void UIHandlerBase::SoundOn() {
  // Without a sound manager only the stored switches change; a manager created later reads them in
  // its OnCreate.
  if (SoundManager::obj) {
    SoundManager::obj->EnableSounds();
    SoundManager::obj->EnableMusic();
  }
  eng::Prefs::SetInt(SoundManager::kSoundsKey, 1);
  eng::Prefs::SetInt(SoundManager::kMusicKey, 1);
  CheckSoundBtn();
}

void UIHandlerBase::SoundOff() {
  if (SoundManager::obj) {
    SoundManager::obj->DisableMusic();
    SoundManager::obj->DisableSounds();
  }
  eng::Prefs::SetInt(SoundManager::kMusicKey, 0);
  eng::Prefs::SetInt(SoundManager::kSoundsKey, 0);
  CheckSoundBtn();
}

void UIHandlerBase::CheckSoundBtn() {
  SetActive(sounOn, !SoundManager::ismutesound);
  SetActive(soundOff, SoundManager::ismutesound);
}

void UIHandlerBase::ShowFishBtn(bool _action) { SetActive(FishBtn, _action); }

void UIHandlerBase::OpenSettings() { SetActive(settingsPopup, true); }

void UIHandlerBase::HideStars() {
  starsCollected = 0;
  for (auto& star : stars) SetActive(star, false);
  for (auto& animator : starAnimators) {
    if (!animator) continue;
    eng::GameObject& obj = animator->gameObject();
    if (auto* image = obj.GetComponent<eng::ui::Image>()) image->SetEnabled(false);
    animator->SetEnabled(false);
    if (auto* effect = obj.GetComponentInChildren<eng::ParticleSystem>(true)) effect->Stop();
  }
}

void UIHandlerBase::ShowStoredKeys() {
  for (auto& key : keys) SetActive(key, false);
  const int held = StoredInts::Read(GameEnums::keysCollected, 0);
  eng::Log::Error("keysCollected {}", held);
  // Limits the count to the slots that exist: 5 keys held with 3 slots lights 3, and a negative
  // count lights none.
  const int shown = std::clamp(held, 0, static_cast<int>(keys.size()));
  for (int i = 0; i < shown; ++i) SetActive(keys[static_cast<std::size_t>(i)], true);
}

void UIHandlerBase::FadeInGame() {
  if (fadeAnimator) {
    // The trigger goes only to an animator that is already enabled; a disabled one is just
    // switched on.
    if (fadeAnimator->enabled()) fadeAnimator->SetTrigger("in");
    fadeAnimator->SetEnabled(true);
  }
  eng::Log::Info("FadeInGame is boss?? {}", showBossIntro ? "True" : "False");
  // The intro depends on the level being a bonus level, not on showBossIntro, which is merely
  // logged and then cleared. It hides itself after 2 s.
  if (GameManager::currentLevel && GameManager::currentLevel->isBonusLevel) {
    if (GameManager::Instance) GameManager::Instance->DisableAiPlayers();
    showBossIntro = false;
    SetActive(bossIntro, true);
    Invoke(&UIHandlerBase::HideBossIntro, 2);
  }
}

void UIHandlerBase::FadeOutGame() {
  if (!fadeAnimator) return;
  // Switched on before the trigger is set, as the animator may still be disabled at this point.
  fadeAnimator->SetEnabled(true);
  fadeAnimator->SetTrigger("out");
}

void UIHandlerBase::HideBossIntro() { SetActive(bossIntro, false); }

void UIHandlerBase::CheckIngameUiActive() {
  if (!GameManager::gameActive) return;
  // Re-opening the HUD over the pause page would leave a paused race with no way to resume.
  if (GameManager::Instance && GameManager::Instance->pausedByPlayer) return;
  StartRoutine("ShowPageFun", ShowPageFun(0, 0));
  // Calls that returned early above are not counted, so the repeat ends after the third time the
  // HUD was really re-opened.
  if (++timesChecked >= 3) CancelInvoke(&UIHandlerBase::CheckIngameUiActive);
}

// --- continue countdown ------------------------------------------------------------------------

std::string UIHandlerBase::CountdownText(float seconds) {
  float whole = std::round(seconds);
  // std::round takes halves away from zero, so exact halves are redone through the half value: 2.5
  // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(seconds - std::trunc(seconds)) == 0.5f) whole = 2.0f * std::round(seconds / 2.0f);
  return std::to_string(static_cast<int>(std::clamp(whole, 0.0f, 10.0f)));
}

void UIHandlerBase::cancelTimer() {
  startTimer = false;
  timerVal = 5;
}

// The countdown runs from 5 to -2. The fill is timerVal / 5, so 2.5 s left shows half. At 0 the
// continue button is blocked, and the text stays at 0 through the last two seconds because
// CountdownText clamps it.
void UIHandlerBase::OnUpdate() {
  if (!startTimer) return;
  timerVal -= eng::Time::deltaTime();
  if (failtimer) failtimer->SetFillAmount(timerVal / 5);
  if (failTimer2) failTimer2->SetFillAmount(timerVal / 5);
  if (timerTxt) timerTxt->SetText(CountdownText(timerVal));
  if (timerVal <= 0 && continueBtn) continueBtn->SetInteractable(false);
  if (timerVal <= -2) {
    // Cleared first so that the next frame returns early and the fail page is started only once.
    startTimer = false;
    StartRoutine("ShowRetryPage", ShowRetryPage(0));
  }
  // Exactly one of the two buttons is shown, chosen again on each frame of the countdown.
  SetActive(resumeBtn, GameManager::alwaysResume);
  SetActive(tapbtn, !GameManager::alwaysResume);
}

// These values repeat the initializers in the class, so a changed default has to be changed in
// both places. Per-controller fields such as timerVal are not touched.
void UIHandlerBase::ResetState() {
  Instance.Reset();
  StartPageIndex = 0;
  GameSceneName = "Game";
  menuScene = "Menu";
  lfIndex = 1;
  lcIndex = 2;
  preLf = 3;
  starsCollected = 0;
  showBossIntro = false;
  totalRetrys = 0;
  skinIndex = 0;
  showFishUnlockOnLc = false;
}

}  // namespace BaseGame
