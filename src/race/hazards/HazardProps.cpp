/*
 * Turns level-file entries into hazard objects. RegisterHazardProps ties each type name to a
 * builder, which reads its fields from the entry's JSON with a default for each, makes a root
 * through PropRoot, hangs looks and colliders on it and hands it to ApplyPropMotions. What should
 * hurt sits on kDangerLayer, sometimes the root itself and sometimes only a child, so that posts
 * and frames stay harmless. Motions come last because they look for renderers and colliders that
 * must already be there.
 */
#include "race/hazards/HazardProps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "race/Layers.h"
#include "race/LevelParts.h"
#include "race/PropFactory.h"
#include "race/hazards/AutoDestroy.h"
#include "race/hazards/BallGenerator.h"
#include "race/hazards/PingPongMove.h"
#include "race/hazards/Rotator.h"
#include "race/hazards/ScaleTween.h"
#include "race/hazards/SpikeBall.h"
#include "race/hazards/TileOffsetMove.h"

namespace race {
namespace {

using eng::PrimitiveType;
using nlohmann::json;

// Falls back to the whole default unless the field is an array of exactly three, so [1, 2] gives
// `def` and not a half-filled vector. The contains test has to come first, because indexing a
// const json with a missing key is undefined. Three entries that are not numbers still make get
// throw.
glm::vec3 Vec3Of(const json& j, const char* key, glm::vec3 def) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3) return def;
  return {j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>()};
}

// The fallback covers only a missing "color"; a value of another JSON type makes value() throw.
glm::vec4 ColorOf(const PropContext& ctx, const std::string& fallback) {
  return ParseColor(ctx.entry.json.value("color", fallback));
}

eng::GameObject& Decor(eng::GameObject& parent, const char* name, PrimitiveType type, glm::vec3 pos,
                       glm::vec3 scale, glm::vec4 color) {
  return MakeDecor(parent, name, static_cast<int>(type), pos, scale, color);
}

// Does nothing when the object has no mesh renderer.
void Glow(eng::GameObject& obj) {
  if (auto* r = obj.GetComponent<eng::MeshRenderer>()) {
    r->material().emissive = true;
    r->material().castShadows = false;
  }
}

// Soft diagonal stripes, tinted by the material colour; scrolled by TileOffsetMove.
std::shared_ptr<const eng::Image> StripeImage() {
  // A function-local static, so the pixels are computed on the first call and every striped
  // material then shares the one image.
  static const std::shared_ptr<const eng::Image> image = [] {
    auto img = std::make_shared<eng::Image>();
    img->width = img->height = 32;
    img->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // The wave repeats every 16 texels of x + y, and 32 is a multiple of that, so the image
        // tiles without a seam. Brightness runs from 170 to 255: x + y = 4 gives s = 1 and 255, x
        // + y = 12 gives s = 0 and 170.
        const float s = 0.5f + 0.5f * std::sin((x + y) * 3.14159265f / 8.0f);
        const auto v = static_cast<std::uint8_t>(170 + 85 * s);
        std::uint8_t* px = &img->rgba[(y * 32 + x) * 4];
        px[0] = px[1] = px[2] = v;
        px[3] = 255;
      }
    }
    return img;
  }();
  return image;
}

// A striped, scrolling surface renderer on `obj`.
void Scrolling(eng::GameObject& obj, glm::vec4 color, float speed, glm::vec2 tiling, bool glow) {
  auto mat = eng::Material::Colored(color);
  mat->mainTexture = StripeImage();
  mat->mainTextureScale = tiling;
  mat->emissive = glow;
  mat->castShadows = false;
  obj.AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh(PrimitiveType::Box), mat);
  auto& scroll = obj.AddComponent<TileOffsetMove>();
  // The mover and the renderer hold the same material, so each offset the mover writes shows on
  // this surface.
  scroll.thisMat = mat;
  scroll.speed = speed;
}

// The object a builder returns: named, on `layer`, at the prop's position, turned by "yaw".
eng::GameObject& PropRoot(const PropContext& ctx, const std::string& defName, int layer) {
  eng::GameObject& root = eng::GameObject::Create(ctx.NameOr(defName), &ctx.parent);
  // Builders whose pivot is not at ground level set the position again after this call.
  root.transform().SetLocalPosition(ctx.localPosition);
  root.transform().SetLocalEulerAngles({0, ctx.entry.json.value("yaw", 0.0f), 0});
  root.SetLayer(layer);
  return root;
}

// Call this once the prop is complete: "scroll" searches it for a mesh renderer, and the kinematic
// body is added only if a collider is found.
eng::GameObject* Finish(const PropContext& ctx, eng::GameObject& root) {
  ApplyPropMotions(ctx.entry.json, root);
  return &root;
}

// The pivot is at the foot of the barrel, hence the h / 2 lift of collider and body. The collider
// is a box as wide as the barrel, so its corners reach beyond the round body.
eng::GameObject* BuildBarrel(const PropContext& ctx) {
  const float r = ctx.entry.json.value("radius", 0.36f);
  const float h = ctx.entry.json.value("height", 0.9f);
  eng::GameObject& barrel = PropRoot(ctx, "Barrel", kDangerLayer);
  auto& box = barrel.AddComponent<eng::BoxCollider>();
  box.SetSize({2 * r, h, 2 * r});
  box.SetCenter({0, h / 2, 0});
  const glm::vec4 wood = ColorOf(ctx, "#e63946");
  // The cylinder's y scale is half the wanted height, as the primitive is two units tall: 0.9 high
  // needs 0.45.
  Decor(barrel, "BarrelBody", PrimitiveType::Cylinder, {0, h / 2, 0}, {2 * r, h / 2, 2 * r}, wood);
  // With the default height the hoops sit at 0.162 and 0.738. They are 0.04 wider than the body,
  // so they stand 0.02 proud of it all round.
  for (float y : {0.18f * h, 0.82f * h}) {
    Decor(barrel, "Hoop", PrimitiveType::Cylinder, {0, y, 0},
          {2 * r + 0.04f, 0.025f, 2 * r + 0.04f}, ParseColor("#343a40"));
  }
  // Half of its 0.01 thickness is added to r, so the back of the mark just touches the barrel's
  // front; the turn by 45 degrees makes the square a diamond.
  auto& mark = Decor(barrel, "Mark", PrimitiveType::Box, {0, h / 2, r + 0.005f},
                     {0.28f, 0.28f, 0.01f}, ParseColor("#ffd60a"));
  mark.transform().SetLocalEulerAngles({0, 0, 45});
  return Finish(ctx, barrel);
}

eng::GameObject* BuildSpikes(const PropContext& ctx) {
  const glm::vec3 size = Vec3Of(ctx.entry.json, "size", {2.8f, 0.5f, 0.5f});
  eng::GameObject& spikes = PropRoot(ctx, "Spikes", kDangerLayer);
  auto& box = spikes.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetCenter({0, size.y / 2, 0});
  Decor(spikes, "SpikePlate", PrimitiveType::Box, {0, 0.04f, 0}, {size.x, 0.08f, size.z},
        ParseColor("#495057"));
  // One spike for each full 0.34 units: the default 2.8 by 0.5 strip gets 8 across and 1 row. The
  // minimum of 1 keeps a strip narrower than that from dividing by zero below.
  const int across = std::max(1, static_cast<int>(size.x / 0.34f));
  const int rows = std::max(1, static_cast<int>(size.z / 0.34f));
  const glm::vec4 steel = ColorOf(ctx, "#dee2e6");
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < across; ++i) {
      // Centres each spike in its own equal cell. For 8 across 2.8 the cells are 0.35 wide, so x
      // runs from -1.225 to 1.225, symmetric about the pivot.
      const float x = (i + 0.5f) * size.x / across - size.x / 2;
      const float z = (row + 0.5f) * size.z / rows - size.z / 2;
      // The cone stands on the plate's top at 0.08 and its tip reaches size.y, the top of the
      // collider: for 0.5 it is 0.42 high and centred at 0.29.
      auto& cone = Decor(spikes, "Spike", PrimitiveType::Cone, {x, 0.08f + (size.y - 0.08f) / 2, z},
                         {0.26f, size.y - 0.08f, 0.26f}, steel);
      cone.GetComponent<eng::MeshRenderer>()->material().specular = 0.8f;
    }
  }
  return Finish(ctx, spikes);
}

// A spike ball's whole look and body under `ball` (its root, which carries the collider).
void MakeSpikeBall(eng::GameObject& ball, float r, glm::vec4 color) {
  ball.SetLayer(kDangerLayer);
  ball.AddComponent<eng::SphereCollider>().SetRadius(r);
  auto& body = ball.AddComponent<eng::Rigidbody>();
  body.SetMass(2);
  body.SetAngularDrag(0.2f);
  // SpikeBall pushes this body off in its OnStart and does nothing if the reference is empty.
  ball.AddComponent<SpikeBall>()._body = &body;
  Decor(ball, "Core", PrimitiveType::Sphere, {0, 0, 0}, glm::vec3(2 * r), color);
  // six spikes, each cone turned from pointing up to point along its axis
  struct Spike {
    glm::vec3 dir, euler;
  };
  // For example, -90 degrees about z tips a cone that points up over to +x.
  const Spike spikes[] = {{{1, 0, 0}, {0, 0, -90}}, {{-1, 0, 0}, {0, 0, 90}},
                          {{0, 1, 0}, {0, 0, 0}},   {{0, -1, 0}, {180, 0, 0}},
                          {{0, 0, 1}, {90, 0, 0}},  {{0, 0, -1}, {-90, 0, 0}}};
  for (const Spike& s : spikes) {
    // Spike size scales with the radius, 0.4 being the size they were drawn for. There the centre
    // lies at 0.5 and the cone covers 0.35 to 0.65, so its base is sunk in the core while its tip
    // reaches past the sphere collider, which stays at r.
    auto& spike = Decor(ball, "Spike", PrimitiveType::Cone, s.dir * (r + 0.1f),
                        glm::vec3(0.22f, 0.3f, 0.22f) * (r / 0.4f), ParseColor("#f8f9fa"));
    spike.transform().SetLocalEulerAngles(s.euler);
  }
}

eng::GameObject* BuildSpikeBall(const PropContext& ctx) {
  const float r = ctx.entry.json.value("radius", 0.4f);
  eng::GameObject& ball = PropRoot(ctx, "spike ball", kDangerLayer);
  // Lifted by its radius so that the ball rests on the prop's position instead of being centred in
  // the ground. The "yaw" set by PropRoot stays and decides which way the ball is launched.
  ball.transform().SetLocalPosition(ctx.localPosition + glm::vec3(0, r, 0));
  MakeSpikeBall(ball, r, ColorOf(ctx, "#6a040f"));
  return Finish(ctx, ball);
}

eng::GameObject* BuildBallGenerator(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  const float r = j.value("radius", 0.4f);
  const float drop = j.value("dropHeight", 1.8f);
  eng::GameObject& gen = PropRoot(ctx, "BallGenerator", 0);
  // The root itself is raised, because balls appear at the generator's own position; the entry's
  // position stays the ground point below.
  gen.transform().SetLocalPosition(ctx.localPosition + glm::vec3(0, drop, 0));
  // Undoes the yaw from PropRoot. Here "yaw" turns only the template, so it steers the balls while
  // the arch stays square.
  gen.transform().SetLocalEulerAngles({0, 0, 0});
  // the hopper over the path, held by an arch
  const glm::vec4 frame = ParseColor("#5c677d");
  auto& hopper = Decor(gen, "Hopper", PrimitiveType::Cone, {0, 0.45f, 0}, {1.1f, 0.6f, 1.1f},
                       ColorOf(ctx, "#9d0208"));
  // Turned upside down so that the cone's point faces down like a funnel.
  hopper.transform().SetLocalEulerAngles({180, 0, 0});
  const float span = j.value("span", 1.9f);
  for (float x : {-span, span}) {
    Decor(gen, "ArchPost", PrimitiveType::Box, {x, 0.55f - (drop + 0.55f) / 2, 0},
          {0.18f, drop + 1.1f, 0.18f}, frame);
  }
  Decor(gen, "ArchBeam", PrimitiveType::Box, {0, 1.05f, 0}, {2 * span + 0.18f, 0.16f, 0.3f}, frame);

  eng::GameObject& tmpl = eng::GameObject::Create("spike ball", &gen);
  // Switched off before it gets its body and SpikeBall, since it is only the source that Spawn
  // copies and must not roll away itself.
  tmpl.SetActive(false);
  tmpl.transform().SetLocalEulerAngles({0, j.value("yaw", 180.0f), 0});
  MakeSpikeBall(tmpl, r, ParseColor(j.value("ballColor", std::string("#6a040f"))));
  // Set on the template so that the copies carry it too; without it balls would pile up for as
  // long as the generator runs.
  tmpl.AddComponent<AutoDestroy>().duration = j.value("life", 9.0f);

  auto& g = gen.AddComponent<BallGenerator>();
  g.ballRef = &tmpl;
  g.interval = j.value("interval", 5);
  g.timeSpent = j.value("timeSpent", 0.0f);
  return Finish(ctx, gen);
}

// The gate's root is on layer 0 and only the beam child is on the danger layer, so touching a post
// is harmless. A name given in the entry goes to both the gate and the beam.
eng::GameObject* BuildLaser(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  const float w = j.value("width", 2.8f);
  const float h = j.value("height", 0.45f);
  eng::GameObject& gate = PropRoot(ctx, "LaserGate", 0);
  const glm::vec4 red = ColorOf(ctx, "#ff0054");
  // The posts stand just outside the beam: for a width of 2.8 they are centred at -1.52 and 1.52,
  // with their inner faces 0.04 beyond the beam's ends.
  for (float x : {-w / 2 - 0.12f, w / 2 + 0.12f}) {
    Decor(gate, "LaserPost", PrimitiveType::Box, {x, (h + 0.25f) / 2, 0}, {0.16f, h + 0.25f, 0.16f},
          ParseColor("#343a40"));
    Glow(Decor(gate, "LaserEmitter", PrimitiveType::Sphere, {x, h, 0}, glm::vec3(0.17f), red));
  }
  eng::GameObject& beam = eng::GameObject::Create(ctx.NameOr("Laser"), &gate);
  beam.transform().SetLocalPosition({0, h, 0});
  beam.SetLayer(kDangerLayer);
  auto& volume = beam.AddComponent<eng::BoxCollider>();
  volume.SetSize({w, 0.22f, 0.22f});
  // A trigger reports the contact without stopping whoever runs through. The volume is 0.22 thick,
  // about three times the visible ray.
  volume.SetIsTrigger(true);
  auto& ray = Decor(beam, "Beam", PrimitiveType::Cylinder, {0, 0, 0}, {0.07f, w / 2, 0.07f}, red);
  // The cylinder stands upright by default, so it is laid along x; its y scale of w / 2 then gives
  // the full width.
  ray.transform().SetLocalEulerAngles({0, 0, 90});
  Glow(ray);
  return Finish(ctx, gate);
}

eng::GameObject* BuildDangerZone(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  const glm::vec3 size = Vec3Of(j, "size", {2.8f, 0.4f, 1.2f});
  eng::GameObject& zone = PropRoot(ctx, "DangerZone", kDangerLayer);
  auto& volume = zone.AddComponent<eng::BoxCollider>();
  volume.SetSize(size);
  // The volume starts at the ground and reaches size.y up, so a jump higher than that clears the
  // zone.
  volume.SetCenter({0, size.y / 2, 0});
  volume.SetIsTrigger(true);
  // The look is a child of its own because it is sized by scale; scaling the zone would stretch
  // the collider as well.
  eng::GameObject& surface = eng::GameObject::Create("Surface", &zone);
  surface.transform().SetLocalPosition({0, 0.03f, 0});
  surface.transform().SetLocalScale({size.x, 0.06f, size.z});
  // One stripe repeat for every 1.5 units keeps the pattern's density the same whatever the zone's
  // size.
  Scrolling(surface, ColorOf(ctx, "#ff7b00"), j.value("scrollSpeed", 0.6f),
            {size.x / 1.5f, size.z / 1.5f}, true);
  return Finish(ctx, zone);
}

eng::GameObject* BuildSweeper(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  const float len = j.value("length", 3.2f);
  const float h = j.value("height", 0.45f);
  eng::GameObject& sweeper = PropRoot(ctx, "Sweeper", 0);
  Decor(sweeper, "Post", PrimitiveType::Cylinder, {0, (h + 0.2f) / 2, 0},
        {0.3f, (h + 0.2f) / 2, 0.3f}, ParseColor("#343a40"));
  // The arm is the turning pivot and carries the bar; post and cap hang on the root and stand
  // still.
  eng::GameObject& arm = eng::GameObject::Create("Arm", &sweeper);
  arm.transform().SetLocalPosition({0, h, 0});
  auto& spin = arm.AddComponent<Rotator>();
  spin.Axis = {0, 1, 0};
  // Rotator multiplies by 50 degrees per second, so the default 2 gives 100 degrees per second, or
  // one turn in 3.6 seconds.
  spin.rotationSpeed = j.value("speed", 2.0f);
  spin.beginDelay = j.value("beginDelay", 0.0f);
  spin.gameDepended = j.value("gameDepended", false);
  // The bar's collider moves with this body. It has to be here, as ApplyPropMotions looks for a
  // body only on the object it is given.
  arm.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  eng::GameObject& bar = eng::GameObject::Create(ctx.NameOr("Sweeper Bar"), &arm);
  bar.SetLayer(kDangerLayer);
  // Shifted by half its length so that one end sits on the pivot and the bar sweeps a circle of
  // radius len.
  bar.transform().SetLocalPosition({len / 2, 0, 0});
  auto& box = bar.AddComponent<eng::BoxCollider>();
  box.SetSize({len, 0.22f, 0.22f});
  Decor(bar, "BarLook", PrimitiveType::Box, {0, 0, 0}, {len, 0.2f, 0.2f}, ColorOf(ctx, "#f77f00"));
  // The default length of 3.2 gives five stripes, at -1.3, -0.7, -0.1, 0.5 and 1.1. They are 0.01
  // thicker than the bar so that their faces do not coincide with its own.
  for (float x = -len / 2 + 0.3f; x < len / 2; x += 0.6f) {
    Decor(bar, "Stripe", PrimitiveType::Box, {x, 0, 0}, {0.2f, 0.21f, 0.21f},
          ParseColor("#212529"));
  }
  Decor(sweeper, "Cap", PrimitiveType::Sphere, {0, h + 0.12f, 0}, glm::vec3(0.34f),
        ParseColor("#ffd60a"));
  ApplyPropMotions(j, sweeper);
  return &sweeper;
}

eng::GameObject* BuildScroller(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  const glm::vec3 size = Vec3Of(j, "size", {3.0f, 0.1f, 4.0f});
  eng::GameObject& strip = PropRoot(ctx, "Scroller", j.value("layer", 0));
  // Lowered by half its thickness so that the top face lies level with the prop's position.
  strip.transform().SetLocalPosition(ctx.localPosition + glm::vec3(0, -size.y / 2, 0));
  strip.transform().SetLocalScale(size);
  // Read through Vec3Of, so "tiling" needs three numbers, of which the third is dropped; a pair
  // falls back to the default of one repeat per two units, {2, 1.5} for a 3 by 4 strip.
  const glm::vec2 tiling = Vec3Of(j, "tiling", {size.z / 2, size.x / 2, 0});
  Scrolling(strip, ColorOf(ctx, ctx.level.theme.water), j.value("speed", 0.3f), tiling,
            j.value("glow", false));
  // The collider keeps its default size and takes its extent from the strip's scale. Without
  // "solid" the strip is only a look.
  if (j.value("solid", false)) strip.AddComponent<eng::BoxCollider>();
  return Finish(ctx, strip);
}

// The tutorial's air block: a pane on the path layer that stops the runner in mid-jump.
eng::GameObject* BuildHelpBarrier(const PropContext& ctx) {
  const glm::vec3 size = Vec3Of(ctx.entry.json, "size", {2.8f, 1.4f, 0.2f});
  eng::GameObject& pane = PropRoot(ctx, "Help2Obj", kStepLayer);
  // Raised by half its height so that the pane stands on the prop's position; the default one is
  // centred at 0.7.
  pane.transform().SetLocalPosition(ctx.localPosition + glm::vec3(0, size.y / 2, 0));
  pane.transform().SetLocalScale(size);
  pane.AddComponent<eng::BoxCollider>();
  auto mat = eng::Material::Colored(ColorOf(ctx, "#8ecae6aa"));
  mat->transparent = true;
  mat->emissive = true;
  mat->castShadows = false;
  pane.AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh(PrimitiveType::Box), mat);
  return Finish(ctx, pane);
}

// Any other prop type, built inside a holder that carries the motions.
eng::GameObject* BuildMoving(const PropContext& ctx) {
  const json& j = ctx.entry.json;
  eng::GameObject& holder = PropRoot(ctx, "Moving", 0);
  // Without a "prop" object the holder is still made, but stays empty.
  if (j.contains("prop") && j["prop"].is_object()) {
    PropEntry inner;
    inner.json = j["prop"];
    inner.type = inner.json.value("type", std::string());
    inner.name = inner.json.value("name", std::string());
    // The inner prop takes over the outer entry's `at`, while its own x, y and z become an offset
    // from the holder, so a rotating holder carries it round in a circle.
    inner.at = ctx.entry.at;
    inner.offset = glm::vec3(inner.json.value("x", 0.0f), inner.json.value("y", 0.0f),
                             inner.json.value("z", 0.0f));
    // Goes back through the factory by type name, so the inner prop may itself be a "moving" one.
    PropFactory::Build(PropContext{holder, inner.offset, inner, ctx.level});
  }
  return Finish(ctx, holder);
}

bool HasColliders(const eng::GameObject& obj) {
  return !obj.GetComponentsInChildren<eng::Collider>(true).empty();
}

}  // namespace

void ApplyPropMotions(const json& j, eng::GameObject& obj) {
  // Only these two change where colliders are, so "pulse", "scroll" and "life" alone bring no
  // body. A prop that already has one, such as a spike ball, keeps it.
  const bool moves = j.contains("pingPong") || j.contains("rotate");
  if (j.contains("pingPong")) {
    const json& m = j["pingPong"];
    auto& move = obj.AddComponent<PingPongMove>();
    // A missing "dir" means side, but a name that is not recognised becomes forward.
    move._dir = DirectionFromName(m.value("dir", std::string("side")));
    move.endPosVal = m.value("distance", 2.0f);
    move.duration = m.value("duration", 1.5f);
    move._delay = m.value("delay", 0.0f);
  }
  if (j.contains("rotate")) {
    const json& m = j["rotate"];
    auto& spin = obj.AddComponent<Rotator>();
    spin.Axis = Vec3Of(m, "axis", {0, 1, 0});
    // A speed of 1 is 50 degrees per second, a full turn in 7.2 seconds.
    spin.rotationSpeed = m.value("speed", 1.0f);
    spin.beginDelay = m.value("beginDelay", 0.0f);
    spin.gameDepended = m.value("gameDepended", false);
  }
  if (j.contains("pulse")) {
    const json& m = j["pulse"];
    auto& pulse = obj.AddComponent<ScaleTween>();
    pulse.endScale = m.value("scale", 1.2f);
    pulse.duration = m.value("duration", 1.0f);
  }
  if (j.contains("scroll")) {
    // Only the first renderer found scrolls; with none the request is dropped.
    if (auto* r = obj.GetComponentInChildren<eng::MeshRenderer>(true)) {
      eng::Material& own = r->material();
      if (!own.mainTexture) own.mainTexture = StripeImage();
      auto& scroll = obj.AddComponent<TileOffsetMove>();
      // The renderer hands out its material as const, while the mover has to write the texture
      // offset, hence the cast.
      scroll.thisMat = std::const_pointer_cast<eng::Material>(r->sharedMaterial());
      scroll.speed = j["scroll"].value("speed", 0.3f);
    }
  }
  // "life" is a plain number, not an object like the others; anything else makes get throw.
  if (j.contains("life")) obj.AddComponent<AutoDestroy>().duration = j["life"].get<float>();
  // Moving colliders ride on a kinematic body, so they push runners and balls they meet.
  if (moves && !obj.GetComponent<eng::Rigidbody>() && HasColliders(obj)) {
    obj.AddComponent<eng::Rigidbody>().SetIsKinematic(true);
  }
}

// The strings must match the "type" values used in level files.
void RegisterHazardProps() {
  PropFactory::Register("barrel", BuildBarrel);
  PropFactory::Register("spikes", BuildSpikes);
  PropFactory::Register("spikeBall", BuildSpikeBall);
  PropFactory::Register("ballGenerator", BuildBallGenerator);
  PropFactory::Register("laser", BuildLaser);
  PropFactory::Register("dangerZone", BuildDangerZone);
  PropFactory::Register("sweeper", BuildSweeper);
  PropFactory::Register("scroller", BuildScroller);
  PropFactory::Register("helpBarrier", BuildHelpBarrier);
  PropFactory::Register("moving", BuildMoving);
}

}  // namespace race
