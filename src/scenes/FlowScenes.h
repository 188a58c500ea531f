#pragma once
// The scenes around the race: the start scene (start-up services and the ad facade), "Menu",
// "LoadingScene" and the level map "SetLevel".

namespace eng {
class Scene;
}

namespace scenes {

void BuildStartScene(eng::Scene& scene);
void BuildMenuScene(eng::Scene& scene);
void BuildLoadingScene(eng::Scene& scene);
void BuildSetLevelScene(eng::Scene& scene);

}  // namespace scenes
