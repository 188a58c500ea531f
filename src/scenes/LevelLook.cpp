#include "scenes/LevelLook.h"

#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;

glm::vec3 Rgb(const std::string& hex) { return glm::vec3(race::ParseColor(hex)); }

// A grassy island with a rocky underside, floating beside the course.
void Island(GameObject& parent, glm::vec3 at, float size, glm::vec4 grass, glm::vec4 rock) {
  GameObject& island = GameObject::Create("Island", &parent);
  island.transform().SetLocalPosition(at);
  race::MakeDecor(island, "Grass", static_cast<int>(PrimitiveType::Cylinder), {0, 0, 0},
                  {size, 0.25f, size}, grass);
  GameObject& under =
      race::MakeDecor(island, "Rock", static_cast<int>(PrimitiveType::Cone), {0, -size * 0.45f, 0},
                      {size * 0.95f, size * 0.9f, size * 0.95f}, rock);
  under.transform().SetLocalEulerAngles({180, 0, 0});  // point down
  race::MakeDecor(island, "Tree", static_cast<int>(PrimitiveType::Cylinder),
                  {size * 0.15f, 0.8f, 0}, {0.25f, 0.6f, 0.25f}, {0.45f, 0.3f, 0.2f, 1});
  race::MakeDecor(island, "Leaves", static_cast<int>(PrimitiveType::Sphere),
                  {size * 0.15f, 1.9f, 0}, glm::vec3(1.4f), grass * glm::vec4(0.8f, 0.9f, 0.8f, 1));
}

void Cloud(GameObject& parent, glm::vec3 at, float size) {
  GameObject& cloud = GameObject::Create("Cloud", &parent);
  cloud.transform().SetLocalPosition(at);
  const glm::vec4 white{1, 1, 1, 1};
  const float puffs[][3] = {
      {0, 0, 1.0f}, {1.1f, -0.2f, 0.8f}, {-1.1f, -0.25f, 0.75f}, {0.4f, 0.45f, 0.7f}};
  for (const auto& p : puffs) {
    GameObject& puff =
        race::MakeDecor(cloud, "Puff", static_cast<int>(PrimitiveType::Sphere),
                        glm::vec3(p[0], p[1], 0) * size, glm::vec3(p[2] * size * 1.6f), white);
    auto& mesh = *puff.GetComponent<eng::MeshRenderer>();
    mesh.material().emissive = true;
    mesh.material().castShadows = false;
  }
}

}  // namespace

void LevelLook::OnEnable() {
  auto& rs = eng::RenderSettings::Current();
  rs.skyTop = skyTop;
  rs.skyHorizon = skyHorizon;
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
  const float length = end.z + 12;
  // Water well below the fail depth, wide enough to fill the view to the fog.
  GameObject& water =
      race::MakeDecor(scenery, "Water", static_cast<int>(PrimitiveType::Plane),
                      {0, static_cast<float>(data.failTriggerDepth) - 4, length / 2}, {40, 1, 40},
                      race::ParseColor(data.theme.water));
  water.GetComponent<eng::MeshRenderer>()->material().specular = 0.8f;
  const glm::vec4 grass = race::ParseColor(data.theme.accent);
  const glm::vec4 rock = race::ParseColor(data.theme.side);
  for (int i = 0; i * 14.0f < length; ++i) {
    const float z = 6 + i * 14.0f;
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    Island(scenery, {side * (9 + 3 * std::sin(i * 1.7f)), -3.5f + std::sin(i * 2.3f), z},
           2.2f + std::fmod(i * 0.9f, 1.5f), grass, rock);
    Cloud(scenery, {-side * (14 + 4 * std::cos(i * 1.3f)), 7 + 2 * std::sin(i * 0.7f), z + 5},
          1.1f + std::fmod(i * 0.6f, 0.8f));
  }
}

}  // namespace scenes
