#pragma once
// The race scene "Game": the race controller first, every level layout of content/levels (the
// controller switches one on), the fail trigger, the user's runner and the computer runners,
// the effect templates, the camera rig and the light, then the page controller with the HUD and
// pages 0-6 and the sound manager.

namespace eng {
class Scene;
}

namespace scenes {

/// The scene builder of "Game" (build position 4).
void BuildGameScene(eng::Scene& scene);

/// How many computer runners the scene holds (the most any layout fields).
inline constexpr int kComputerRunners = 4;

}  // namespace scenes
