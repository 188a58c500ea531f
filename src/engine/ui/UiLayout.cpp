#include "engine/ui/UiLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

std::array<glm::vec3, 4> UiNode::Corners() const {
  glm::vec2 lo = rectMin, hi = rectMin + rectSize;
  auto at = [&](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

UiRect UiNode::Bounds() const {
  auto c = Corners();
  UiRect r{glm::vec2(c[0]), glm::vec2(c[0])};
  for (auto& p : c) {
    r.min = glm::min(r.min, glm::vec2(p));
    r.max = glm::max(r.max, glm::vec2(p));
  }
  return r;
}

bool UiNode::Contains(glm::vec2 screen) const {
  if (rectSize.x <= 0 || rectSize.y <= 0) return false;
  // Work in the rectangle's own plane: the world matrix maps local x/y to screen x/y.
  glm::mat2 m{glm::vec2(world[0]), glm::vec2(world[1])};
  float det = glm::determinant(m);
  if (std::abs(det) < 1e-9f) return false;
  glm::vec2 local = glm::inverse(m) * (screen - glm::vec2(world[3]));
  return local.x >= rectMin.x && local.x <= rectMin.x + rectSize.x && local.y >= rectMin.y &&
         local.y <= rectMin.y + rectSize.y;
}

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

void ApplyGroups(const GameObject& obj, UiNode& node) {
  for (auto* g : obj.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    node.alpha *= g->alpha();
    node.interactable = node.interactable && g->interactable();
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts();
  }
}

// The root node of a canvas: its rectangle is the screen in reference units, centred, scaled by
// the canvas factor. The canvas object's Transform is written to match, so world positions of
// widgets read through Transform are screen pixels too.
UiNode RootNode(Canvas& canvas) {
  GameObject& obj = canvas.gameObject();
  glm::vec2 screen = ScreenSize();
  float f = canvas.scaleFactor();
  UiNode node;
  node.object = &obj;
  node.canvas = &canvas;
  node.rectSize = screen / f;
  node.rectMin = -node.rectSize * 0.5f;
  node.world = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)),
                          glm::vec3(f, f, 1.0f));
  Transform& t = obj.transform();
  glm::vec3 centre(screen * 0.5f, 0.0f);
  if (t.position() != centre) t.SetPosition(centre);
  if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
  glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.0f);
  glm::vec3 wanted(f / parentScale.x, f / parentScale.y, 1.0f / parentScale.z);
  if (t.localScale() != wanted) t.SetLocalScale(wanted);
  RectTransform::Of(obj).SetAsCanvasRoot(node.rectSize);
  ApplyGroups(obj, node);
  return node;
}

UiNode ChildNode(const UiNode& parent, GameObject& obj, bool pressedLook) {
  UiNode node;
  node.object = &obj;
  node.canvas = parent.canvas;
  RectTransform& rt = RectTransform::Of(obj);
  node.rect = &rt;
  rt.ApplyParentRect(parent.object, parent.rectMin, parent.rectSize);
  node.rectSize = rt.SizeIn(parent.rectSize);
  node.rectMin = -rt.pivot() * node.rectSize;
  glm::mat4 local = LocalMatrix(obj.transform());
  if (pressedLook)
    if (auto* sel = obj.GetComponent<Selectable>(); sel && sel->showsPressed())
      local = glm::scale(local, glm::vec3(Selectable::kPressedScale, Selectable::kPressedScale, 1));
  node.world = parent.world * local;
  node.alpha = parent.alpha;
  node.interactable = parent.interactable;
  node.blocksRaycasts = parent.blocksRaycasts;
  ApplyGroups(obj, node);
  return node;
}

bool Shown(const GameObject& obj) {
  if (!obj.activeInHierarchy() || !obj.Alive()) return false;
  auto* c = obj.GetComponent<Canvas>();
  return !c || c->enabled();
}

void AddSubtree(std::vector<UiNode>& out, int parentIndex, GameObject& obj, bool pressedLook) {
  int index = static_cast<int>(out.size());
  out.push_back(ChildNode(out[parentIndex], obj, pressedLook));
  out.back().parent = parentIndex;
  for (std::size_t i = 0; i < obj.children().size(); ++i) {
    GameObject& child = *obj.children()[i];
    if (Shown(child)) AddSubtree(out, index, child, pressedLook);
  }
}

}  // namespace

void BuildLayout(std::vector<UiNode>& out, LayoutOptions options) {
  out.clear();
  for (Canvas* canvas : Canvas::RootCanvases()) {
    int root = static_cast<int>(out.size());
    out.push_back(RootNode(*canvas));
    GameObject& obj = canvas->gameObject();
    for (std::size_t i = 0; i < obj.children().size(); ++i) {
      GameObject& child = *obj.children()[i];
      if (Shown(child)) AddSubtree(out, root, child, options.pressedLook);
    }
  }
}

bool LayoutChain(GameObject& obj, UiNode& out) {
  Canvas* canvas = Canvas::RootCanvasOf(obj);
  if (!canvas) return false;
  std::vector<GameObject*> chain;
  for (GameObject* o = &obj; o != &canvas->gameObject(); o = o->parent()) chain.push_back(o);
  out = RootNode(*canvas);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = ChildNode(out, **it, false);
  return true;
}

}  // namespace eng::ui
