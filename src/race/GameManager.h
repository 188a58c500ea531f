#pragma once
// GameManager: the race scene's controller. It switches on the layout of the stored level,
// fields the runners, counts down 3-2-1-Go, turns taps into jumps, keeps the places and their
// badges, and runs the finish, the podium, the finish camera and the failure.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/image/Sprite.h"
#include "engine/seq/Routine.h"
#include "race/RaceRules.h"
#include "race/RunnerFreeze.h"

namespace eng {
class Camera;
class Component;
}  // namespace eng

namespace race {
class HelpHandler;
class Level;
class Player;
class RaceUi;
class RouteHandler;
}  // namespace race

namespace BaseGame {

enum class GameMode { Classic = 0, challenge = 1, multiplay = 2, help = 3 };

class GameManager : public eng::ComponentT<GameManager> {
 public:
  // --- class-wide race state --------------------------------------------------------------
  static inline eng::Ref<GameManager> Instance;
  static inline bool isPause = false;
  static inline bool gameActive = false;
  static inline eng::Ref<race::Level> currentLevel;
  static inline eng::Ref<race::RouteHandler> currentRoute;
  static inline int coinsCollected = 0;
  static inline int Score = 0;
  static inline GameMode _mode = GameMode::Classic;
  static inline bool alwaysResume = false;
  static inline bool isBonusLevel = false;
  static inline int bonusLevelIndex = 0;
  static inline int bossLevel = 4;
  static inline bool isBossLevel = false;
  static inline int totalCompletes = 0;
  static inline int completesCount = 0;
  static inline int completesForChest = 0;
  static inline int completesForUpgrade = 0;
  static inline int chestToOpenLevels = 3;
  /// Shows the short advert before the level-complete page (set by the ad facade).
  static inline std::function<void()> callMiniAd;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  // --- scene-set ----------------------------------------------------------------------------
  eng::Ref<race::Player> _player;
  std::vector<eng::Ref<race::Player>> totalAiPlayers;
  std::vector<eng::Ref<race::Player>> allPlayers;
  /// Element i is level i + 1. Entries not played yet may be unbuilt (race::LevelSlot).
  std::vector<eng::Ref<eng::GameObject>> levelsList;
  std::vector<eng::Ref<eng::GameObject>> bLevelsList;
  eng::Ref<eng::Component> _uiHandler;  // the page controller; it provides race::RaceUi
  eng::Ref<race::HelpHandler> _helpHandler;
  eng::Ref<eng::GameObject> coinEffect, blastEffect, spawnEffect;
  eng::Ref<eng::GameObject> lcEffect;
  eng::SpriteRef rankBgGold, rankBgSilver;
  float interval = 0.5f;
  float timer = 0;
  bool helpShown = true;
  eng::Ref<eng::Camera> _cam;
  eng::Ref<eng::Component> cameraRig;  // the component that drives the camera during the race
  bool moveEnabled = false;
  int rank = 0;
  /// The countdown before the start runs; the race is not live yet.
  bool countingDown = false;
  /// The countdown shows its last step ("1", "Go"): too late to pause before the start.
  bool countdownFinal = false;
  /// The player (or the app leaving the screen) paused the race; the countdown holds meanwhile.
  bool pausedByPlayer = false;

  void OnCreate() override;
  void OnUpdate() override;
  /// Holds the runners' bodies still while the race is paused.
  void OnFixedStep() override;
  /// The finish camera step.
  void OnLateUpdate() override;

  void InitLevel();
  void InitAiPlayers();
  void DisableAiPlayers();
  void DisableLevels();
  /// Starts the countdown sequence.
  void BeginGame();
  /// Whether a race is under way that a pause would stop: counting down, or live and running.
  bool RaceInPlay() const;
  void RankCalcs();
  void ActivateGame() { gameActive = true; }
  void DeactivateGame() { gameActive = false; }
  void Contiue() {}
  void HelpDisplayValidation();
  void HelpFinish();

  // --- finish, podium and failure -------------------------------------------------------
  /// Starts the completion sequence.
  void LevelComplete();
  /// Starts the level-complete page sequence.
  void ShowLCUI(bool needDelay);
  void lcEffects();
  void SetToPodium(eng::Transform& runner);
  void SetAiplayerToPodiumForcefully();
  void EndCameraAnimation();
  void LevelFail();
  void BonusLevelComplete();
  /// The count-down of a timed bonus race reached zero: the runner stops where it is, the coins
  /// picked up are paid and the bonus-complete page opens. Not a completion of the level.
  void BonusTimeUp();
  void RemoveKeys();
  void callratepopup();

  /// HUD upkeep for a coin pickup: the page controller's coin sequence and the coin text.
  void CoinCollectedUi();
  void ShowCoins();
  /// The page controller as the race sees it, or null.
  race::RaceUi* ui() const;
  /// The level number played (1-based), after the stored level was clamped to the layouts.
  int PlayedLevel() const;
  /// The level InitLevel will play with `layoutCount` layouts: the stored level counter, within
  /// 1 to the count (the race scene builds that layout before the others).
  static int StoredLevelToPlay(int layoutCount);

 private:
  eng::Routine BeginGameRoutine();
  eng::Routine LevelCompleteRoutine();
  eng::Routine ShowLCUIRoutine(bool needDelay);
  eng::Routine lcEffectsRoutine();
  eng::Routine ForcedPodiumRoutine();
  void SlowComputerRunners();
  /// A press of the primary pointer during the race (not one on a button).
  void HandleTap();
  std::vector<race::Player*> Runners() const;
  /// Holds the runners' bodies still exactly while the race is paused.
  void SyncRunnerFreeze();
  race::RankInput RankInputOf(const race::Player& p) const;
  /// The computer runners in finishing order: those that arrived, in order, then the others by
  /// their race place.
  std::vector<race::Player*> ComputerRunnersInOrder();
  race::RunnerFreeze freeze_;
  std::vector<eng::Ref<race::Player>> arrivals_;
  /// The layout's authored speeds onto the fielded runners (before the level-1 slowdown).
  void ApplyLevelSpeeds();
  int ClampedLevel(int stored) const;
  std::vector<race::RankInput> rankInputs_;
  std::vector<int> rankOutputs_;
  int playedLevel_ = 1;
};

}  // namespace BaseGame
