#include "race/LevelLoader.h"

#include "engine/render/MeshRenderer.h"
#include "race/Layers.h"
#include "race/Level.h"
#include "race/LevelParts.h"
#include "race/PathPoint.h"
#include "race/PropFactory.h"
#include "race/RouteHandler.h"
#include "race/hazards/ScaleTween.h"

namespace race {
namespace {

constexpr float kFull = 0.79f;  // the reveal's full piece scale
// Where a ladder's tower wall starts after its foot: far enough that a climber's look-ahead
// (0.6 from a body that may have drifted up to a third of a unit ahead of its root) never
// reaches the wall. The ladder itself stands just in front of the climber.
constexpr float kTowerAt = 1.7f;
constexpr float kLadderAt = 0.75f;
constexpr float kLadderOvershoot = 0.3f;  // how far above the wall the climb ends

struct Cursor {
  float z = 0;    // where the next piece may start
  float top = 0;  // height of the last platform top
  int tile = 0;   // alternates the path colours
};

struct Builder {
  const LevelData& data;
  eng::GameObject& root;
  eng::GameObject& route;
  RouteHandler& handler;
  Cursor cur;
  std::vector<eng::GameObject*> pieceAnchors;  // the path object props of piece i stand on

  glm::vec4 PathColor() {
    const auto& colors = data.theme.path;
    return ParseColor(colors.empty() ? "#ffd23f" : colors[cur.tile++ % colors.size()]);
  }

  // A path object at `pos` with its waypoint at `waypoint` (local) and an empty piece.
  eng::GameObject& PathObject(glm::vec3 pos, glm::vec3 waypoint, eng::GameObject*& piece) {
    const int index = handler.Count();
    eng::GameObject& po = eng::GameObject::Create("Path " + std::to_string(index), &route);
    po.transform().SetLocalPosition(pos);
    po.AddComponent<PathPoint>();
    eng::GameObject& wp = eng::GameObject::Create("Waypoint", &po);
    wp.transform().SetLocalPosition(waypoint);
    piece = &eng::GameObject::Create("Piece", &po);
    piece->transform().SetLocalScale(glm::vec3(kFull));
    handler.pathObjects.push_back(&po.transform());
    return po;
  }

  // A tile inside a piece: top at the piece origin height + `top`, from z0 to z1 (piece space
  // before its scale is applied, so the sizes are divided by it).
  void Tile(eng::GameObject& piece, float width, float z0, float z1, float top, float depth,
            glm::vec4 color, bool visible = true) {
    const glm::vec3 size = glm::vec3(width, depth, z1 - z0) / kFull;
    const glm::vec3 centre = glm::vec3(0, top - depth / 2, (z0 + z1) / 2) / kFull;
    eng::GameObject& tile =
        MakeBox(piece, "Tile", centre, size, visible ? color : glm::vec4(0), kStepLayer, true);
    if (visible && depth > 0.3f) {
      // a darker skirt below the bright top slab
      eng::GameObject& skirt =
          MakeBox(piece, "Skirt", centre - glm::vec3(0, 0.12f, 0) / kFull,
                  size * glm::vec3(0.98f, 1, 0.98f) - glm::vec3(0, 0.24f, 0) / kFull,
                  ParseColor(data.theme.side), 0, false);
      (void)skirt;
      tile.transform().SetLocalScale({size.x, 0.24f / kFull, size.z});
      tile.transform().SetLocalPosition(glm::vec3(0, top - 0.12f, (z0 + z1) / 2) / kFull);
      // Not "...Body": the ground probe ignores colliders so named (the runners' own bodies).
      auto& extra = MakeBox(piece, "TileMass", centre, size, glm::vec4(0), kStepLayer, true);
      (void)extra;
    }
  }

  void Platform(const RoutePiece& p) {
    const float z = cur.z + p.gap;
    cur.top += p.rise;
    eng::GameObject* piece = nullptr;
    const float wz = std::max(p.length - 0.2f, p.length * 0.5f);
    eng::GameObject& po = PathObject({0, cur.top, z}, {0, 0, wz}, piece);
    const glm::vec4 color = p.color.empty() ? PathColor() : ParseColor(p.color);
    if (p.pulseScale < 1) {
      PulsingTile(*piece, p, color);
    } else {
      Tile(*piece, p.width, 0, p.length, 0, p.thickness, color);
    }
    pieceAnchors.push_back(&po);
    cur.z = z + p.length;
  }

  // The tile under a holder at its top centre that the pulse scales, so it shrinks towards its
  // centre with its top level kept.
  void PulsingTile(eng::GameObject& piece, const RoutePiece& p, glm::vec4 color) {
    eng::GameObject& pulse = eng::GameObject::Create("Pulse", &piece);
    pulse.transform().SetLocalPosition(glm::vec3(0, 0, p.length / 2) / kFull);
    pulse.transform().SetLocalScale(glm::vec3(p.pulseStartsSmall ? p.pulseScale : 1.0f));
    Tile(pulse, p.width, -p.length / 2, p.length / 2, 0, p.thickness, color);
    // a pale glowing band just below the top edge, so the tile reads as floor (not as the lava
    // or water below) and its edge shows at every size
    eng::GameObject& rim = MakeDecor(pulse, "PulseRim", static_cast<int>(eng::PrimitiveType::Box),
                                     glm::vec3(0, -0.025f, 0) / kFull,
                                     glm::vec3(p.width + 0.12f, 0.04f, p.length + 0.12f) / kFull,
                                     ParseColor("#fff3b0"));
    if (auto* r = rim.GetComponent<eng::MeshRenderer>()) {
      r->material().emissive = true;
      r->material().castShadows = false;
    }
    auto& tween = pulse.AddComponent<ScaleTween>();
    tween.endScale = p.pulseStartsSmall ? 1.0f : p.pulseScale;
    tween.duration = p.pulseDuration;
  }

  void Ladder(const RoutePiece& p) {
    const float z = cur.z + p.gap;
    const float h = p.rise;
    const float base = cur.top;
    eng::GameObject* piece = nullptr;
    // the foot: a slab to stand on and the ladder leaning on the wall ahead
    PathObject({0, base, z}, {0, 0, 0.5f}, piece);
    Tile(*piece, p.width, 0, kTowerAt, 0, p.thickness, PathColor());
    eng::GameObject& ladder = eng::GameObject::Create("Ladder", piece);
    const glm::vec4 wood = ParseColor("#8d5524");
    for (float x : {-0.45f, 0.45f}) {
      MakeDecor(ladder, "Rail", static_cast<int>(eng::PrimitiveType::Box),
                glm::vec3(x, h / 2, kLadderAt) / kFull, glm::vec3(0.08f, h + 0.4f, 0.08f) / kFull,
                wood);
    }
    for (float y = 0.3f; y < h; y += 0.35f) {
      MakeDecor(ladder, "Rung", static_cast<int>(eng::PrimitiveType::Box),
                glm::vec3(0, y, kLadderAt) / kFull, glm::vec3(0.9f, 0.06f, 0.06f) / kFull, wood);
    }
    MakeTrigger(*piece, "ladderTrigger", glm::vec3(0, 0.6f, 0.3f) / kFull,
                glm::vec3(p.width, 1.2f, 0.3f) / kFull);
    // the top: the runner rises straight up to it, then steps over a plank onto the wall
    // (a little above the wall: the climber turns to the wall as soon as it is within reach of
    // this point, and its look-ahead must already clear the wall's top edge then)
    PathObject({0, base + h + kLadderOvershoot, z + 0.5f}, {0, 0, 0}, piece);
    Tile(*piece, 1.2f, -0.2f, kTowerAt - 0.5f, -kLadderOvershoot, 0.15f, ParseColor("#8d5524"));
    // Stood on, never in the way: a climber's look-ahead sweeps through the plank's height and
    // would stop the climb for good.
    piece->children().back()->SetLayer(0);
    // the tower
    const float tz = z + kTowerAt;
    cur.top = base + h;
    PathObject({0, cur.top, tz}, {0, 0, std::max(p.length - 0.2f, 0.5f)}, piece);
    eng::GameObject& tower = *handler.pathObjects.back()->gameObject().parent();
    (void)tower;
    Tile(*piece, p.width, 0, p.length, 0, h + p.thickness, PathColor());
    MakeTrigger(*piece, "ladderTriggerExit", glm::vec3(0, 0.6f, 0.4f) / kFull,
                glm::vec3(p.width, 1.2f, 0.3f) / kFull);
    MakeTrigger(*piece, "ladderTriggerExit2",
                glm::vec3(0, 0.6f, std::min(1.6f, p.length - 0.3f)) / kFull,
                glm::vec3(p.width, 1.2f, 0.3f) / kFull);
    pieceAnchors.push_back(&handler.pathObjects.back()->gameObject());
    cur.z = tz + p.length;
  }

  void Rope(const RoutePiece& p) {
    const float z = cur.z + p.gap;
    eng::GameObject* piece = nullptr;
    eng::GameObject& po = PathObject({0, cur.top, z}, {0, 0, p.length - 0.2f}, piece);
    // an unseen rail carries the runner; the rope above is what the player sees
    Tile(*piece, 0.8f, 0, p.length, 0, 0.1f, glm::vec4(0), false);
    const glm::vec4 rope = ParseColor("#f1e3c8");
    eng::GameObject& line =
        MakeDecor(*piece, "Rope", static_cast<int>(eng::PrimitiveType::Cylinder),
                  glm::vec3(0, 1.5f, p.length / 2) / kFull,
                  glm::vec3(0.07f, p.length / 2 + 0.3f, 0.07f) / kFull, rope);
    line.transform().SetLocalEulerAngles({90, 0, 0});
    for (float pz : {-0.3f, p.length + 0.3f}) {
      MakeDecor(*piece, "RopePost", static_cast<int>(eng::PrimitiveType::Cylinder),
                glm::vec3(0, 0.8f, pz) / kFull, glm::vec3(0.14f, 0.85f, 0.14f) / kFull,
                ParseColor("#6c4f3d"));
    }
    MakeTrigger(*piece, "ropeTrigger", glm::vec3(0, 0.6f, 0.2f) / kFull,
                glm::vec3(1.2f, 1.2f, 0.3f) / kFull);
    MakeTrigger(*piece, "ropeTriggerExit", glm::vec3(0, 0.6f, p.length - 0.1f) / kFull,
                glm::vec3(1.2f, 1.2f, 0.3f) / kFull);
    pieceAnchors.push_back(&po);
    cur.z = z + p.length;
  }
};

void BuildPodiums(const LevelData& data, eng::GameObject& root, Level& level, glm::vec3 end) {
  eng::GameObject& area = eng::GameObject::Create("Podiums", &root);
  area.transform().SetLocalPosition(end + glm::vec3(0, 0, 1.6f));
  MakeBox(area, "PodiumBase", {0, -0.25f, 0}, {4.6f, 0.5f, 2.6f}, ParseColor(data.theme.side),
          kStepLayer, true);
  struct Spec {
    const char* name;
    float x, h;
    const char* color;
  };
  const Spec specs[] = {{"Podium 1", 0, 0.9f, "#ffd166"},
                        {"Podium 2", -1.3f, 0.6f, "#ced4da"},
                        {"Podium 3", 1.3f, 0.35f, "#e09f3e"}};
  for (const Spec& s : specs) {
    eng::GameObject& podium = eng::GameObject::Create(s.name, &area);
    podium.transform().SetLocalPosition({s.x, 0, 0});
    eng::GameObject& spot = eng::GameObject::Create("Spot", &podium);
    spot.transform().SetLocalPosition({0, s.h, 0});
    MakeBox(podium, "Block", {0, s.h / 2, 0}, {1.2f, s.h, 1.2f}, ParseColor(s.color), 0, true);
    level.endPodiums.push_back(&podium);
  }
  eng::GameObject& cam = eng::GameObject::Create("EndCamPos", &root);
  cam.transform().SetLocalPosition(end + glm::vec3(0.4f, 3.0f, 8.4f));
  level.endCamPos = &cam.transform();
}

}  // namespace

std::string LayoutName(const LevelData& data) {
  return data.level > 0 ? "Level " + std::to_string(data.level) : "Bonus Level";
}

eng::GameObject& BuildLevelLayout(const LevelData& data, eng::GameObject* parent) {
  eng::GameObject& root = eng::GameObject::Create(LayoutName(data), parent);
  BuildLevelLayoutInto(data, root);
  return root;
}

void BuildLevelLayoutInto(const LevelData& data, eng::GameObject& root) {
  Level& level = root.AddComponent<Level>();
  level.pathAnimationType = data.pathAnimationType;
  level.isBonusLevel = data.isBonusLevel;
  level.bonusSeconds = data.bonusSeconds;
  level.music = data.theme.music;
  level.aiCount = data.aiCount;
  level.failTriggerDepth = data.failTriggerDepth;
  level.aiSpeeds = data.aiSpeeds;
  level.playerSpeed = data.playerSpeed;
  eng::GameObject& route = eng::GameObject::Create("Route", &root);
  RouteHandler& handler = route.AddComponent<RouteHandler>();
  handler.pathType = data.pathType;
  handler.orgScale = data.orgScale;
  handler.speed = data.revealSpeed;
  level._route = &handler;

  Builder b{data, root, route, handler, {}, {}};
  for (const RoutePiece& p : data.route) {
    switch (p.kind) {
      case PieceKind::Ladder:
        b.Ladder(p);
        break;
      case PieceKind::Rope:
        b.Rope(p);
        break;
      case PieceKind::Platform:
        b.Platform(p);
        break;
    }
  }
  for (const PropEntry& e : data.props) {
    eng::GameObject* anchor = b.pieceAnchors[e.at];
    eng::GameObject* under = anchor;
    if (e.json.contains("parent")) {
      const std::string group = e.json["parent"].get<std::string>();
      under = root.FindChild(group);
      if (!under) under = &eng::GameObject::Create(group, &root);
    }
    glm::vec3 local = e.offset;
    if (under != anchor) local += anchor->transform().localPosition();
    PropFactory::Build(PropContext{*under, local, e, data});
  }
  BuildPodiums(data, root, level, {0, b.cur.top, b.cur.z});
}

glm::vec3 RouteEnd(const LevelData& data) {
  float z = 0, top = 0;
  for (const RoutePiece& p : data.route) {
    z += p.gap;
    if (p.kind == PieceKind::Ladder) z += kTowerAt;
    top += p.rise;
    z += p.length;
  }
  return {0, top, z};
}

}  // namespace race
