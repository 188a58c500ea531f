#pragma once
// The game's five scenes with their build positions: 0 "Start" (start-up services), 1 "Menu",
// 2 "LoadingScene", 3 "SetLevel", 4 "Game". The program loads build position 0 at start.

namespace eng {
class Engine;
}

namespace scenes {

/// Registers every scene of the game with its name, build position and builder.
void RegisterAll(eng::Engine& engine);

}  // namespace scenes
