/*
 * Gives the engine a fixed table of scene names, build positions and builder functions.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/FlowScenes.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

// Each scene's builder creates its authored objects.
struct SceneEntry {
  const char* name;
  int buildIndex;
  eng::SceneBuilder builder;
};

}  // namespace

void RegisterAll(eng::Engine& engine) {
  // LoadScene calls elsewhere use these names, such as "Menu" from the level map, so rename both
  // together. Build positions must stay distinct.
  const SceneEntry entries[] = {
      {"Start", 0, BuildStartScene},
      {"Menu", 1, BuildMenuScene},
      {"LoadingScene", 2, BuildLoadingScene},
      {"SetLevel", 3, BuildSetLevelScene},
      {"Game", 4, BuildGameScene},
  };
  for (const SceneEntry& e : entries) engine.RegisterScene(e.name, e.buildIndex, e.builder);
}

}  // namespace scenes
