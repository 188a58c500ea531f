#include "scenes/RunnerBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerPoses.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "race/AiCollisionCheck.h"
#include "race/GroundCheck.h"
#include "race/Layers.h"
#include "race/PathHoleCheck.h"
#include "race/Player.h"
#include "race/PlayerCollisionCheck.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;
using glm::vec3;
using glm::vec4;

constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kPupil{0.08f, 0.08f, 0.12f, 1};
constexpr vec4 kCheek{1.0f, 0.55f, 0.6f, 1};

GameObject& Part(GameObject& parent, const char* name, PrimitiveType shape, vec3 pos, vec3 scale,
                 vec4 colour) {
  GameObject& part = GameObject::Create(name, &parent);
  part.transform().SetLocalPosition(pos);
  part.transform().SetLocalScale(scale);
  auto& mesh = part.AddComponent<eng::MeshRenderer>(shape, colour);
  mesh.material().specular = 0.35f;
  return part;
}

// Big round eyes with pupils, rosy cheeks, a smile and a cap: the runner's character.
void Face(GameObject& head, const RunnerLook& look) {
  Part(head, "HeadBall", PrimitiveType::Sphere, {0, 0.27f, 0}, vec3(0.56f), look.skin);
  for (float x : {-0.11f, 0.11f}) {
    Part(head, "Eye", PrimitiveType::Sphere, {x, 0.31f, 0.22f}, {0.15f, 0.18f, 0.1f}, kWhite);
    Part(head, "Pupil", PrimitiveType::Sphere, {x, 0.31f, 0.27f}, {0.08f, 0.1f, 0.05f}, kPupil);
    Part(head, "Cheek", PrimitiveType::Sphere, {x * 1.65f, 0.2f, 0.21f}, {0.08f, 0.05f, 0.04f},
         kCheek);
  }
  Part(head, "Smile", PrimitiveType::Box, {0, 0.17f, 0.265f}, {0.12f, 0.025f, 0.02f}, kPupil);
  Part(head, "Cap", PrimitiveType::Sphere, {0, 0.4f, -0.01f}, {0.6f, 0.36f, 0.6f}, look.shirt);
  Part(head, "CapPeak", PrimitiveType::Box, {0, 0.43f, 0.24f}, {0.42f, 0.04f, 0.26f}, look.shirt);
}

// The jointed model the runner animator poses (joint names of eng::RunnerParts).
GameObject& Model(GameObject& parent, const RunnerLook& look) {
  GameObject& model = GameObject::Create("Model", &parent);
  model.transform().SetLocalScale(vec3(kModelScale));
  eng::RunnerRig rig = eng::BuildRunnerRig(model);
  Part(*rig.hips, "Pelvis", PrimitiveType::Sphere, {0, 0, 0}, {0.46f, 0.3f, 0.36f}, look.shorts);
  Part(*rig.torso, "Chest", PrimitiveType::Capsule, {0, 0.3f, 0}, {0.5f, 0.3f, 0.38f}, look.shirt);
  Part(*rig.torso, "Stripe", PrimitiveType::Box, {0, 0.32f, 0.18f}, {0.3f, 0.08f, 0.04f}, kWhite);
  Face(*rig.head, look);
  for (GameObject* arm : {rig.armL, rig.armR}) {
    Part(*arm, "Arm", PrimitiveType::Capsule, {0, -0.27f, 0}, {0.16f, 0.26f, 0.16f}, look.shirt);
    Part(*arm, "Hand", PrimitiveType::Sphere, {0, -0.58f, 0}, vec3(0.17f), look.skin);
  }
  for (GameObject* leg : {rig.legL, rig.legR}) {
    Part(*leg, "Leg", PrimitiveType::Capsule, {0, -0.42f, 0}, {0.2f, 0.4f, 0.2f}, look.shorts);
    Part(*leg, "Shoe", PrimitiveType::Box, {0, -0.86f, 0.07f}, {0.22f, 0.14f, 0.34f}, look.shoes);
  }
  model.AddComponent<eng::Animator>(eng::RunnerController());
  return model;
}

// The knock-out: one tumbling body dressed like the runner, thrown by the burst.
GameObject& Ragdoll(GameObject& root, const RunnerLook& look) {
  GameObject& doll = GameObject::Create("Ragdoll", &root);
  doll.transform().SetLocalPosition({0, 0.7f, 0});
  doll.SetLayer(race::kRunnerLayer);
  auto& body = doll.AddComponent<eng::Rigidbody>();
  body.SetMass(1);
  body.SetAngularDrag(0.5f);
  doll.AddComponent<eng::BoxCollider>().SetSize({0.4f, 0.9f, 0.3f});
  const float s = kModelScale;
  Part(doll, "Chest", PrimitiveType::Capsule, {0, 0.05f, 0}, vec3(0.5f, 0.3f, 0.38f) * s,
       look.shirt);
  Part(doll, "Head", PrimitiveType::Sphere, {0, 0.42f, 0}, vec3(0.56f * s), look.skin);
  for (float x : {-1.0f, 1.0f}) {
    Part(doll, "Eye", PrimitiveType::Sphere, {x * 0.06f, 0.45f, 0.13f}, vec3(0.09f), kWhite);
    GameObject& arm = Part(doll, "Arm", PrimitiveType::Capsule, {x * 0.26f, 0.18f, 0},
                           vec3(0.16f, 0.26f, 0.16f) * s, look.shirt);
    arm.transform().SetLocalEulerAngles({0, 0, x * 70});
    GameObject& leg = Part(doll, "Leg", PrimitiveType::Capsule, {x * 0.12f, -0.38f, 0},
                           vec3(0.2f, 0.4f, 0.2f) * s, look.shorts);
    leg.transform().SetLocalEulerAngles({0, 0, x * 20});
  }
  doll.SetActive(false);
  return doll;
}

// The place badge: "pointer" turns to the camera; "pointer (1)" carries the background.
GameObject& Badge(GameObject& body, const RunnerSpec& spec, race::Player& player) {
  GameObject& pointer = GameObject::Create("pointer", &body);
  pointer.transform().SetLocalPosition({0, 1.3f, 0});
  GameObject& bg = GameObject::Create("pointer (1)", &pointer);
  auto& sprite = bg.AddComponent<eng::SpriteRenderer>(spec.badge, glm::vec2(0.46f));
  sprite.sortingOrder = 0;
  GameObject& number = GameObject::Create("RankText", &pointer);
  auto& text = number.AddComponent<eng::TextMesh>("", 0.3f);
  text.color = {1, 1, 1, 1};
  player.rankTxt = &text;
  return pointer;
}

}  // namespace

eng::SpriteRef RankBadge(bool gold) {
  static const eng::SpriteRef goldBadge =
      eng::Sprite::Shape("rankBgGold", eng::SpriteShape::Circle, {1.0f, 0.78f, 0.12f, 1});
  static const eng::SpriteRef silverBadge =
      eng::Sprite::Shape("rankBgSilver", eng::SpriteShape::Circle, {0.55f, 0.62f, 0.75f, 1});
  return gold ? goldBadge : silverBadge;
}

RunnerLook UserLook() { return {}; }

RunnerLook AiLook(int index) {
  static const RunnerLook looks[] = {
      {{1.0f, 0.27f, 0.38f, 1},
       {0.45f, 0.08f, 0.16f, 1},
       {1.0f, 0.86f, 0.7f, 1},
       {0.2f, 0.1f, 0.1f, 1}},
      {{1.0f, 0.62f, 0.1f, 1},
       {0.5f, 0.26f, 0.05f, 1},
       {0.86f, 0.64f, 0.46f, 1},
       {0.2f, 0.12f, 0.05f, 1}},
      {{0.58f, 0.36f, 0.95f, 1},
       {0.24f, 0.14f, 0.45f, 1},
       {0.98f, 0.8f, 0.62f, 1},
       {0.1f, 0.1f, 0.2f, 1}},
      {{0.3f, 0.85f, 0.45f, 1},
       {0.1f, 0.4f, 0.2f, 1},
       {0.72f, 0.52f, 0.38f, 1},
       {0.1f, 0.15f, 0.1f, 1}},
  };
  return looks[index % 4];
}

race::Player& BuildRunner(const RunnerSpec& spec) {
  GameObject& root = GameObject::Create(spec.name);
  root.transform().SetPosition(spec.position);
  auto& player = root.AddComponent<race::Player>();
  player.isAi = spec.isAi;
  player.speed = spec.speed;

  GameObject& body = GameObject::Create("Body", &root);
  body.SetLayer(race::kRunnerLayer);
  body.transform().SetLocalPosition({0, kBodyRise, 0});
  auto& rb = body.AddComponent<eng::Rigidbody>();
  rb.SetMass(1);
  rb.SetFreezeRotation(true);
  auto& capsule = body.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(0.25f);
  capsule.SetHeight(kBodyHeight);
  capsule.SetCenter({0, kBodyHeight / 2 - kBodyRise, 0});
  player._rBody = &rb;

  // The animator sits at (0, -1, 0) in the body as ropes and ladders expect; the anchor lifts
  // it so the feet stand at the collider's bottom.
  GameObject& anchor = GameObject::Create("ModelAnchor", &body);
  anchor.transform().SetLocalPosition({0, 1 - kBodyRise, 0});
  GameObject& model = Model(anchor, spec.look);
  model.transform().SetLocalPosition({0, -1, 0});

  GameObject& pointer = Badge(body, spec, player);
  if (spec.isAi) {
    auto& ai = body.AddComponent<race::AiCollisionCheck>();
    ai._player = &player;
    ai.pointer = &pointer.transform();
    body.AddComponent<race::PathHoleCheck>()._player = &player;
  } else {
    auto& collision = body.AddComponent<race::PlayerCollisionCheck>();
    collision._player = &player;
    collision.rBody = &rb;
    auto& ground = body.AddComponent<race::GroundCheck>();
    ground._player = &player;
    ground.pointer = &pointer.transform();
  }
  player._ragDolBody = &Ragdoll(root, spec.look);
  return player;
}

}  // namespace scenes
