#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

// Each scene's builder creates its authored objects. Scenes whose content has not been built
// yet are registered empty so the scene flow and the driver can load them.
void BuildEmpty(eng::Scene&) {}

struct SceneEntry {
  const char* name;
  int buildIndex;
  eng::SceneBuilder builder;
};

}  // namespace

void RegisterAll(eng::Engine& engine) {
  const SceneEntry entries[] = {
      {"Start", 0, BuildEmpty},
      {"Menu", 1, BuildEmpty},
      {"LoadingScene", 2, BuildEmpty},
      {"SetLevel", 3, BuildEmpty},
      {"Game", 4, BuildGameScene},
  };
  for (const SceneEntry& e : entries) engine.RegisterScene(e.name, e.buildIndex, e.builder);
}

}  // namespace scenes
