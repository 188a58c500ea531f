#include "scenes/GameScene.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "race/BadgeSpacer.h"
#include "race/CameraRig.h"
#include "race/CharacterRoster.h"
#include "race/ContentPaths.h"
#include "race/FeelPresets.h"
#include "race/GameManager.h"
#include "race/HelpHandler.h"
#include "race/Layers.h"
#include "race/LevelCatalog.h"
#include "race/LevelData.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"
#include "race/LevelSlot.h"
#include "race/Player.h"
#include "race/RaceFeel.h"
#include "race/hazards/HazardProps.h"
#include "scenes/GameUi.h"
#include "scenes/LevelLook.h"
#include "scenes/RunnerBuilder.h"

namespace scenes {
namespace {

using eng::GameObject;
using race::Player;

void RegisterProps() {
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
}

// One entry per level, switched off until the controller picks one; element i is level i + 1.
// Only the layout the stored level plays is built here, where its objects take their place in the
// scene's order; the others are slots that build themselves if ever switched to.
void BuildLayouts(BaseGame::GameManager& gm) {
  const race::LevelCatalog& catalog = race::CachedLevelFolder(race::LevelsDir());
  for (const std::string& e : catalog.errors) eng::Log::Error("level file: {}", e);
  GameObject& holder = GameObject::Create("Levels");
  const std::vector<race::LevelData>& levels = *catalog.levels;
  const int played = BaseGame::GameManager::StoredLevelToPlay(static_cast<int>(levels.size()));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    GameObject& entry = GameObject::Create(race::LayoutName(levels[i]), &holder);
    entry.SetActive(false);
    auto& slot = entry.AddComponent<race::LevelSlot>();
    slot.levels = catalog.levels;
    slot.index = i;
    slot.dress = [](GameObject& layout, const race::LevelData& data) { DressLayout(layout, data); };
    if (static_cast<int>(i) == played - 1) slot.Build();
    gm.levelsList.push_back(&entry);
  }
}

// One wide trigger under the whole course; each level moves it to its own depth.
void BuildFailTrigger() {
  GameObject& fail = GameObject::Create("FailTrigger");
  fail.SetLayer(race::kIgnoreRaycastLayer);
  fail.transform().SetPosition({0, -1, 60});
  auto& box = fail.AddComponent<eng::BoxCollider>();
  box.SetSize({300, 1, 400});
  box.SetIsTrigger(true);
}

GameObject& EffectTemplate(const char* name, const eng::ParticleSettings& settings) {
  GameObject& fx = GameObject::Create(name);
  fx.AddComponent<eng::ParticleSystem>(settings);
  fx.SetActive(false);
  return fx;
}

void BuildEffects(BaseGame::GameManager& gm, GameObject& camera) {
  gm.coinEffect = &EffectTemplate("CoinEffect", eng::ParticlePresets::CoinSparkle());
  gm.blastEffect = &EffectTemplate("BlastEffect", eng::ParticlePresets::BarrelBlast());
  gm.spawnEffect = &EffectTemplate("SpawnEffect", eng::ParticlePresets::SpawnPuff());
  // The celebration rains in front of the finish camera, wherever the podium stands.
  GameObject& confetti = GameObject::Create("LevelCompleteEffect", &camera);
  confetti.transform().SetLocalPosition({0, 3.5f, 5});
  confetti.AddComponent<eng::ParticleSystem>(eng::ParticlePresets::Confetti());
  confetti.SetActive(false);
  gm.lcEffect = &confetti;
}

GameObject& CameraConfetti(GameObject& camera, const char* name, eng::ParticleSettings settings) {
  GameObject& fx = GameObject::Create(name, &camera);
  fx.transform().SetLocalPosition({0, 3.5f, 5});
  fx.AddComponent<eng::ParticleSystem>(std::move(settings));
  fx.SetActive(false);
  return fx;
}

// The small touches of the race: shake, dust, squash, trails, coin pops, the finish's confetti.
void BuildFeel(GameObject& camera) {
  auto& feel = camera.AddComponent<race::RaceFeel>();
  feel.rig = camera.GetComponent<race::CameraRig>();
  eng::ParticleSettings podium = eng::ParticlePresets::Confetti();
  podium.loop = false;  // one shower for a third place: the fail page follows
  podium.rateOverTime = 25;
  feel.podiumConfetti = &CameraConfetti(camera, "PodiumConfetti", std::move(podium));
  feel.gentleConfetti =
      &CameraConfetti(camera, "GentleConfetti", race::FeelPresets::GentleConfetti());
}

// Start places: the user in the middle, the computer runners beside and just behind.
glm::vec3 StartPlace(int index) {
  static const glm::vec3 places[] = {
      {0, 0, 0.6f}, {-0.9f, 0, 0.3f}, {0.9f, 0, 0.3f}, {-0.45f, 0, 0.0f}, {0.45f, 0, 0.0f}};
  return places[index % 5];
}

void BuildRunners(BaseGame::GameManager& gm) {
  RunnerSpec user;
  user.name = "Player";
  user.isAi = false;
  user.speed = 2.4f;
  user.look = UserLook();
  user.position = StartPlace(0);
  user.badge = gm.rankBgSilver;
  user.characters = race::CharacterRoster::Load();
  gm._player = &BuildRunner(user);
  // A bonus layout keeps this list as the scene sets it: the user's runner races there alone.
  gm.allPlayers = {gm._player};
  static const char* names[] = {"Rosie", "Blaze", "Violet", "Sprout"};
  for (int i = 0; i < kComputerRunners; ++i) {
    RunnerSpec ai;
    ai.name = names[i];
    ai.isAi = true;
    ai.speed = 2.2f;
    ai.look = AiLook(i);
    ai.position = StartPlace(i + 1);
    ai.badge = gm.rankBgSilver;
    Player& p = BuildRunner(ai);
    p.gameObject().SetActive(false);
    gm.totalAiPlayers.push_back(&p);
  }
}

GameObject& BuildCamera(BaseGame::GameManager& gm) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<eng::Camera>();
  camera.fieldOfView = 58;
  camera.farClipPlane = 300;
  auto& rig = cam.AddComponent<race::CameraRig>();
  rig.target = &gm._player->transform();
  cam.AddComponent<race::BadgeSpacer>();  // after the rig: it spaces badges where the camera now is
  gm._cam = &camera;
  gm.cameraRig = &rig;
  return cam;
}

void BuildLight() {
  GameObject& sun = GameObject::Create("Directional Light");
  sun.transform().SetEulerAngles({52, -35, 0});
  auto& light = sun.AddComponent<eng::Light>();
  light.intensity = 1.05f;
  light.shadowStrength = 0.45f;
}

}  // namespace

void BuildGameScene(eng::Scene& /*scene*/) {
  RegisterProps();
  // The controller comes first: its created step sets up the level before anyone else starts.
  GameObject& controller = GameObject::Create("GameManager");
  auto& gm = controller.AddComponent<BaseGame::GameManager>();
  gm.rankBgGold = RankBadge(true);
  gm.rankBgSilver = RankBadge(false);
  BuildLayouts(gm);
  BuildFailTrigger();
  BuildRunners(gm);
  GameObject& camera = BuildCamera(gm);
  BuildEffects(gm, camera);
  BuildFeel(camera);
  BuildLight();
  BuildGameUi(gm);
}

}  // namespace scenes
