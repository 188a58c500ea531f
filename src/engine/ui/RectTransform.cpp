#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace eng::ui {

RectTransform::RectTransform(const RectTransform& other)
    : ComponentT<RectTransform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      lastRef_(other.lastRef_),
      parentSize_(other.parentSize_),
      lastParent_(other.lastParent_),
      parentKnown_(other.parentKnown_),
      copied_(true),
      copyVersion_(other.transform().version()) {}

RectTransform& RectTransform::Of(GameObject& obj) {
  if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
  return obj.AddComponent<RectTransform>();
}

// The chain is laid out once before the change; after it only this rectangle is placed again,
// because a change to its own settings never moves its parent: the result is the one of laying
// out the whole chain before and after, for a fraction of the work.
template <class Change>
void RectTransform::Reframe(Change&& change) {
  ParentRect parent;
  const RectChain placed = LayoutRectChain(gameObject(), parent);
  change();
  if (placed == RectChain::Child)
    ApplyParentRect(parent.object, parent.min, parent.size);
  else if (placed == RectChain::Root)
    LayoutRectChain(gameObject(), parent);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Reframe([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
  Reframe([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Reframe([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 v) {
  Reframe([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  Reframe([&] { sizeDelta_ = v; });
}

Vec2 RectTransform::anchoredPosition() const {
  RefreshNow();
  return Vec2(transform().localPosition()) - lastRef_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  RefreshNow();
  Vec3 p = transform().localPosition();
  transform().SetLocalPosition(Vec3(lastRef_ + v, p.z));
}

void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 anchored, Vec2 sizeDelta) {
  // Placed as it stands, then with the new settings; the anchored position is written against
  // the new reference point (a further layout of the chain would change nothing).
  Reframe([&] {
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
  });
  Vec3 p = transform().localPosition();
  transform().SetLocalPosition(Vec3(lastRef_ + anchored, p.z));
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
  return glm::max(parentSize * (anchorMax_ - anchorMin_) + sizeDelta_, Vec2(0.0f));
}

Vec2 RectTransform::size() const {
  RefreshNow();
  return SizeIn(parentKnown_ ? parentSize_ : Vec2(0.0f));
}

void RectTransform::ApplyParentRect(const GameObject* parent, Vec2 parentMin, Vec2 parentSize) {
  Vec2 ref = parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  // Keep the anchored position while the same parent changes shape, for a first layout and for
  // a copy not moved since it was made; after a re-parent, or a move of a fresh copy, the local
  // position as it stands is the truth.
  bool unmovedCopy = copied_ && transform().version() == copyVersion_;
  bool keepAnchored = !parentKnown_ || unmovedCopy || (!copied_ && parent == lastParent_);
  if (keepAnchored) {
    Vec2 shift = ref - lastRef_;
    if (shift.x != 0.0f || shift.y != 0.0f) {
      Vec3 p = transform().localPosition();
      transform().SetLocalPosition(Vec3(Vec2(p) + shift, p.z));
    }
  }
  lastRef_ = ref;
  lastParent_ = parent;
  parentSize_ = parentSize;
  parentKnown_ = true;
  copied_ = false;
}

void RectTransform::SetAsCanvasRoot(Vec2 size) {
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(0.0f);
  pivot_ = Vec2(0.5f);
  sizeDelta_ = size;
  lastRef_ = Vec2(0.0f);
  lastParent_ = nullptr;
  parentSize_ = Vec2(0.0f);
  parentKnown_ = true;
  copied_ = false;
}

void RectTransform::RefreshNow() const {
  ParentRect parent;
  LayoutRectChain(gameObject(), parent);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  UiNode node;
  if (!LayoutChain(gameObject(), node)) {
    // Not under a canvas: the rectangle around the Transform in its own space.
    node.world = transform().localToWorldMatrix();
    node.rectSize = SizeIn(parentKnown_ ? parentSize_ : Vec2(0.0f));
    node.rectMin = -pivot_ * node.rectSize;
  }
  return node.Corners();
}

UiRect RectTransform::ScreenRect() const {
  auto c = GetWorldCorners();
  UiRect r{Vec2(c[0]), Vec2(c[0])};
  for (auto& p : c) {
    r.min = glm::min(r.min, Vec2(p));
    r.max = glm::max(r.max, Vec2(p));
  }
  return r;
}

}  // namespace eng::ui
