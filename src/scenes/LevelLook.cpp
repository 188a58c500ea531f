/*
 * Gives a level layout its surroundings from the theme in its level data. DressLayout stores the
 * theme's sky and fog on a LevelLook and builds water and scenery as children of the layout, so
 * they switch on and off with it. The look itself is copied to the shared render settings each
 * time the layout is enabled, so the last one enabled sets the sky.
 */
#include "scenes/LevelLook.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"
#include "scenes/ThemeScenery.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;

glm::vec3 Rgb(const std::string& hex) { return glm::vec3(race::ParseColor(hex)); }

}  // namespace

void LevelLook::OnEnable() {
  auto& rs = eng::RenderSettings::Current();
  rs.skyTop = skyTop;
  rs.skyHorizon = skyHorizon;
  // The bottom is the horizon mixed 40% towards white: a channel of 0.74 becomes 0.74 * 0.6 + 0.4
  // = 0.844.
  rs.skyBottom = glm::mix(skyHorizon, glm::vec3(1.0f), 0.4f);
  rs.fogColor = fogColor;
  rs.fogStart = fogStart;
  rs.fogEnd = fogEnd;
}

void DressLayout(GameObject& layout, const race::LevelData& data) {
  auto& look = layout.AddComponent<LevelLook>();
  look.skyTop = Rgb(data.theme.skyTop);
  look.skyHorizon = Rgb(data.theme.skyHorizon);
  look.fogColor = Rgb(data.theme.fog);
  look.fogStart = data.theme.fogStart;
  look.fogEnd = data.theme.fogEnd;
  GameObject& scenery = GameObject::Create("Scenery", &layout);
  const glm::vec3 end = race::RouteEnd(data);
  // Runs 12 units past the route's end: an end at z = 100 gives 112, and the water is centred at
  // 56.
  const float length = end.z + 12;
  // Water well below the fail depth, wide enough to fill the view to the fog.
  GameObject& water =
      race::MakeDecor(scenery, "Water", static_cast<int>(PrimitiveType::Plane),
                      {0, static_cast<float>(data.failTriggerDepth) - 4, length / 2}, {40, 1, 40},
                      race::ParseColor(data.theme.water));
  water.GetComponent<eng::MeshRenderer>()->material().specular = 0.8f;
  // Lava glows by itself and throws no shadow of the course onto it.
  if (data.theme.scenery == "embers")
    water.GetComponent<eng::MeshRenderer>()->material().emissive = true;
  BuildThemeScenery(scenery, data, length);
}

}  // namespace scenes
