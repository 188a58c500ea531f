/*
 * Builds props from the entries of a level's JSON and hangs them under the parent object given in
 * the context. RegisterBuiltinProps ties type names to the Build functions, so it has to run
 * before the factory can know these types. A Build function reads what the entry sets, falls back
 * to its own defaults or the theme's colours, and assembles the object from MakeBox, MakeTrigger
 * and MakeDecor.
 */
#include "race/LevelParts.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/Layers.h"
#include "race/PropFactory.h"
#include "race/hazards/Spring.h"

namespace race {
namespace {

// Returns `def` unless "size" is an array of exactly three. The elements must then be numbers,
// since get<float> throws on other types.
glm::vec3 SizeOf(const nlohmann::json& j, glm::vec3 def) {
  if (!j.contains("size") || !j["size"].is_array() || j["size"].size() != 3) return def;
  return {j["size"][0].get<float>(), j["size"][1].get<float>(), j["size"][2].get<float>()};
}

glm::vec4 ColorOf(const PropContext& ctx, const std::string& fallback) {
  return ParseColor(ctx.entry.json.value("color", fallback));
}

// A solid block standing on the piece: `size` with its base at the prop's position.
eng::GameObject* BuildBlock(const PropContext& ctx, const std::string& defName, int defLayer) {
  const glm::vec3 size = SizeOf(ctx.entry.json, {2.6f, 0.6f, 0.4f});
  const int layer = ctx.entry.json.value("layer", defLayer);
  // The prop's position is the base but MakeBox wants the centre, hence the lift by half the
  // height: the default height of 0.6 puts the centre 0.3 up.
  eng::GameObject& box =
      MakeBox(ctx.parent, ctx.NameOr(defName), ctx.localPosition + glm::vec3(0, size.y / 2, 0),
              size, ColorOf(ctx, ctx.level.theme.step), layer, true);
  if (ctx.entry.json.contains("tag")) box.SetTag(ctx.entry.json["tag"].get<std::string>());
  return &box;
}

eng::GameObject* BuildTrigger(const PropContext& ctx) {
  const glm::vec3 size = SizeOf(ctx.entry.json, {4.0f, 3.0f, 0.4f});
  eng::GameObject& t = MakeTrigger(ctx.parent, ctx.NameOr("Trigger"),
                                   ctx.localPosition + glm::vec3(0, size.y / 2, 0), size);
  // Must follow MakeTrigger, whose Ignore Raycast layer this replaces when the entry names its
  // own.
  if (ctx.entry.json.contains("layer")) t.SetLayer(ctx.entry.json["layer"].get<int>());
  if (ctx.entry.json.contains("tag")) t.SetTag(ctx.entry.json["tag"].get<std::string>());
  return &t;
}

// The tag goes on the child volume, not on the root: the validator wants a "coin" object to be a
// trigger with a parent.
eng::GameObject* BuildCoin(const PropContext& ctx) {
  eng::GameObject& coin = eng::GameObject::Create(ctx.NameOr("Coin"), &ctx.parent);
  coin.transform().SetLocalPosition(ctx.localPosition + glm::vec3(0, 0.6f, 0));
  eng::GameObject& look =
      MakeDecor(coin, "CoinMesh", static_cast<int>(eng::PrimitiveType::Cylinder), {0, 0, 0},
                {0.45f, 0.04f, 0.45f}, ParseColor("#ffc93c"));
  // The disc is thin along its local y (0.04), so a quarter turn about x stands it on its rim with
  // its faces along z.
  look.transform().SetLocalEulerAngles({90, 0, 0});
  auto& mat = look.GetComponent<eng::MeshRenderer>()->material();
  mat.specular = 0.9f;
  eng::GameObject& volume = MakeTrigger(coin, "CoinTrigger", {0, 0, 0}, {0.6f, 0.6f, 0.6f});
  volume.SetTag("coin");
  return &coin;
}

eng::GameObject* BuildSpring(const PropContext& ctx) {
  eng::GameObject& spring = eng::GameObject::Create(ctx.NameOr("Spring"), &ctx.parent);
  spring.transform().SetLocalPosition(ctx.localPosition);
  MakeDecor(spring, "Coil", static_cast<int>(eng::PrimitiveType::Cylinder), {0, 0.08f, 0},
            {0.5f, 0.08f, 0.5f}, ParseColor("#adb5bd"));
  // The pad carries the collider, the tag and the Spring together. It spans heights 0.14 to 0.26
  // above the prop's position.
  eng::GameObject& pad = MakeBox(spring, "SpringPad", {0, 0.2f, 0}, {1.1f, 0.12f, 1.1f},
                                 ColorOf(ctx, ctx.level.theme.accent), 0, true);
  pad.SetTag("spring");
  pad.AddComponent<Spring>().jumpforce = ctx.entry.json.value("jumpforce", 14);
  return &spring;
}

// Decor is centred on the prop's position, without the lift a block gets. A shape not named here
// stays a box.
eng::GameObject* BuildDecor(const PropContext& ctx) {
  const std::string shape = ctx.entry.json.value("shape", std::string("box"));
  eng::PrimitiveType type = eng::PrimitiveType::Box;
  if (shape == "sphere") type = eng::PrimitiveType::Sphere;
  if (shape == "cylinder") type = eng::PrimitiveType::Cylinder;
  if (shape == "cone") type = eng::PrimitiveType::Cone;
  return &MakeDecor(ctx.parent, ctx.NameOr("Decor"), static_cast<int>(type), ctx.localPosition,
                    SizeOf(ctx.entry.json, {1, 1, 1}), ColorOf(ctx, ctx.level.theme.accent));
}

}  // namespace

eng::GameObject& MakeBox(eng::GameObject& parent, const std::string& name, glm::vec3 localCenter,
                         glm::vec3 size, glm::vec4 color, int layer, bool solid) {
  eng::GameObject& box = eng::GameObject::Create(name, &parent);
  box.transform().SetLocalPosition(localCenter);
  box.transform().SetLocalScale(size);
  box.SetLayer(layer);
  // Alpha 0 leaves the renderer out altogether; a solid box still gets its collider.
  if (color.a > 0) box.AddComponent<eng::MeshRenderer>(eng::PrimitiveType::Box, color);
  if (solid) box.AddComponent<eng::BoxCollider>();
  return box;
}

eng::GameObject& MakeTrigger(eng::GameObject& parent, const std::string& name,
                             glm::vec3 localCenter, glm::vec3 size) {
  eng::GameObject& t = eng::GameObject::Create(name, &parent);
  t.transform().SetLocalPosition(localCenter);
  t.SetLayer(kIgnoreRaycastLayer);
  auto& c = t.AddComponent<eng::BoxCollider>();
  // The size goes to the collider and the scale stays untouched, so children put under a trigger
  // are not stretched as they would be under MakeBox.
  c.SetSize(size);
  c.SetIsTrigger(true);
  return t;
}

// `primitive` has to be the int value of an eng::PrimitiveType, as it is cast straight back.
eng::GameObject& MakeDecor(eng::GameObject& parent, const std::string& name, int primitive,
                           glm::vec3 localPos, glm::vec3 scale, glm::vec4 color) {
  eng::GameObject& d = eng::GameObject::Create(name, &parent);
  d.transform().SetLocalPosition(localPos);
  d.transform().SetLocalScale(scale);
  d.AddComponent<eng::MeshRenderer>(static_cast<eng::PrimitiveType>(primitive), color);
  return d;
}

void RegisterBuiltinProps() {
  // Steps and blocks share one builder and differ in default name and layer; an entry can override
  // both.
  PropFactory::Register("step",
                        [](const PropContext& c) { return BuildBlock(c, "Step", kStepLayer); });
  PropFactory::Register("block", [](const PropContext& c) { return BuildBlock(c, "Block", 0); });
  PropFactory::Register("trigger", BuildTrigger);
  PropFactory::Register("coin", BuildCoin);
  PropFactory::Register("spring", BuildSpring);
  PropFactory::Register("decor", BuildDecor);
}

}  // namespace race
