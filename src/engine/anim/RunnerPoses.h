#pragma once
// The runners' animation: how a runner built from primitives names its parts, a helper that builds
// those joints, and the ready-made controller with the states and parameters the race uses.

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace eng {

/// Part paths under the object that carries the runner's Animator (the "model root", whose
/// origin is between the feet, forward +Z, up +Y). Each part is a joint: an empty object placed
/// at the pivot it turns about; put the visible primitive under it, offset as noted.
struct RunnerParts {
  static constexpr const char* kHips = "Hips";             // pelvis; the whole body turns here
  static constexpr const char* kTorso = "Hips/Torso";      // waist; mesh extends up
  static constexpr const char* kHead = "Hips/Torso/Head";  // neck; mesh above
  static constexpr const char* kArmL = "Hips/Torso/ArmL";  // left shoulder; mesh hangs down
  static constexpr const char* kArmR = "Hips/Torso/ArmR";  // right shoulder; mesh hangs down
  static constexpr const char* kLegL = "Hips/LegL";        // left hip joint; mesh hangs down
  static constexpr const char* kLegR = "Hips/LegR";        // right hip joint; mesh hangs down

  // Rest pose: local positions of the joints relative to their parents.
  static constexpr float kHipsHeight = 0.95f;    // Hips above the model root
  static constexpr float kTorsoRise = 0.05f;     // Torso above Hips
  static constexpr float kTorsoLength = 0.6f;    // waist to shoulders
  static constexpr float kHeadRise = 0.6f;       // Head (neck) above Torso
  static constexpr float kShoulderWidth = 0.3f;  // |x| of each arm
  static constexpr float kShoulderRise = 0.55f;  // arms above Torso
  static constexpr float kHipWidth = 0.13f;      // |x| of each leg
  static constexpr float kArmLength = 0.6f;
  static constexpr float kLegLength = 0.9f;
};

/// The runner animator's parameter names.
struct RunnerParams {
  static constexpr const char* kIdle = "idle";                        // bool
  static constexpr const char* kJump = "jump";                        // trigger
  static constexpr const char* kDoubleJump = "doubleJump";            // trigger
  static constexpr const char* kDoubleJumpIndex = "DoubleJumpIndex";  // int 1..4
  static constexpr const char* kDanger = "danger";                    // bool: knocked out
  static constexpr const char* kHanging = "hanging";                  // bool: on a rope
  static constexpr const char* kClimbing = "climbing";                // bool: on a ladder
  static constexpr const char* kWin = "win";                          // bool
  static constexpr const char* kLost = "lost";                        // bool
};

/// The joints BuildRunnerRig made (all under the model root).
struct RunnerRig {
  GameObject* hips = nullptr;
  GameObject* torso = nullptr;
  GameObject* head = nullptr;
  GameObject* armL = nullptr;
  GameObject* armR = nullptr;
  GameObject* legL = nullptr;
  GameObject* legR = nullptr;
};

/// Creates the joints of RunnerParts under `modelRoot` at their rest pose.
RunnerRig BuildRunnerRig(GameObject& modelRoot);

/// The shared runner controller. States of layer 0: "idle" (default), "run", "jumpUp",
/// "DoubleJump" (four takes picked by "DoubleJumpIndex": 1 front flip, 2 back flip, 3 spin,
/// 4 cartwheel), "fall", "hang", "climb", "win", "lost", "knockedOut". Jumps go jumpUp → fall →
/// run (or idle) by exit time; "danger", "win", "lost", "hanging", "climbing" hold their states
/// while set, in that order of priority.
std::shared_ptr<const AnimatorController> RunnerController();

}  // namespace eng
