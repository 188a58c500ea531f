/*
 * Keeps one list of enabled canvases per engine context and works out from it which ones to draw
 * and in what order. The enable, disable and destroy hooks maintain the list; RootCanvases drops
 * dead entries, skips inactive and nested canvases and sorts the rest.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/TreeVersion.h"
#include "engine/ui/Screen.h"

namespace eng::ui {

namespace {
// Enabled canvases in the order they were enabled. Held by pointer plus life token (not Ref):
// Refs copied during an Instantiate would be re-aimed at the copies.
struct Entry {
  Canvas* canvas;
  std::shared_ptr<LifeToken> life;
};
struct EnabledCanvases {
  std::vector<Entry> list;
};
std::vector<Entry>& Enabled() { return EngineContext::Current().Get<EnabledCanvases>().list; }
void Forget(Canvas* c) {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.canvas == c; }),
             list.end());
}
}  // namespace

void Canvas::SetSortOrder(int order) {
  if (order == sortOrder_) return;
  sortOrder_ = order;
  BumpTreeVersion();  // the canvases are laid out in a new order
}

void Canvas::SetMatchWidthOrHeight(float m) { match_ = std::clamp(m, 0.0f, 1.0f); }

// Blends the two ratios as logarithms, so halving one and doubling the other cancel out at match
// 0.5. On a 540x1920 screen with reference 1080x1920 and match 0.5, logW is -1 and logH is 0,
// giving 2^-0.5, about 0.71.
float Canvas::scaleFactor() const {
  glm::vec2 screen = ScreenSize();
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
  float logW = std::log2(screen.x / referenceResolution_.x);
  float logH = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logW + (logH - logW) * match_);
}

void Canvas::OnEnable() {
  // Removing first keeps a canvas listed once and moves it to the end, on top of its equals.
  Forget(this);
  Enabled().push_back({this, Life()});
}
void Canvas::OnDisable() { Forget(this); }
void Canvas::OnDestroy() { Forget(this); }

Canvas* Canvas::RootCanvasOf(const GameObject& obj) {
  Canvas* root = nullptr;
  for (const GameObject* o = &obj; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  auto& list = Enabled();
  // Dead entries must go first, since the loop below dereferences the canvas pointers.
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& e) { return !e.life->alive; }),
             list.end());
  std::vector<Canvas*> roots;
  for (auto& e : list) {
    Canvas* c = e.canvas;
    if (!c->isActiveAndEnabled()) continue;
    if (RootCanvasOf(c->gameObject()) != c) continue;  // drawn inside its outer canvas
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  return roots;
}

// NaN would pass through clamp unchanged, so it becomes 0 here.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

}  // namespace eng::ui
