/*
 * Predicts whether a runner's path meets a danger by replaying each danger's last observed motion.
 * Observe stores, for each nearby collider, the matrix that carried it from its previous pose to
 * the present one; FirstHit applies that matrix repeatedly along the path and asks Touches at the
 * points. A danger must be seen in two consecutive calls before it counts as moving.
 */
#include "race/DangerForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "race/Layers.h"

namespace race {
namespace {

// The runner's capsule as the dangers meet it: radius, and the heights above the feet checked.
constexpr float kBodyRadius = 0.25f;
constexpr float kBodyHeights[] = {0.25f, 0.45f, 0.65f};
// A near miss counts as a hit: a player keeps a little room.
constexpr float kMargin = 0.04f;

// The tolerance keeps rounding noise from marking a resting danger as moving.
bool SameMotion(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
  return true;
}

}  // namespace

void DangerForecast::Observe(const eng::GameObject* layout, const glm::vec3& centre, float radius,
                             float dt) {
  if (layout != layout_) {
    // a layout's dangers are there from its start; only the balls that generators drop come later
    layout_ = layout;
    layoutDangers_.clear();
    if (layout) {
      for (eng::Collider* c : layout->GetComponentsInChildren<eng::Collider>(true))
        if (c->gameObject().layer() == kDangerLayer) layoutDangers_.push_back(c);
    }
    // Without old tracks, nothing counts as moving until the second call on the new layout.
    tracks_.clear();
  }
  std::vector<const eng::Collider*> near;
  const auto consider = [&](const eng::Collider* c) {
    if (!c || !c->gameObject().activeInHierarchy()) return;
    if (glm::length(c->transform().position() - centre) < radius) near.push_back(c);
  };
  for (const eng::Ref<eng::Collider>& c : layoutDangers_) consider(c.Get());
  if (eng::Engine::Exists()) {
    eng::Engine::Current().ForEachRoot([&](eng::GameObject& root) {
      if (root.layer() == kDangerLayer) consider(root.GetComponent<eng::Collider>());
    });
  }
  std::vector<Track> seen;
  for (const eng::Collider* c : near) {
    Track t;
    t.collider = c;
    t.now = c->transform().localToWorldMatrix();
    t.centre = c->center();
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(c)) {
      t.half = box->size() * 0.5f;
    } else if (const auto* ball = dynamic_cast<const eng::SphereCollider*>(c)) {
      t.sphere = true;
      t.half = glm::vec3(ball->radius());
    } else {
      continue;
    }
    const auto before = std::find_if(tracks_.begin(), tracks_.end(),
                                     [c](const Track& old) { return old.collider == c; });
    if (before != tracks_.end() && dt > 0) {
      // Solves step * before = now in world space, so a turn about a distant pivot stays a turn
      // when repeated.
      t.step = t.now * glm::inverse(before->now);
      t.interval = dt;
      t.moving = !SameMotion(t.now, before->now);
    }
    seen.push_back(t);
  }
  tracks_ = std::move(seen);
}

// Treats the body as three balls, centred 0.25, 0.45 and 0.65 above the feet.
bool DangerForecast::Touches(const Track& t, const glm::mat4& at, const glm::vec3& feet) {
  for (float h : kBodyHeights) {
    const glm::vec3 p = feet + glm::vec3(0, h, 0);
    if (t.sphere) {
      const glm::vec3 c = glm::vec3(at * glm::vec4(t.centre, 1));
      const float scale = glm::length(glm::vec3(at[0]));
      if (glm::length(p - c) < t.half.x * scale + kBodyRadius + kMargin) return true;
      continue;
    }
    const glm::vec3 local = glm::vec3(glm::inverse(at) * glm::vec4(p, 1)) - t.centre;
    const glm::vec3 scale(glm::length(glm::vec3(at[0])), glm::length(glm::vec3(at[1])),
                          glm::length(glm::vec3(at[2])));
    // The box is tested in its own space, so the 0.29 of body and margin is divided by the scale:
    // on an axis scaled by 2 it becomes 0.145. The floor prevents a division by zero.
    const glm::vec3 room = t.half + (kBodyRadius + kMargin) / glm::max(scale, glm::vec3(1e-4f));
    if (std::abs(local.x) < room.x && std::abs(local.y) < room.y && std::abs(local.z) < room.z) {
      return true;
    }
  }
  return false;
}

int DangerForecast::FirstHit(const Path& path, float frame, bool still) const {
  int first = -1;
  for (const Track& t : tracks_) {
    const bool moving = t.moving && t.interval > 0;
    if (!moving && !still) continue;
    glm::mat4 at = t.now;
    int steps = 0;
    // Once a hit is known, later dangers are checked only at earlier points, so the result is the
    // earliest hit of all.
    const int limit = first < 0 ? static_cast<int>(path.size()) : first;
    for (int k = 0; k < limit; ++k) {
      // Converts path time to whole observed steps: with points 0.1 s apart and an interval of
      // 0.02 s, point 0 is tested after 5 steps and point 1 after 10. The count carries over, so
      // only the difference is applied.
      const int want = moving ? static_cast<int>(std::lround((k + 1) * frame / t.interval)) : 0;
      for (; steps < want; ++steps) at = t.step * at;
      if (Touches(t, at, path[k])) {
        first = k;
        break;
      }
    }
  }
  return first;
}

}  // namespace race
