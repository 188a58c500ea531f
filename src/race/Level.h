#pragma once
// Level: the settings of one level layout (podiums, finish camera point, reveal switch, bonus
// flag and count-down, number of computer runners, fail trigger depth). Places the fail trigger
// at its start.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace race {

class RouteHandler;

class Level : public eng::ComponentT<Level> {
 public:
  eng::Ref<RouteHandler> _route;
  std::vector<eng::Ref<eng::GameObject>> endPodiums;  // first, second, third place
  eng::Ref<eng::Transform> endCamPos;
  bool pathAnimationType = false;
  bool isBonusLevel = false;
  /// Seconds a timed bonus race on this layout counts down from (0: the timer's own).
  int bonusSeconds = 0;
  int aiCount = 2;
  int failTriggerDepth = -1;
  /// Base speeds of this level's computer runners in fielding order (empty or 0: the runner's
  /// own) and of the user's runner (0: its own); applied when the level is fielded.
  std::vector<float> aiSpeeds;
  float playerSpeed = 0;
  /// The race track its theme names ("race1", "race2"; "" the first).
  std::string music;

  /// Puts the scene's "FailTrigger" at this level's depth.
  void OnStart() override;
};

}  // namespace race
