/*
 * Builds a JSON snapshot of the race from the GameManager instance and static race state. The
 * function itself is registered, not a stored value, so each call reads the state afresh.
 */
#include "race/RaceDebugState.h"

#include "engine/data/DebugState.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameManager.h"
#include "race/Player.h"
#include "race/Timer.h"

namespace race {
namespace {
// Becomes a JSON array: (1, 2, 3) gives [1, 2, 3].
nlohmann::json Xyz(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The root and the physical body are reported separately, since they are different objects;
// without a body both positions are the root's.
nlohmann::json RunnerState(const Player& p) {
  const glm::vec3 root = p.transform().position();
  return {{"name", p.gameObject().Name()},
          {"isAi", p.isAi},
          {"currentPoint", p.currentPoint},
          {"rank", p.rank},
          {"position", Xyz(root)},
          {"bodyPosition", Xyz(p._rBody ? p._rBody->transform().position() : root)},
          {"isGrounded", p.isGrounded},
          {"jumps", p.jumps},
          {"playerActive", p.playerActive},
          {"speed", p.speed}};
}
}  // namespace

nlohmann::json RaceDebugState() {
  using BaseGame::GameManager;
  nlohmann::json runners = nlohmann::json::array();
  int level = 0;
  // Only the level and the runners need the instance; the other values are static and are reported
  // without it. Empty references and inactive runners are left out.
  if (GameManager* gm = GameManager::Instance.Get()) {
    level = gm->PlayedLevel();
    for (const auto& ref : gm->allPlayers)
      if (ref && ref->gameObject().activeInHierarchy()) runners.push_back(RunnerState(*ref));
  }
  return {{"level", level},
          {"gameActive", GameManager::gameActive},
          {"isPause", GameManager::isPause},
          {"runners", runners},
          {"coinsCollected", GameManager::coinsCollected},
          {"timer", BaseGame::Timer::Text()}};
}

void RegisterRaceDebugState() { eng::DebugState::Register("race", RaceDebugState); }

}  // namespace race
