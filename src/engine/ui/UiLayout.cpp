#include "engine/ui/UiLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TreeVersion.h"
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

void ApplyGroups(UiNode& node) {
  if (!node.hasGroups) return;
  node.object->ForEachComponent<CanvasGroup>([&node](const CanvasGroup& g) {
    if (!g.enabled()) return;
    node.alpha *= g.alpha();
    node.interactable = node.interactable && g.interactable();
    node.blocksRaycasts = node.blocksRaycasts && g.blocksRaycasts();
  });
}

// A node of the tree with what placing it needs looked up once: its rect, its selectable (for
// the pressed look), whether it has groups. `parent` -1 makes it a canvas root.
UiNode TreeNode(GameObject& obj, Canvas* canvas, int parent) {
  UiNode node;
  node.object = &obj;
  node.canvas = canvas;
  node.parent = parent;
  RectTransform& rt = RectTransform::Of(obj);
  if (parent >= 0) node.rect = &rt;
  node.selectable = obj.GetComponent<Selectable>();
  node.hasGroups = obj.GetComponent<CanvasGroup>() != nullptr;
  return node;
}

// A canvas root: its rectangle is the screen in reference units, centred, scaled by the canvas
// factor. The canvas object's Transform is written to match, so world positions of widgets read
// through Transform are screen pixels too.
void PlaceRoot(UiNode& node) {
  GameObject& obj = *node.object;
  Canvas& canvas = *node.canvas;
  glm::vec2 screen = ScreenSize();
  float f = canvas.scaleFactor();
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
  node.alpha = 1.0f;
  node.interactable = true;
  node.blocksRaycasts = true;
  ApplyGroups(node);
}

void PlaceChild(const UiNode& parent, UiNode& node, bool pressedLook) {
  GameObject& obj = *node.object;
  RectTransform& rt = *node.rect;
  rt.ApplyParentRect(parent.object, parent.rectMin, parent.rectSize);
  node.rectSize = rt.SizeIn(parent.rectSize);
  node.rectMin = -rt.pivot() * node.rectSize;
  glm::mat4 local = LocalMatrix(obj.transform());
  if (pressedLook && node.selectable && node.selectable->showsPressed())
    local = glm::scale(local, glm::vec3(Selectable::kPressedScale, Selectable::kPressedScale, 1));
  node.world = parent.world * local;
  node.alpha = parent.alpha;
  node.interactable = parent.interactable;
  node.blocksRaycasts = parent.blocksRaycasts;
  ApplyGroups(node);
}

bool Shown(const GameObject& obj) {
  if (!obj.activeInHierarchy() || !obj.Alive()) return false;
  auto* c = obj.GetComponent<Canvas>();
  return !c || c->enabled();
}

void AddSubtree(std::vector<UiNode>& out, int parentIndex, GameObject& obj) {
  int index = static_cast<int>(out.size());
  Canvas* canvas = out[parentIndex].canvas;
  out.push_back(TreeNode(obj, canvas, parentIndex));
  for (std::size_t i = 0; i < obj.children().size(); ++i) {
    GameObject& child = *obj.children()[i];
    if (Shown(child)) AddSubtree(out, index, child);
  }
}

}  // namespace

void BuildLayoutTree(std::vector<UiNode>& out) {
  out.clear();
  for (Canvas* canvas : Canvas::RootCanvases()) {
    int root = static_cast<int>(out.size());
    GameObject& obj = canvas->gameObject();
    out.push_back(TreeNode(obj, canvas, -1));
    for (std::size_t i = 0; i < obj.children().size(); ++i) {
      GameObject& child = *obj.children()[i];
      if (Shown(child)) AddSubtree(out, root, child);
    }
  }
}

void PlaceLayout(std::vector<UiNode>& nodes, LayoutOptions options) {
  // Parents come before their children, so each parent is placed by the time a child needs it.
  for (UiNode& n : nodes) {
    if (n.parent < 0)
      PlaceRoot(n);
    else
      PlaceChild(nodes[static_cast<std::size_t>(n.parent)], n, options.pressedLook);
  }
}

void BuildLayout(std::vector<UiNode>& out, LayoutOptions options) {
  BuildLayoutTree(out);
  PlaceLayout(out, options);
}

bool LayoutChain(GameObject& obj, UiNode& out) {
  Canvas* canvas = Canvas::RootCanvasOf(obj);
  if (!canvas) return false;
  std::vector<GameObject*> chain;
  for (GameObject* o = &obj; o != &canvas->gameObject(); o = o->parent()) chain.push_back(o);
  out = TreeNode(canvas->gameObject(), canvas, -1);
  PlaceRoot(out);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    UiNode next = TreeNode(**it, canvas, 0);
    PlaceChild(out, next, false);
    out = next;
  }
  return true;
}

namespace {
// The rectangles alone of the chain above `obj` and of `obj` itself, placed as PlaceChild places
// them: the rect setters need no matrices, selectables or groups.
void PlaceRectDown(GameObject& obj, const UiNode& root, ParentRect& parent, UiNode& node) {
  if (&obj == root.object) {
    node = root;
    return;
  }
  PlaceRectDown(*obj.parent(), root, parent, node);
  parent = {node.object, node.rectMin, node.rectSize};
  RectTransform& rt = RectTransform::Of(obj);
  rt.ApplyParentRect(parent.object, parent.min, parent.size);
  node.object = &obj;
  node.rectSize = rt.SizeIn(parent.size);
  node.rectMin = -rt.pivot() * node.rectSize;
}
}  // namespace

RectChain LayoutRectChain(GameObject& obj, ParentRect& parent) {
  Canvas* canvas = Canvas::RootCanvasOf(obj);
  if (!canvas) return RectChain::None;
  UiNode root = TreeNode(canvas->gameObject(), canvas, -1);
  PlaceRoot(root);
  if (&obj == root.object) return RectChain::Root;
  UiNode node;
  PlaceRectDown(obj, root, parent, node);
  return RectChain::Child;
}

const std::vector<UiNode>& UiLayoutCache::Update(LayoutOptions options) {
  if (!built_ || treeVersion_ != TreeVersion()) {
    BuildLayoutTree(nodes_);
    // Building adds missing RectTransforms, which counts as a change; that one is in the tree.
    treeVersion_ = TreeVersion();
    built_ = true;
  }
  PlaceLayout(nodes_, options);
  return nodes_;
}

void UiLayoutCache::Invalidate() {
  built_ = false;
  nodes_.clear();
}

}  // namespace eng::ui
