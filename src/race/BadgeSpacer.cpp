#include "race/BadgeSpacer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "race/GameManager.h"
#include "race/Player.h"

namespace race {
namespace {

// Half the badge sprite's world size; badges closer than this share of their sizes overlap.
constexpr float kBadgeRadius = 0.23f;
constexpr float kTouching = 0.9f;
constexpr float kLiftStep = 0.5f;  // a badge's height and a sliver of sky

eng::Transform* BadgeOf(const Player& runner) {
  return runner.rankTxt ? runner.rankTxt->transform().parent() : nullptr;
}

void ShowFace(eng::Transform& badge, bool show) {
  for (const auto& child : badge.gameObject().children())
    if (child->activeSelf() != show) child->SetActive(show);
}

}  // namespace

glm::vec3 BadgeSpacer::RestOf(eng::Transform& badge) {
  for (const Rest& r : rests_)
    if (r.badge.Get() == &badge) return r.local;
  rests_.push_back({&badge, badge.localPosition()});
  return rests_.back().local;
}

bool BadgeSpacer::Covers(const Disc& d) const {
  return std::any_of(placed_.begin(), placed_.end(), [&](const Disc& p) {
    return glm::distance(p.centre, d.centre) < (p.radius + d.radius) * kTouching;
  });
}

void BadgeSpacer::Place(Player& runner, bool mustShow) {
  eng::Transform* badge = BadgeOf(runner);
  eng::Transform* body = badge ? badge->parent() : nullptr;
  eng::Camera* cam = eng::Camera::main();
  if (!badge || !body || !cam || !badge->gameObject().activeInHierarchy()) return;
  const glm::vec3 rest = body->TransformPoint(RestOf(*badge));
  const glm::vec3 up = cam->transform().up();
  const glm::vec3 side = cam->transform().right() * kBadgeRadius;
  for (int lift = 0; lift <= kMaxLift; ++lift) {
    const glm::vec3 at = rest + up * (kLiftStep * static_cast<float>(lift));
    const glm::vec3 centre = cam->WorldToScreenPoint(at);
    if (centre.z <= 0) break;  // behind the camera: nothing to cover
    const glm::vec3 edge = cam->WorldToScreenPoint(at + side);
    const Disc disc{{centre.x, centre.y}, glm::distance(glm::vec2(centre), glm::vec2(edge))};
    if (Covers(disc) && !(mustShow && lift == kMaxLift)) continue;
    badge->SetPosition(at);
    placed_.push_back(disc);
    ShowFace(*badge, true);
    return;
  }
  badge->SetPosition(rest);
  ShowFace(*badge, mustShow);
}

void BadgeSpacer::OnLateUpdate() {
  // Badges are only a picture: where nothing is drawn (a headless race) they stay as built.
  if (!eng::Engine::Current().rendering()) return;
  BaseGame::GameManager* gm = BaseGame::GameManager::Instance.Get();
  if (!gm) return;
  order_.clear();
  for (const auto& ref : gm->allPlayers)
    if (ref) order_.push_back(ref.Get());
  const Player* user = gm->_player.Get();
  // The user's badge first (it never moves), then by place: the leader is the next to read.
  std::stable_sort(order_.begin(), order_.end(), [user](const Player* a, const Player* b) {
    if ((a == user) != (b == user)) return a == user;
    return a->rank < b->rank;
  });
  placed_.clear();
  // The user's own place and the leader's always show; the rest only where there is room.
  for (Player* runner : order_) Place(*runner, runner == user || runner->rank == 0);
}

}  // namespace race
