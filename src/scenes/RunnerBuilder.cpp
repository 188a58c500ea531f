/*
 * Builds a runner as a root object with a Player, under which hang one or more physical bodies
 * with model, badge, collision handlers and a hidden knock-out doll. BuildRunner decides how many:
 * a spec without characters gets one body dressed from its look, otherwise each character gets a
 * complete body under its own holder. BuildBody does the assembly for both cases and ties every
 * part to the same Player, so the handlers of all bodies report to one place. Heights follow from
 * kBodyHeight and kBodyRise, which keep the collider, the model's feet and the holder's origin in
 * line.
 */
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
#include "race/PlayerSelection.h"
#include "scenes/CharacterModel.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;
using glm::vec3;
using glm::vec4;

constexpr vec4 kWhite{1, 1, 1, 1};

// Position and scale are local to the parent. Only a renderer is added, so a part takes no share
// in collisions.
GameObject& Part(GameObject& parent, const char* name, PrimitiveType shape, vec3 pos, vec3 scale,
                 vec4 colour) {
  GameObject& part = GameObject::Create(name, &parent);
  part.transform().SetLocalPosition(pos);
  part.transform().SetLocalScale(scale);
  auto& mesh = part.AddComponent<eng::MeshRenderer>(shape, colour);
  mesh.material().specular = 0.35f;
  return part;
}

// A computer runner is the default body in its colours with a cap.
race::CharacterDef LookAsCharacter(const RunnerLook& look) {
  race::CharacterDef def;
  def.name = "Runner";
  // Shirt and cap share one colour, which is what tells computer runners apart at a distance.
  def.main = def.hat = look.shirt;
  def.trim = look.shorts;
  def.skin = look.skin;
  def.shoes = look.shoes;
  // The two "head" parts form the cap: a flattened sphere for the crown and a thin box pushed
  // forward in z for the peak. Both take the "hat" colour set above.
  def.parts = {{"torso",
                race::CharacterPart::Shape::Box,
                {0, 0.32f, 0.18f},
                {0.3f, 0.08f, 0.04f},
                {},
                "extra"},
               {"head",
                race::CharacterPart::Shape::Sphere,
                {0, 0.4f, -0.01f},
                {0.6f, 0.36f, 0.6f},
                {},
                "hat"},
               {"head",
                race::CharacterPart::Shape::Box,
                {0, 0.43f, 0.24f},
                {0.42f, 0.04f, 0.26f},
                {},
                "hat"}};
  return def;
}

// The knock-out: one tumbling body dressed like the runner, thrown by the burst.
GameObject& Ragdoll(GameObject& root, const race::CharacterDef& look) {
  // The parts are plain children of one rigid body with one box collider, so the doll tumbles as a
  // single piece without joints.
  GameObject& doll = GameObject::Create("Ragdoll", &root);
  doll.transform().SetLocalPosition({0, 0.7f, 0});
  doll.SetLayer(race::kRunnerLayer);
  auto& body = doll.AddComponent<eng::Rigidbody>();
  body.SetMass(1);
  body.SetAngularDrag(0.5f);
  doll.AddComponent<eng::BoxCollider>().SetSize({0.4f, 0.9f, 0.3f});
  // Scales the sizes of the chest, head and limbs only; positions and the eyes are already in
  // final units. The chest, for example, is 0.5 * 0.55 = 0.275 wide.
  const float s = kModelScale;
  Part(doll, "Chest", PrimitiveType::Capsule, {0, 0.05f, 0}, vec3(0.5f, 0.3f, 0.38f) * s,
       look.main);
  Part(doll, "Head", PrimitiveType::Sphere, {0, 0.42f, 0}, vec3(0.56f * s), look.skin);
  // The sign of x mirrors each part to the other side, and also turns the arm and leg tilts
  // outward in opposite directions.
  for (float x : {-1.0f, 1.0f}) {
    Part(doll, "Eye", PrimitiveType::Sphere, {x * 0.06f, 0.45f, 0.13f}, vec3(0.09f), kWhite);
    GameObject& arm = Part(doll, "Arm", PrimitiveType::Capsule, {x * 0.26f, 0.18f, 0},
                           vec3(0.16f, 0.26f, 0.16f) * s, look.main);
    arm.transform().SetLocalEulerAngles({0, 0, x * 70});
    GameObject& leg = Part(doll, "Leg", PrimitiveType::Capsule, {x * 0.12f, -0.38f, 0},
                           vec3(0.2f, 0.4f, 0.2f) * s, look.trim);
    leg.transform().SetLocalEulerAngles({0, 0, x * 20});
  }
  // Kept inactive so that it is neither drawn nor simulated until a knock-out needs it.
  doll.SetActive(false);
  return doll;
}

// The place badge: "pointer" turns to the camera; "pointer (1)" carries the background.
GameObject& Badge(GameObject& body, const RunnerSpec& spec, race::Player& player) {
  // Background and number are both children of the pointer, so turning it turns them together. It
  // sits 1.3 above the body's origin, which is 1.55 above the feet and about half a unit over the
  // head.
  GameObject& pointer = GameObject::Create("pointer", &body);
  pointer.transform().SetLocalPosition({0, 1.3f, 0});
  GameObject& bg = GameObject::Create("pointer (1)", &pointer);
  auto& sprite = bg.AddComponent<eng::SpriteRenderer>(spec.badge, glm::vec2(0.46f));
  sprite.sortingOrder = 0;
  GameObject& number = GameObject::Create("RankText", &pointer);
  auto& text = number.AddComponent<eng::TextMesh>("", 0.3f);
  text.color = {1, 1, 1, 1};
  // The text starts empty; the player writes the place through this pointer.
  player.rankTxt = &text;
  return pointer;
}

}  // namespace

eng::SpriteRef RankBadge(bool gold) {
  // Both sprites are made on the first call and then shared by all runners, so asking again costs
  // nothing.
  static const eng::SpriteRef goldBadge =
      eng::Sprite::Shape("rankBgGold", eng::SpriteShape::Circle, {1.0f, 0.78f, 0.12f, 1});
  static const eng::SpriteRef silverBadge =
      eng::Sprite::Shape("rankBgSilver", eng::SpriteShape::Circle, {0.55f, 0.62f, 0.75f, 1});
  return gold ? goldBadge : silverBadge;
}

// The colours are the defaults of RunnerLook, so that is the place to change them.
RunnerLook UserLook() { return {}; }

// Looks repeat after four runners: index 5 gives 5 % 4 = 1, the orange one. The index must not be
// negative, as the remainder would be too.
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

namespace {

// The physical body with its model, badge, collision handlers and knock-out doll, under `holder`.
eng::Rigidbody& BuildBody(GameObject& holder, const RunnerSpec& spec, const race::CharacterDef& def,
                          race::Player& player) {
  GameObject& body = GameObject::Create("Body", &holder);
  body.SetLayer(race::kRunnerLayer);
  // Lifts the body's origin so that the feet rest at the holder's height.
  body.transform().SetLocalPosition({0, kBodyRise, 0});
  auto& rb = body.AddComponent<eng::Rigidbody>();
  rb.SetMass(1);
  // Without this the capsule would tip over at the first bump.
  rb.SetFreezeRotation(true);
  auto& capsule = body.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(0.25f);
  capsule.SetHeight(kBodyHeight);
  // The centre is 0.45 - 0.25 = 0.2 above the origin, so the capsule's bottom lies at 0.2 - 0.45 =
  // -0.25, exactly the holder's ground level.
  capsule.SetCenter({0, kBodyHeight / 2 - kBodyRise, 0});

  // The animator sits at (0, -1, 0) in the body as ropes and ladders expect; the anchor lifts
  // it so the feet stand at the collider's bottom.
  GameObject& anchor = GameObject::Create("ModelAnchor", &body);
  anchor.transform().SetLocalPosition({0, 1 - kBodyRise, 0});
  GameObject& model = BuildCharacterModel(anchor, def);
  // With the anchor at 0.75 the model ends up at 0.75 - 1 = -0.25, level with the capsule's
  // bottom. Change one of the two offsets and the feet float or sink.
  model.transform().SetLocalPosition({0, -1, 0});

  GameObject& pointer = Badge(body, spec, player);
  // Computer runners probe for holes in the path, the user's runner for the ground. The badge
  // pointer goes to the collision check in the first case and to the ground check in the second.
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
  // The doll hangs under the holder rather than the body, so it doesn't move with the body or
  // vanish when the body is switched off.
  player._ragDolBody = &Ragdoll(holder, def);
  return rb;
}

}  // namespace

race::Player& BuildRunner(const RunnerSpec& spec) {
  GameObject& root = GameObject::Create(spec.name);
  root.transform().SetPosition(spec.position);
  auto& player = root.AddComponent<race::Player>();
  player.isAi = spec.isAi;
  player.speed = spec.speed;
  // Without characters the body sits directly under the root and no PlayerSelection is added.
  if (spec.characters.empty()) {
    player._rBody = &BuildBody(root, spec, LookAsCharacter(spec.look), player);
    return player;
  }
  // One complete body per character; the selection switches on the chosen one when the runner
  // is created, before anyone reads the body.
  auto& selection = root.AddComponent<race::PlayerSelection>();
  selection.player = &player;
  for (std::size_t i = 0; i < spec.characters.size(); ++i) {
    GameObject& holder = GameObject::Create("Character " + std::to_string(i), &root);
    eng::Rigidbody& rb = BuildBody(holder, spec, spec.characters[i], player);
    // The player starts on the first character's body, so the pointer is set even before the
    // selection runs. Holders are stored in the spec's order, so an index means the same character
    // in both lists.
    if (i == 0) player._rBody = &rb;
    selection.players.push_back(&holder);
  }
  return player;
}

}  // namespace scenes
