// GameManager: the finish — podium places, the completion and level-complete sequences, the
// forced podium of the computer runners, the finish camera and the failure.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPose.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "progress/StoredInts.h"
#include "race/AiCollisionCheck.h"
#include "race/GameManager.h"
#include "race/GroundCheck.h"
#include "race/Level.h"
#include "race/LogText.h"
#include "race/Player.h"
#include "race/RaceAudio.h"
#include "race/RaceFeel.h"
#include "race/RaceUi.h"

namespace BaseGame {
namespace {

// A podium is picked by zero-based place, so 0 is the winner's. The spot is the podium's first
// child; null comes back when the place is out of range, the podium reference is empty or it has
// no child, so callers must test it.
eng::Transform* StandingSpot(const race::Level& level, int podium) {
  if (podium < 0 || podium >= static_cast<int>(level.endPodiums.size())) return nullptr;
  eng::GameObject* p = level.endPodiums[podium].Get();
  if (!p || p->transform().childCount() == 0) return nullptr;
  return &p->transform().GetChild(0);
}

// Called from the physics step when the runner reaches the route's end: the jump to the podium
// is drawn at once, not as a glide across the frame.
void StandOn(race::Player& runner, const eng::Transform& spot) {
  runner.transform().SetPosition(spot.position());
  eng::RenderPose::Snap(runner.transform());
  if (runner._rBody) {
    // The body's own offset is put back to one unit up, and its velocity is cleared so that the
    // speed of the run does not carry on at the podium.
    runner._rBody->transform().SetLocalPosition({0, 1, 0});
    runner._rBody->SetVelocity(glm::vec3(0.0f));
  }
}

}  // namespace

// Places one arriving runner. The shared `rank` is the next free zero-based place: it is read once
// here and raised at the end, so the order of calls is the finishing order. The third arrival
// reads 2, plays "lost", stands on endPodiums[2] and leaves `rank` at 3. Without a level or
// podiums nothing is counted.
void GameManager::SetToPodium(eng::Transform& runnerTransform) {
  const race::Level* level = currentLevel.Get();
  if (!level || level->endPodiums.empty()) return;
  const int r = rank;
  race::Player* runner = runnerTransform.gameObject().GetComponent<race::Player>();
  if (runner) {
    if (r >= 2) {
      runner->SetAnimBool("lost", true);
      runner->SetAnimBool("idle", false);
    } else {
      runner->SetAnimBool("win", true);
    }
    // From the fourth arrival on (r = 3) the runner is not moved and stays where it finished.
    if (r <= 2) {
      if (const eng::Transform* spot = StandingSpot(*level, r)) StandOn(*runner, *spot);
    }
  }
  eng::GameObject& root = runnerTransform.gameObject();
  if (auto* ground = root.GetComponentInChildren<race::GroundCheck>(true)) {
    if (ground->pointer) ground->pointer->gameObject().SetActive(false);
    // The place must be stored before the forced podium is started below, because that routine
    // tests the user's rank first.
    if (runner) runner->rank = r;
    if (race::RaceUi* u = ui()) u->SetStarsCollected(race::StarsForArrival(r));
    if (race::RaceFeel* feel = race::RaceFeel::Instance.Get()) feel->UserFinished(r);
  }
  if (auto* ai = root.GetComponentInChildren<race::AiCollisionCheck>(true)) {
    if (ai->pointer) ai->pointer->gameObject().SetActive(false);
  }
  // ComputerRunnersInOrder reads this list as the finishing order, so each runner is added as it
  // arrives.
  if (runner) arrivals_.push_back(runner);
  ++rank;
  if (!level->isBonusLevel) SetAiplayerToPodiumForcefully();
}

void GameManager::SetAiplayerToPodiumForcefully() {
  StartRoutine("SetAiplayerToPodiumForcefully", ForcedPodiumRoutine());
}

eng::Routine GameManager::ForcedPodiumRoutine() {
  // Goes on only when the user's rank is 0, the first place; otherwise the computer runners are
  // left as they are.
  if (!_player || _player->rank != 0) co_return;
  eng::Log::Info("SetAiplayerToPodiumForcefully _player.rank : {}", _player->rank);
  co_await eng::WaitSeconds(1);
  // Fetched after the wait, so that no level pointer is held while the routine is suspended.
  const race::Level* level = currentLevel.Get();
  // The podiums show the race's places: the user first, then the computer runners in their
  // finishing order, whoever they are and however many took part.
  int place = 1;
  // Places start at 1 because the user holds 0. With three computer runners the first two get 1
  // and 2 and a podium each, while the third gets 3 and is hidden.
  for (race::Player* p : ComputerRunnersInOrder()) {
    p->rank = place++;
    if (p->rank > 2) {
      p->gameObject().SetActive(false);
      continue;
    }
    // A kinematic body is not moved by gravity or contacts, so the runner stays on its spot.
    if (p->_rBody) p->_rBody->SetIsKinematic(true);
    if (const eng::Transform* spot = level ? StandingSpot(*level, p->rank) : nullptr) {
      StandOn(*p, *spot);
    }
    p->SetAnimBool("lost", true);
    p->SetAnimBool("idle", false);
    p->playerActive = false;
  }
}

// Runners that have arrived come first, in arrival order, then the rest by progress; the user is
// left out of both. If the user and B have arrived and C is ahead of A, the result is B, C, A.
std::vector<race::Player*> GameManager::ComputerRunnersInOrder() {
  std::vector<race::Player*> arrived, running;
  for (const auto& ref : arrivals_)
    if (race::Player* p = ref.Get(); p && p != _player.Get()) arrived.push_back(p);
  std::vector<race::Player*> others;
  for (const auto& ref : allPlayers) {
    race::Player* p = ref.Get();
    if (!p || p == _player.Get()) continue;
    // Without this search an arrived runner would be listed twice and given two places.
    if (std::find(arrived.begin(), arrived.end(), p) == arrived.end()) others.push_back(p);
  }
  // the ones still running by how far along the route they are
  rankInputs_.clear();
  for (race::Player* p : others) rankInputs_.push_back(RankInputOf(*p));
  // Index i means the same runner in `others`, the inputs and the outputs, so the outputs are
  // sized to match before the ranks are computed.
  rankOutputs_.assign(rankInputs_.size(), 0);
  race::ComputeRanks(rankInputs_, rankOutputs_);
  std::vector<std::size_t> order(others.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted, not runners, because the ranks are looked up by index: ranks {2, 0, 1}
  // give the order {1, 2, 0}. Equal ranks keep their order from allPlayers.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rankOutputs_[a] < rankOutputs_[b]; });
  for (std::size_t i : order) arrived.push_back(others[i]);
  return arrived;
}

void GameManager::LevelComplete() { StartRoutine("LevelComplete", LevelCompleteRoutine()); }

eng::Routine GameManager::LevelCompleteRoutine() {
  if (lcEffect) lcEffect->SetActive(true);
  if (race::RaceFeel* feel = race::RaceFeel::Instance.Get()) feel->LevelCompleted();
  // Cleared before any wait, so LevelFail and BonusTimeUp return early while this sequence plays.
  gameActive = false;
  ++totalCompletes;
  ++completesCount;
  ++completesForChest;
  ++completesForUpgrade;
  if (race::RaceUi* u = ui()) {
    u->RaceWon();
    u->PromiseRaceCoins();
  }
  // totalCompletes counts towards the next key and starts again from 0 when one is earned; the
  // other counters run on.
  if (race::EarnsKey(totalCompletes, chestToOpenLevels)) {
    totalCompletes = 0;
    const int held = StoredInts::Read(GameEnums::keysCollected, 0);
    eng::Prefs::SetInt(GameEnums::keysCollected, race::KeysAfterEarning(held));
    // The count is read back after the write, and the UI takes a zero-based index: a first key,
    // stored as 1, is shown as key 0.
    const int k = StoredInts::Read(GameEnums::keysCollected, 0);
    if (race::RaceUi* u = ui()) u->CollectAKey(k - 1);
    co_await eng::WaitSeconds(3);
  }
  eng::Log::Error("---- Show LC");
  // Asks for the four-second delay, so the page comes about 4.3 seconds later, or 7.3 after the
  // win when a key was earned.
  ShowLCUI(true);
}

void GameManager::ShowLCUI(bool needDelay) { StartRoutine("ShowLCUI", ShowLCUIRoutine(needDelay)); }

eng::Routine GameManager::ShowLCUIRoutine(bool needDelay) {
  if (needDelay) co_await eng::WaitSeconds(4);
  // Set for one second ahead, so the rating offer follows the page, which goes up after 0.3
  // seconds.
  Invoke(&GameManager::callratepopup, 1.0f);
  if (callMiniAd) callMiniAd();
  if (race::RaceUi* u = ui()) u->FadeOutGame();
  co_await eng::WaitSeconds(0.3);
  // The UI is looked up again after the wait instead of being kept across it.
  race::RaceUi* u = ui();
  if (u) u->ShowPageFun(race::RacePage::LevelComplete, 0);
  lcEffects();
  if (u) u->ShowScores();
  const bool bonus = currentLevel && currentLevel->isBonusLevel;
  race::CompletePageButtons buttons;
  buttons.bossLvlBtn = LevelSelectionHandler::currentLevel == 4;
  // The chest needs at least three keys.
  buttons.chestBtn = StoredInts::Read(GameEnums::keysCollected, 0) > 2;
  eng::Log::Info("--isBonusLevel? {}", race::TrueFalse(bonus));
  buttons.x2coinsBtn = bonus;
  buttons.x2SkipBtn = bonus;
  buttons.watchVidBtnLc = !bonus;
  if (u) u->SetCompletePageButtons(buttons);
}

void GameManager::lcEffects() { StartRoutine("lcEffects", lcEffectsRoutine()); }

eng::Routine GameManager::lcEffectsRoutine() { co_await eng::WaitSeconds(1); }

void GameManager::callratepopup() {
  eng::Log::Error("{}Level Number{}", LevelSelectionHandler::currentLevel,
                  eng::Prefs::GetString("IsRated", "false"));
  if (race::RaceUi* u = ui()) u->OfferRating();
}

void GameManager::LevelFail() {
  // Once gameActive is cleared a second call returns here, so the page and the vibration come once
  // per race. A finished or paused race cannot fail either.
  if (!gameActive || isPause) return;
  gameActive = false;
  if (race::RaceUi* u = ui()) u->ShowPageFun(race::RacePage::Fail, 3);
  if (eng::Prefs::GetInt("_vibration", 1) == 1) eng::Platform::Get().Vibrate(200);
}

// Hands the camera from the rig to OnLateUpdate, which does nothing until moveEnabled is set.
void GameManager::EndCameraAnimation() {
  if (cameraRig) cameraRig->SetEnabled(false);
  moveEnabled = true;
  race::PlaySource3Clip(2);
}

void GameManager::OnLateUpdate() {
  if (!moveEnabled || !_cam || !currentLevel || !currentLevel->endCamPos) return;
  eng::Transform& cam = _cam->transform();
  // Covers a share of the remaining distance each frame, so the camera slows as it nears
  // endCamPos: at 60 frames a second the share is about 0.033. The clamp keeps a frame longer than
  // half a second from overshooting.
  const float f = std::clamp(2.0f * eng::Time::deltaTime(), 0.0f, 1.0f);
  const glm::vec3 pos = cam.position();
  cam.SetPosition(pos + (currentLevel->endCamPos->position() - pos) * f);
  if (!currentLevel->endPodiums.empty() && currentLevel->endPodiums[0]) {
    // Turned after the move, so the aim fits the new position; it looks 2.5 units above the first
    // podium's origin.
    cam.LookAt(currentLevel->endPodiums[0]->transform().position() + glm::vec3(0, 2.5f, 0));
  }
}

void GameManager::BonusLevelComplete() {
  if (eng::GameObject* canvas = eng::GameObject::Find("RCCCanvas")) {
    if (auto* c = canvas->GetComponent<eng::ui::Canvas>()) c->SetEnabled(false);
  }
  isPause = true;
  if (race::RaceUi* u = ui()) u->ShowPageFun(race::RacePage::BonusComplete, 1);
}

void GameManager::BonusTimeUp() {
  // Only a bonus race still running ends on the clock (not one the runner already finished).
  if (!gameActive || !currentLevel || !currentLevel->isBonusLevel) return;
  gameActive = false;
  if (race::Player* runner = _player.Get()) {
    runner->playerActive = false;
    runner->speed = 0;
    runner->SetAnimBool("idle", true);
    runner->SetAnimBool("win", true);
    if (runner->_rBody) {
      // it drops where it stands instead of gliding on
      const glm::vec3 v = runner->_rBody->velocity();
      // Only a downward speed is kept: (3, -4, 8) becomes (0, -4, 0), and a rising (3, 4, 8)
      // becomes zero.
      runner->_rBody->SetVelocity({0, std::min(v.y, 0.0f), 0});
    }
  }
  eng::Log::Info("bonus time up, coins {}", coinsCollected);
  // Paid at once: whichever way the player leaves the page (or the app), the haul is kept.
  StoreManager::AddCoins(coinsCollected, false);
  if (race::RaceUi* u = ui()) u->RaceWon();
  BonusLevelComplete();
}

void GameManager::RemoveKeys() { eng::Prefs::SetInt(GameEnums::keysCollected, 0); }

}  // namespace BaseGame
