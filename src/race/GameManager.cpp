#include "race/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoredInts.h"
#include "race/GroundCheck.h"
#include "race/HelpHandler.h"
#include "race/Level.h"
#include "race/LevelSlot.h"
#include "race/Player.h"
#include "race/RaceAudio.h"
#include "race/RaceDebugState.h"
#include "race/RaceUi.h"
#include "race/RouteHandler.h"

namespace BaseGame {

race::RaceUi* GameManager::ui() const {
  eng::Component* handler = _uiHandler.Get();
  if (!handler) return nullptr;
  if (auto* direct = dynamic_cast<race::RaceUi*>(handler)) return direct;
  // The page controller's race view may be a separate component on the controller's object.
  for (const auto& c : handler->gameObject().components()) {
    if (auto* view = dynamic_cast<race::RaceUi*>(c.get()); view && c->Alive()) return view;
  }
  return nullptr;
}

int GameManager::PlayedLevel() const { return playedLevel_; }

void GameManager::OnCreate() {
  Instance = this;
  race::RegisterRaceDebugState();
  InitLevel();
  if (LevelSelectionHandler::currentLevel == 1) {
    eng::Log::Error("reduce ai player speeds");
    SlowComputerRunners();
  }
  if (race::RaceUi* u = ui()) u->SetStarsCollected(0);
}

void GameManager::SlowComputerRunners() {
  for (auto& p : allPlayers)
    if (p && p != _player.Get()) p->speed = 1.5f;
}

namespace {
int WithinLayouts(int level, int layoutCount) {
  return std::clamp(level, 1, std::max(layoutCount, 1));
}
}  // namespace

int GameManager::StoredLevelToPlay(int layoutCount) {
  return WithinLayouts(
      StoredInts::Read(GameEnums::levelsCompleted, LevelSelectionHandler::currentLevel),
      layoutCount);
}

int GameManager::ClampedLevel(int stored) const {
  const int level = WithinLayouts(stored, static_cast<int>(levelsList.size()));
  if (level != stored) {
    eng::Log::Error("stored level {} has no layout, playing level {}", stored, level);
  }
  return level;
}

void GameManager::InitLevel() {
  isPause = true;
  gameActive = false;
  LevelSelectionHandler::currentLevel =
      StoredInts::Read(GameEnums::levelsCompleted, LevelSelectionHandler::currentLevel);
  eng::Log::Error("currentLevel to INIT {}", LevelSelectionHandler::currentLevel);
  LevelSelectionHandler::currentLevel = ClampedLevel(LevelSelectionHandler::currentLevel);
  playedLevel_ = LevelSelectionHandler::currentLevel;
  DisableLevels();
  for (auto& layout : bLevelsList)
    if (layout) layout->SetActive(false);
  eng::Log::Info(" currentLevel:: {}", playedLevel_ - 1);
  currentLevel = nullptr;
  currentRoute = nullptr;
  if (playedLevel_ - 1 < static_cast<int>(levelsList.size())) {
    if (eng::GameObject* layout = levelsList[playedLevel_ - 1].Get()) {
      race::EnsureLayoutBuilt(*layout);
      layout->SetActive(true);
      currentLevel = layout->GetComponent<race::Level>();
      // The scene may still be switching its roots on, so the route can read as inactive here.
      currentRoute = layout->GetComponentInChildren<race::RouteHandler>(true);
    }
  }
  // A timed bonus race is a race on a bonus layout: the flag raised on the way to one must not
  // outlive it (the next level's timer counts up again), and a bonus layout reached another way
  // (the level map, a restart of the app) is timed as well.
  isBonusLevel = currentLevel && currentLevel->isBonusLevel;
  race::RaceUi* u = ui();
  if (u) u->SetLevelText("LEVEL " + std::to_string(playedLevel_));
  BeginGame();
  if (u) {
    u->HideStars();
    u->ShowStoredKeys();
    u->FadeInGame();
    u->SetFishButton(true);
  }
  coinsCollected = 0;
  InitAiPlayers();
}

void GameManager::InitAiPlayers() {
  for (auto& p : totalAiPlayers)
    if (p) p->gameObject().SetActive(false);
  if (currentLevel && currentLevel->isBonusLevel) return;
  const int aiCount = currentLevel ? currentLevel->aiCount : 0;
  allPlayers.assign(1, _player);
  for (int i = 0; i < aiCount && i < static_cast<int>(totalAiPlayers.size()); ++i) {
    allPlayers.push_back(totalAiPlayers[i]);
    if (totalAiPlayers[i]) totalAiPlayers[i]->gameObject().SetActive(true);
  }
  ApplyLevelSpeeds();
}

void GameManager::ApplyLevelSpeeds() {
  const race::Level* level = currentLevel.Get();
  if (!level) return;
  if (_player && level->playerSpeed > 0) _player->speed = level->playerSpeed;
  for (std::size_t i = 1; i < allPlayers.size() && i - 1 < level->aiSpeeds.size(); ++i) {
    if (allPlayers[i] && level->aiSpeeds[i - 1] > 0) allPlayers[i]->speed = level->aiSpeeds[i - 1];
  }
}

void GameManager::DisableAiPlayers() {
  for (auto& p : allPlayers)
    if (p && p != _player.Get()) p->gameObject().SetActive(false);
}

void GameManager::DisableLevels() {
  for (auto& layout : levelsList)
    if (layout) layout->SetActive(false);
}

void GameManager::BeginGame() { StartRoutine("BeginGame", BeginGameRoutine()); }

eng::Routine GameManager::BeginGameRoutine() {
  countingDown = true;
  countdownFinal = false;
  race::RaceUi* u = ui();
  if (u) {
    u->SetSettingsInteractable(false);
    u->SetCountdown("", false);
  }
  co_await eng::WaitSeconds(1);
  // While the player has the race paused the countdown holds after its current step, so the
  // race never goes live behind the pause page.
  co_await eng::WaitUntil([this] { return !pausedByPlayer; });
  for (const char* step : {"3", "2", "1"}) {
    countdownFinal = step[0] == '1';
    if ((u = ui())) u->SetCountdown(step, false), u->SetCountdown(step, true);
    race::PlaySource3Clip(race::kCountdownTickClip);
    co_await eng::WaitSeconds(1);
    co_await eng::WaitUntil([this] { return !pausedByPlayer; });
  }
  if ((u = ui())) u->SetCountdown("Go", false), u->SetCountdown("Go", true);
  race::PlaySource3Clip(race::kCountdownGoClip);
  co_await eng::WaitSeconds(0.5);
  co_await eng::WaitUntil([this] { return !pausedByPlayer; });
  if ((u = ui())) {
    u->SetCountdown("", true);
    u->SetSettingsInteractable(true);
  }
  countingDown = false;
  countdownFinal = false;
  gameActive = true;
  isPause = false;
  // The race controller's frame step came before this one: a tap of this very frame is the
  // race's first, not lost; no physics step has probed the ground in the race yet.
  if (eng::Input::GetMouseButtonDown(0)) {
    if (_player && _player->_rBody) {
      if (auto* ground = _player->_rBody->GetComponent<race::GroundCheck>()) ground->Probe();
    }
    HandleTap();
  }
}

bool GameManager::RaceInPlay() const {
  if (pausedByPlayer) return false;
  return countingDown || (gameActive && !isPause);
}

void GameManager::OnUpdate() {
  // A race let go with no physics step yet (a resume into the tutorial's freeze, where time
  // stands until the tap) thaws its bodies now: the tap's jump must not be overwritten by the
  // speed they were held with.
  SyncRunnerFreeze();
  if (!gameActive || isPause) return;
  if (eng::Input::GetMouseButtonDown(0)) HandleTap();
  if (eng::Input::GetKeyDown(eng::Key::F)) {
    // The win key ends a timed bonus race as its clock would: the bonus page, the haul paid once.
    if (currentLevel && currentLevel->isBonusLevel) {
      BonusTimeUp();
    } else {
      LevelComplete();
    }
  }
  timer += eng::Time::deltaTime();
  if (timer >= interval) {
    timer = 0;
    RankCalcs();
  }
}

void GameManager::HandleTap() {
  // A press that a button took (pause, settings, the character button) is no jump.
  if (eng::ui::EventSystem::pressed()) return;
  const float screenHeight = static_cast<float>(eng::Platform::ScreenHeight());
  if (eng::Input::mousePosition().y > 0.2f * screenHeight) {
    if (race::RaceUi* u = ui()) u->SetFishButton(false);
  }
  if (helpShown && _player && !_player->GetAnimBool("lost")) _player->PlayerJumpCalculations();
  RankCalcs();
}

std::vector<race::Player*> GameManager::Runners() const {
  std::vector<race::Player*> out;
  for (const auto& ref : allPlayers)
    if (ref) out.push_back(ref.Get());
  if (_player && std::find(out.begin(), out.end(), _player.Get()) == out.end()) {
    out.push_back(_player.Get());
  }
  return out;
}

void GameManager::OnFixedStep() { SyncRunnerFreeze(); }

void GameManager::SyncRunnerFreeze() {
  const bool frozen = isPause && (gameActive || pausedByPlayer);
  if (frozen != freeze_.frozen()) freeze_.Apply(frozen, Runners());
}

race::RankInput GameManager::RankInputOf(const race::Player& p) const {
  race::RankInput in;
  if (!p._rHandler) return in;
  const race::RouteHandler& route = *p._rHandler;
  const int last = route.Count() - 1;
  in.currentPoint = p.currentPoint;
  // On the last stretch there is no path object ahead; the last path object itself lies
  // behind the runners, so the finish point (its waypoint) decides who leads there.
  const eng::Transform* ahead =
      p.currentPoint < last ? route.pathObjects[p.currentPoint + 1].Get() : route.Waypoint(last);
  if (ahead) in.distToNext = glm::distance(p.transform().position(), ahead->position());
  return in;
}

void GameManager::RankCalcs() {
  if (!currentLevel || currentLevel->isBonusLevel) return;
  rankInputs_.clear();
  for (auto& ref : allPlayers) rankInputs_.push_back(ref ? RankInputOf(*ref) : race::RankInput{});
  rankOutputs_.assign(rankInputs_.size(), 0);
  race::ComputeRanks(rankInputs_, rankOutputs_);
  for (std::size_t i = 0; i < allPlayers.size(); ++i) {
    race::Player* p = allPlayers[i].Get();
    if (!p) continue;
    p->rank = rankOutputs_[i];
    if (p->rankTxt) p->rankTxt->text = std::to_string(p->rank + 1);
    if (p->rankBg) p->rankBg->sprite = rankBgSilver;
    if (p->rank == 0) {
      if (currentRoute) currentRoute->_player = p;
      if (p->rankBg) p->rankBg->sprite = rankBgGold;
      if (p->rankTxt) p->rankTxt->text = "1";
    }
  }
}

void GameManager::HelpDisplayValidation() {
  if (_helpHandler) _helpHandler->ShowHelps();
}

void GameManager::HelpFinish() {
  if (_helpHandler) _helpHandler->FinishHelp();
}

void GameManager::CoinCollectedUi() {
  if (race::RaceUi* u = ui()) u->CollectCoin();
}

void GameManager::ShowCoins() {
  if (race::RaceUi* u = ui()) u->SetCoinsText(std::to_string(coinsCollected));
}

void GameManager::ResetState() {
  Instance.Reset();
  isPause = false;
  gameActive = false;
  currentLevel.Reset();
  currentRoute.Reset();
  coinsCollected = 0;
  Score = 0;
  _mode = GameMode::Classic;
  alwaysResume = false;
  isBonusLevel = false;
  bonusLevelIndex = 0;
  bossLevel = 4;
  isBossLevel = false;
  totalCompletes = 0;
  completesCount = 0;
  completesForChest = 0;
  completesForUpgrade = 0;
  chestToOpenLevels = 3;
  callMiniAd = nullptr;
}

}  // namespace BaseGame
