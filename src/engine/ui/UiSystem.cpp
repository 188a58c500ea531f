/*
 * Turns the laid-out widget list into draw items and answers what the player can see and tap.
 * PollInput places the cached layout at normal size to route the pointer, while Render places the
 * same cache with the pressed look and refills the shared draw list: canvas widgets first, then
 * the immediate-mode pass, then the toast. The visibility queries leave that cache alone: they
 * build a layout of their own on each call and return nothing when no engine exists. The JSON
 * functions registered with the debug state format what those queries return.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToastView.h"

namespace eng::ui {

namespace {

// Geometry of a laid-out rectangle as the draw list wants it: an upright box around the centre
// and the rotation about that centre.
struct Box {
  glm::vec2 centre{0.0f};
  glm::vec2 size{0.0f};
  float rotationDeg = 0;
};

// The first two columns of the world matrix are the local x and y axes in screen pixels, so their
// lengths give the scale and the direction of x gives the rotation. A 100 by 40 rectangle scaled
// by 2 and turned 90 degrees has ax = (0, 2), which yields a 200 by 80 box rotated by 90.
Box BoxOf(const UiNode& n) {
  glm::vec2 ax(n.world[0]), ay(n.world[1]);
  Box b;
  b.centre = glm::vec2(n.world * glm::vec4(n.rectMin + n.rectSize * 0.5f, 0.0f, 1.0f));
  b.size = glm::vec2(glm::length(ax) * n.rectSize.x, glm::length(ay) * n.rectSize.y);
  b.rotationDeg = glm::degrees(std::atan2(ax.y, ax.x));
  return b;
}

// The largest box of the sprite's own proportions that fits inside `size`.
glm::vec2 AspectFit(glm::vec2 size, const Sprite* sprite) {
  float aspect = 1.0f;  // shapes other than rectangles are drawn square
  if (!sprite) return size;
  if (sprite->shape == SpriteShape::Picture) {
    // Without pixels or a height there are no proportions to keep, and the division below needs a
    // non-zero height, so the full box is used.
    if (!sprite->image || sprite->image->height <= 0) return size;
    aspect = float(sprite->image->width) / float(sprite->image->height);
  } else if (sprite->shape == SpriteShape::Rect || sprite->shape == SpriteShape::RoundedRect) {
    return size;
  }
  if (size.y <= 0 || aspect <= 0) return size;
  // A box wider than the sprite is limited by its height, otherwise by its width. With aspect 1, a
  // 200 by 100 box gives 2 > 1 and shrinks to 100 by 100.
  return size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                  : glm::vec2(size.x, size.x / aspect);
}

DrawItem ImageItem(const Image& img, const UiNode& n, glm::vec4 tint) {
  Box b = BoxOf(n);
  if (img.preserveAspect()) b.size = AspectFit(b.size, img.sprite().get());
  DrawItem item;
  item.kind = DrawItem::Image;
  item.min = b.centre - b.size * 0.5f;
  item.max = b.centre + b.size * 0.5f;
  item.rotationDeg = b.rotationDeg;
  item.color = img.color() * tint;
  // The inherited group alpha multiplies the widget's own: 0.8 inside a group at 0.5 is drawn at
  // 0.4.
  item.color.a *= n.alpha;
  item.sprite = img.sprite();
  item.fill = img.fillMethod();
  // The stored fill amount counts only while a fill method is set; otherwise the whole image is
  // drawn.
  item.fillAmount = img.fillMethod() == FillMethod::None ? 1.0f : img.fillAmount();
  switch (img.fillMethod()) {
    case FillMethod::Horizontal:
      item.fillFromEnd = img.fillOrigin() == FillOrigin::Right;
      break;
    case FillMethod::Vertical:
      item.fillFromEnd = img.fillOrigin() == FillOrigin::Top;
      break;
    case FillMethod::Radial360:
      // For a radial fill this flag carries the direction instead of the starting edge, which is
      // why the origin is passed on separately here.
      item.fillFromEnd = !img.fillClockwise();
      item.fillOrigin = img.fillOrigin();
      break;
    case FillMethod::None:
      break;
  }
  return item;
}

DrawItem TextItem(const Text& txt, const UiNode& n, glm::vec4 tint) {
  Box b = BoxOf(n);
  DrawItem item;
  item.kind = DrawItem::Text;
  item.min = b.centre - b.size * 0.5f;
  item.max = b.centre + b.size * 0.5f;
  item.rotationDeg = b.rotationDeg;
  item.color = txt.color() * tint;
  item.color.a *= n.alpha;
  item.text = txt.text();
  // The font size follows the vertical scale of the node: size 20 under a scale of 1.5 becomes 30
  // pixels.
  item.fontPixels = float(txt.fontSize()) * glm::length(glm::vec2(n.world[1]));
  item.align = txt.alignment();
  item.outline = txt.outline();
  return item;
}

bool HasArea(const DrawItem& item) { return item.max.x > item.min.x && item.max.y > item.min.y; }

}  // namespace

void AppendDrawItems(const std::vector<UiNode>& nodes, std::vector<DrawItem>& out) {
  // Filled while the nodes are walked, so dimming reaches graphics on the selectable's own object
  // or on later nodes, such as its children. A target on an earlier node has already been emitted.
  std::vector<const Graphic*> dimmed;  // target graphics of non-interactable selectables
  for (const UiNode& n : nodes) {
    GameObject& obj = *n.object;
    // This runs before the alpha test below, so a fully transparent selectable still dims a target
    // graphic elsewhere in the list.
    if (n.selectable)
      obj.ForEachComponent<Selectable>([&](Selectable& sel) {
        if (sel.enabled() && !(sel.IsInteractable() && n.interactable))
          if (auto* g = sel.targetGraphic()) dimmed.push_back(g);
      });
    if (n.alpha <= 0.0f) continue;
    for (auto& c : obj.components()) {
      auto* g = c->As<const Graphic>();
      if (!g || !g->Alive() || !g->enabled()) continue;
      glm::vec4 tint(1.0f);
      if (std::find(dimmed.begin(), dimmed.end(), g) != dimmed.end())
        tint = Selectable::kDisabledTint;
      DrawItem item;
      if (auto* img = c->As<const Image>())
        item = ImageItem(*img, n, tint);
      else if (auto* txt = c->As<const Text>())
        item = TextItem(*txt, n, tint);
      else
        continue;
      // Tested on the finished item, because tint, group alpha and aspect fitting can each change
      // the result.
      if (item.color.a <= 0.0f || !HasArea(item)) continue;
      if (item.kind == DrawItem::Text && item.text.empty()) continue;
      out.push_back(std::move(item));
    }
  }
}

UiSystem::UiSystem() {
  auto pill = std::make_shared<Sprite>();
  pill->name = "toast";
  pill->shape = SpriteShape::RoundedRect;
  pill->cornerRadius = 0.5f;
  toastPill_ = std::move(pill);
  // Both are reached through static calls, so they are reset for a new system to start without
  // state left from an earlier one.
  EventSystem::Reset();
  Gui::Reset();
  DebugState::Register("buttons", &ButtonsState);
  DebugState::Register("texts", &TextsState);
}

void UiSystem::PollInput() {
  // With no press, release or held button there is nothing to route; the render pass places the
  // layout anyway (when drawn), so an idle frame places it once instead of twice.
  if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0) && !EventSystem::pressed())
    return;
  EventSystem::ProcessPointer(layout_.Update());
}

void UiSystem::Render() {
  // The list is shared and taken by reference. It is cleared even when nothing is drawn, so the
  // last frame's items never linger.
  auto& list = FrameDrawList();
  list.clear();
  // Without a picture to draw, only the immediate-mode pass runs (its buttons answer taps); the
  // layout is placed when a press is routed and whenever the debug state asks.
  const bool drawn = Engine::Current().rendering();
  if (drawn) AppendDrawItems(layout_.Update(LayoutOptions{.pressedLook = true}), list);
  Gui::RunPass();
  if (drawn) AppendToastItems(list, toastPill_);
}

// The cached nodes hold raw pointers to scene objects, so the list must be dropped here rather
// than placed again after those objects are gone.
void UiSystem::SceneUnloading(Scene&) {
  EventSystem::Reset();
  layout_.Invalidate();
}

// --- what the player sees, for the debug state and the driver --------------------------------

namespace {
// Effective opacity of a graphic drawn on node `n`.
float Opacity(const Graphic* g, const UiNode& n) {
  // A missing or disabled graphic counts as fully transparent.
  return g && g->enabled() ? g->color().a * n.alpha : 0.0f;
}
}  // namespace

std::vector<VisibleButton> VisibleButtons() {
  std::vector<VisibleButton> out;
  if (!Engine::Exists()) return out;
  std::vector<UiNode> nodes;
  BuildLayout(nodes);
  for (const UiNode& n : nodes) {
    for (auto* sel : n.object->GetComponents<Selectable>()) {
      if (!sel->enabled() || !sel->IsInteractable() || !n.interactable || n.alpha <= 0) continue;
      Graphic* g = sel->targetGraphic();
      // Only a target graphic on this same object can be judged with this node's alpha. One on
      // another object may inherit different groups, so it does not hide the button here.
      if (g && &g->gameObject() == n.object && Opacity(g, n) <= 0) continue;
      UiRect r = n.Bounds();
      if (r.size().x <= 0 || r.size().y <= 0) continue;
      // Covered by a popup or another widget: a tap on it would not reach it.
      if (Gui::IsOverControl(r.center()) || EventSystem::Raycast(nodes, r.center()).handler != sel)
        continue;
      VisibleButton b;
      b.button = sel;
      b.name = n.object->Name();
      if (auto* label = n.object->GetComponentInChildren<Text>()) b.label = label->text();
      b.rect = r;
      out.push_back(std::move(b));
    }
  }
  return out;
}

std::optional<VisibleButton> FindVisibleButton(std::string_view nameOrLabel) {
  // Drawing order puts the topmost button last, hence the backward search. Names get a full pass
  // before labels, so a button named "Play" wins over one drawn above it that is merely labelled
  // "Play".
  auto buttons = VisibleButtons();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->name == nameOrLabel) return *it;
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->label == nameOrLabel) return *it;
  return std::nullopt;
}

std::vector<VisibleText> VisibleTexts() {
  std::vector<VisibleText> out;
  if (!Engine::Exists()) return out;
  std::vector<UiNode> nodes;
  BuildLayout(nodes);
  for (const UiNode& n : nodes) {
    for (auto* t : n.object->GetComponents<Text>()) {
      // Unlike a button, a text is not tested for being covered; opacity and a non-empty rectangle
      // are enough.
      if (Opacity(t, n) <= 0) continue;
      UiRect r = n.Bounds();
      if (r.size().x <= 0 || r.size().y <= 0) continue;
      out.push_back({t, n.object->Name(), t->text()});
    }
  }
  return out;
}

nlohmann::json ButtonsState() {
  auto list = nlohmann::json::array();
  // Layout rectangles measure up from the bottom, the JSON down from the top. On a screen 800
  // high, a rectangle spanning y 100 to 150 is reported with y = 800 - 150 = 650 and height 50.
  float height = float(ScreenSize().y);
  for (auto& b : VisibleButtons()) {
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    list.push_back({{"name", b.name},
                    {"label", b.label},
                    {"rect",
                     {px(b.rect.min.x), px(height - b.rect.max.y), px(b.rect.size().x),
                      px(b.rect.size().y)}}});
  }
  return list;
}

nlohmann::json TextsState() {
  auto list = nlohmann::json::array();
  for (auto& t : VisibleTexts()) list.push_back({{"name", t.name}, {"text", t.text}});
  return list;
}

}  // namespace eng::ui
