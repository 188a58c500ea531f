// The page controller's level-complete page (the result sequence, stars, boss progress, count-ups,
// coin flight and payment) and the HUD's coin and key flights.

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "progress/CoinFly.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "progress/StoredInts.h"
#include "race/GameManager.h"
#include "race/Player.h"
#include "race/Timer.h"
#include "ui/CoinPayout.h"
#include "ui/SoundManager.h"
#include "ui/UIHandlerBase.h"
#include "ui/sounds/GameClips.h"

namespace BaseGame {

namespace {

// From the start of the results to the moment the coins reach the wallet: 0.5 s, the stars' 2 s,
// then the flight's 2 s.
constexpr float kCoinsLandAfter = 4.5f;

bool SoundsAudible() { return SoundManager::obj && !SoundManager::ismutesound; }

void PlaySourceOn(eng::GameObject& obj) {
  if (auto* source = obj.GetComponent<eng::AudioSource>()) source->Play();
}

// Searches below each direct child in order and returns the first effect found, or null; a
// particle system on the object itself is not considered.
eng::ParticleSystem* ChildEffect(eng::GameObject& obj) {
  for (auto& child : obj.children())
    if (auto* effect = child->GetComponentInChildren<eng::ParticleSystem>(true)) return effect;
  return nullptr;
}

// Lights or clears the "Green" and "Tick" marks of one boss-progress dot.
void MarkDot(eng::Transform* dot, bool on) {
  if (!dot) return;
  for (const char* part : {"Green", "Tick"})
    if (eng::GameObject* mark = dot->gameObject().FindChild(part))
      if (auto* image = mark->GetComponent<eng::ui::Image>()) image->SetEnabled(on);
}

// The range is half open and clamped to the list, so dot number `to` is not touched: 0 to 2
// changes dots 0 and 1.
void MarkDots(const std::vector<eng::Ref<eng::Transform>>& dots, int from, int to, bool on) {
  for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(dots.size())); ++i)
    MarkDot(dots[static_cast<std::size_t>(i)].Get(), on);
}

void SetActive(const eng::Ref<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

// The user's runner on screen, 0..1 across the viewport; the middle when there is none.
eng::Vec2 RunnerViewportPoint() {
  eng::Camera* camera = eng::Camera::main();
  GameManager* gm = GameManager::Instance.Get();
  race::Player* player = gm ? gm->_player.Get() : nullptr;
  if (!camera || !player) return {0.5f, 0.5f};
  const eng::Vec3 world =
      player->_rBody ? player->_rBody->transform().position() : player->transform().position();
  const glm::vec3 viewport = camera->WorldToViewportPoint(world);
  return {viewport.x, viewport.y};
}

// Both anchors sit on the runner's viewport point with no offset, so the copy lands on the runner
// at any resolution, provided its parent spans the screen.
void AnchorAtRunner(eng::GameObject& copy) {
  auto& rect = eng::ui::RectTransform::Of(copy);
  const eng::Vec2 at = RunnerViewportPoint();
  rect.SetAnchors(at, at);
  rect.SetAnchoredPosition({0, 0});
}

}  // namespace

// A finished cycle gives 0, not 1: with a cycle of 4, a count of 6 gives 0.5 and a count of 4
// gives 0. A cycle of zero or less gives 0 instead of a division by zero.
float UIHandlerBase::BossFill(int completes, int cycle) {
  if (cycle <= 0) return 0;
  return static_cast<float>(completes % cycle) / static_cast<float>(cycle);
}

eng::Routine UIHandlerBase::ShowScores() {
  // The chest page returns here through the same sequence; the race's coins and its steps of
  // boss and character progress were already given the first time.
  const bool firstShow = !replayResults;
  // Cleared as soon as it is read, so a replay is good for one showing and the next race's results
  // pay again.
  replayResults = false;
  // Paid when the flight has landed (4.5 s on, with or without the flight); promised before
  // (at the win, or now), so a player who hurries on or leaves the app still gets them.
  if (firstShow) {
    // A negative value means no open promise. It is set back to that once the payment is timed, so
    // OnDestroy will not bring the same payment forward.
    if (raceCoinsPromise_ < 0) PromiseRaceCoins();
    CoinPayout::PayAfter(raceCoinsPromise_, kCoinsLandAfter);
    raceCoinsPromise_ = -1;
  }
  co_await eng::WaitSeconds(0.5);
  eng::Log::Info("TimeSpent{}", Timer::TimeSpent());
  eng::Log::Info("Show Scores{}", GameManager::Score);
  // The score shown is drawn here, on a repeat showing too, and replaces what the race left; the
  // count-up and the best-score test below both use this value.
  GameManager::Score = eng::Random::Range(50, 100);
  // These routines run alongside this one. The 2 s wait below gives the stars their time: they pop
  // at 1, 1.5 and 2 s after ShowStars starts.
  StartRoutine("ShowStars", ShowStars());
  if (firstShow) {
    StartRoutine("ShowBossLevelProgress", ShowBossLevelProgress());
    StartRoutine("CalcFishProgress", CalcFishProgress());
  }
  co_await eng::WaitSeconds(2);
  if (!textfields.empty()) {
    // The count-ups overlap on purpose of their delays: the score runs from 1 to 3 s, the coins
    // from 2 to 4 s and the time from 2.5 to 4 s after this point.
    eng::Tween::ValueInt(0, GameManager::Score, 2, [this](int v) { OnUpdateVal(v); })
        .SetDelay(1)
        .SetTarget(*this);
    eng::Tween::ValueInt(0, GameManager::coinsCollected, 2, [this](int v) { OnUpdateCash(v); })
        .SetDelay(2)
        .SetTarget(*this);
    eng::Tween::ValueInt(0, Timer::TimeSpent(), 1.5f, [this](int v) { OnFlipUpdate(v); })
        .SetDelay(2.5f)
        .SetTarget(*this);
  }
  if (!firstShow) {
    // nothing more to show
  } else if (GameManager::isBossLevel) {
    GameManager::isBossLevel = false;  // the coins arrive without the flight
  } else {
    CollectCoinAnimation();
  }
  if (GameManager::Score > StoredInts::Read(GameEnums::bestScore, 0))
    eng::Prefs::SetInt(GameEnums::bestScore, GameManager::Score);
}

// Can be called at the win and again by the results: while a promise is open a second call does
// nothing, so the race's coins are scheduled once.
void UIHandlerBase::PromiseRaceCoins() {
  if (raceCoinsPromise_ >= 0) return;
  // Held until the results time it; the scene going first pays it (OnDestroy).
  constexpr float kHeld = 600;
  raceCoinsPromise_ = CoinPayout::Schedule(GameManager::coinsCollected, false, kHeld);
}

// Pays at once if the page goes away before ShowScores has timed the promise; after that the
// handle is -1 and nothing happens here.
void UIHandlerBase::OnDestroy() {
  if (raceCoinsPromise_ >= 0) CoinPayout::PayAfter(raceCoinsPromise_, 0);
  raceCoinsPromise_ = -1;
}

// Only the visual flight; the payment is timed separately in ShowScores. A missing start or end
// point falls back to the coin template's own place, and without a template there is no flight.
void UIHandlerBase::CollectCoinAnimation() {
  if (coinRef) {
    const eng::Vec3 centre =
        creationPoint ? creationPoint->transform().position() : coinRef->transform().position();
    const eng::Transform& target =
        destinatioPoint ? destinatioPoint->transform() : coinRef->transform();
    CoinFly::Play(CoinFly::kLevelCompleteCollect, *coinRef, centre, target);
  }
}

eng::Routine UIHandlerBase::ShowStars() {
  co_await eng::WaitSeconds(1);
  eng::Log::Info("ShowStars {}", starsCollected);
  // Bounded by the stars earned and by the animators present. An empty slot still takes its half
  // second, so the later stars keep their rhythm.
  for (int i = 0; i < starsCollected && i < static_cast<int>(starAnimators.size()); ++i) {
    if (eng::Animator* animator = starAnimators[static_cast<std::size_t>(i)].Get()) {
      // The reveal shows the star the level start hid, then pops it in.
      if (auto* image = animator->GetComponent<eng::ui::Image>()) image->SetEnabled(true);
      animator->SetEnabled(true);
      if (SoundsAudible()) PlaySourceOn(animator->gameObject());
    }
    co_await eng::WaitSeconds(0.5);
  }
}

// A bad index or an empty slot is ignored. The star is switched on before its effect, punch and
// sound are started.
void UIHandlerBase::ShowStar(int i) {
  if (i < 0 || i >= static_cast<int>(stars.size()) || !stars[static_cast<std::size_t>(i)]) return;
  eng::GameObject& star = *stars[static_cast<std::size_t>(i)];
  star.SetActive(true);
  if (eng::ParticleSystem* effect = ChildEffect(star)) effect->Play();
  eng::Tween::PunchScale(star.transform(), eng::Vec3(3), 0.5f, 1, 2).From();
  if (SoundsAudible()) PlaySourceOn(star);
}

// The counterpart of ShowStars: image and animator are switched off while the object itself stays
// active, so ShowStars only has to enable both again.
void UIHandlerBase::ResetLCStars() {
  for (auto& animator : starAnimators) {
    if (!animator) continue;
    eng::GameObject& obj = animator->gameObject();
    if (auto* image = obj.GetComponent<eng::ui::Image>()) image->SetEnabled(false);
    animator->SetEnabled(false);
    if (eng::ParticleSystem* effect = ChildEffect(obj)) effect->Stop();
  }
}

eng::Routine UIHandlerBase::ShowBossLevelProgress() {
  // Kept in a local because GameManager::bossLevel may change from 4 to 7 further down, while this
  // run must finish with the cycle it began with.
  const int cycle = GameManager::bossLevel;
  const int d = cycle > 0 ? GameManager::completesForChest % cycle : 0;
  const float fill = BossFill(GameManager::completesForChest, cycle);
  eng::Log::Error("DotsFilled{} barFilled {}", d, fill);
  if (bossEffectImg) bossEffectImg->gameObject().SetActive(false);
  co_await eng::WaitSeconds(1);

  // Only cycles of 4 and 7 have a dot set; any other length moves the bar alone. The dots are all
  // cleared before the first d are lit, so marks from an earlier showing do not remain.
  if (cycle == 4 || cycle == 7) {
    const auto& dots = cycle == 4 ? bossProgressDots : bossProgressDots2;
    SetActive(bossSet1, cycle == 4);
    SetActive(bossSet2, cycle == 7);
    MarkDots(dots, 0, static_cast<int>(dots.size()), false);
    MarkDots(dots, 0, d, true);
  }
  co_await eng::WaitSeconds(1);

  // Grows from whatever the bar holds now, at 0.2 per second: from empty to 0.5 takes about 2.5 s.
  while (bossProgressBar && bossProgressBar->fillAmount() < fill) {
    bossProgressBar->SetFillAmount(bossProgressBar->fillAmount() + eng::Time::deltaTime() * 0.2f);
    co_await eng::EndOfFrame();
  }
  // Removes the overshoot of the last frame, and also lowers the bar when the new fill is smaller,
  // as when a finished cycle wraps to 0.
  if (bossProgressBar) bossProgressBar->SetFillAmount(fill);
  eng::Log::Error("    {}", cycle > 0 ? LevelSelectionHandler::currentLevel % cycle : 0);
  if (bossEffectImg) bossEffectImg->gameObject().SetActive(false);

  if (cycle > 0 && GameManager::completesForChest % cycle == 0) {
    if (bossEffectImg) bossEffectImg->gameObject().SetActive(true);
    // After the cycle of 4 the next one is 7 long and counts from 0. After a cycle of 7 the length
    // stays and the count runs on, as the modulo wraps it: 14 completes a cycle just as 7 does.
    if (cycle == 4) {
      // The end is exclusive, so size minus one leaves the last dot out: of four dots the first
      // three are lit.
      MarkDots(bossProgressDots, 0, static_cast<int>(bossProgressDots.size()) - 1, true);
      GameManager::bossLevel = 7;
      GameManager::completesForChest = 0;
    } else if (cycle == 7) {
      MarkDots(bossProgressDots2, 0, static_cast<int>(bossProgressDots2.size()) - 1, true);
    }
    showBossIntro = true;
    GameManager::isBossLevel = true;
  }
  co_await eng::WaitSeconds(1);
}

// Climbs from the key's point, or from the template's parent without one, to the topmost object
// and puts the copy there, so that AnchorAtRunner's screen fractions are not measured against a
// small panel.
eng::GameObject* UIHandlerBase::CopyUnderHud(const eng::GameObject& tmpl) {
  eng::GameObject* root = keyOrgPoint ? &keyOrgPoint->gameObject() : tmpl.parent();
  while (root && root->parent()) root = root->parent();
  return &eng::Instantiate(tmpl, root);
}

// The flight and scaling take 0.4 s and the copy is removed after 1 s. Without a destination it
// only scales where it appeared.
eng::Routine UIHandlerBase::CollectCoin() {
  if (!coinRefIngame) co_return;
  eng::Ref<eng::GameObject> copy = CopyUnderHud(*coinRefIngame);
  AnchorAtRunner(*copy);
  copy->SetActive(true);
  if (coinDestin)
    eng::Tween::Move(copy->transform(), coinDestin->transform().position(), 0.4f)
        .SetEase(eng::Ease::InOutCirc);
  eng::Tween::Scale(copy->transform(), eng::Vec3(1), 0.4f);
  co_await eng::WaitSeconds(1);
  eng::Destroy(copy.Get());
}

// The key shows 1 s after the call, rests for 1.5 s and flies for 1 s, so its slot lights about
// 3.5 s after the call.
eng::Routine UIHandlerBase::CollectAKey(int indx) {
  if (!keyRef) co_return;
  eng::Ref<eng::GameObject> copy = CopyUnderHud(*keyRef);
  co_await eng::WaitSeconds(1);
  // The copy may be destroyed while the routine waits, so it is tested again before it is used.
  if (!copy) co_return;
  // Placed after the wait, so the key appears where the runner is now and not where it was at the
  // call.
  AnchorAtRunner(*copy);
  copy->SetActive(true);
  if (SoundManager::obj) SoundManager::obj->PlaySource1Clip(GameClips::kKeyIndex, 0);
  co_await eng::WaitSeconds(1.5);
  if (!copy) co_return;
  // Decides both the flight and the lighting of the slot; with a bad index the key just scales in
  // place and disappears.
  const bool slotExists =
      indx >= 0 && indx < static_cast<int>(keys.size()) && keys[static_cast<std::size_t>(indx)];
  if (slotExists)
    eng::Tween::Move(copy->transform(),
                     keys[static_cast<std::size_t>(indx)]->transform().position(), 1);
  eng::Tween::Scale(copy->transform(), eng::Vec3(1), 1);
  co_await eng::WaitSeconds(1);
  eng::Destroy(copy.Get());
  // Lit only once the flying copy is gone, so the slot does not fill before the key arrives.
  if (slotExists) keys[static_cast<std::size_t>(indx)]->SetActive(true);
}

void UIHandlerBase::OnUpdateVal(int val) { SetText(1, std::to_string(val)); }

// Like OnUpdateCash2, this writes the full coin count at each step and ignores the tween's value.
void UIHandlerBase::OnUpdateCash(int /*val*/) {
  SetText(2, std::to_string(GameManager::coinsCollected));
}

void UIHandlerBase::OnFlipUpdate(int val) { SetText(3, std::to_string(val) + " Sec"); }

}  // namespace BaseGame
