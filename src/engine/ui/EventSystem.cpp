/*
 * Turns mouse button 0 into press states and clicks on selectables. ProcessPointer hit-tests the
 * laid-out nodes on a press, holds the handler it finds, updates that hold on later calls and
 * clicks on release if the same handler is hit again. The hold and the frame of the last UI press
 * live in the engine context, where the other entry points read or clear them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/EngineContext.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

namespace {
// The held selectable, by pointer and life token (a Ref copied inside an Instantiate could be
// re-aimed at a copy).
struct Held {
  Selectable* selectable = nullptr;
  std::shared_ptr<LifeToken> life;
  Selectable* Get() const { return selectable && life && life->alive ? selectable : nullptr; }
};
struct PointerState {
  Held held;
  // The frame whose press landed on the UI (so the game can tell even if a click closed the page).
  std::uint64_t pressOnUiFrame = ~std::uint64_t{0};
};
PointerState& Pointer() { return EngineContext::Current().Get<PointerState>(); }
Held& HeldNow() { return Pointer().held; }
std::uint64_t& PressOnUiFrame() { return Pointer().pressOnUiFrame; }

// Where an object has graphics, they alone decide: one enabled raycast target is enough, and
// without one the object lets presses through even if it has a selectable. Without graphics, an
// enabled selectable catches.
bool CatchesPresses(const GameObject& obj) {
  bool hasGraphic = false, catches = false;
  obj.ForEachComponent<Graphic>([&](const Graphic& g) {
    hasGraphic = true;
    catches = catches || (g.enabled() && g.raycastTarget());
  });
  if (hasGraphic) return catches;
  auto* sel = obj.GetComponent<Selectable>();
  return sel && sel->enabled();
}

// Takes the nearest active selectable on the object or its ancestors, so a press on a button's
// label reaches the button. Interactability is not checked, so a non-interactable button still
// hides a selectable further out.
Selectable* HandlerOf(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* s = c->As<Selectable>(); s && s->Alive() && s->isActiveAndEnabled()) return s;
  return nullptr;
}

void Release(Held& held) {
  if (auto* s = held.Get()) {
    s->SetPressState(false, false);
  }
  held = Held{};
}

// The node of a selectable's own object, if it is laid out.
const UiNode* NodeOf(const std::vector<UiNode>& nodes, const Selectable& s) {
  for (auto& n : nodes)
    if (n.object == &s.gameObject()) return &n;
  return nullptr;
}
}  // namespace

UiHit EventSystem::Raycast(const std::vector<UiNode>& nodes, glm::vec2 screen) {
  // Goes from the last node to the first. The first catch ends the search even when it has no
  // handler, so a plain graphic blocks the nodes listed before it.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.blocksRaycasts || !n.object || !CatchesPresses(*n.object)) continue;
    if (!n.Contains(screen)) continue;
    return UiHit{n.object, HandlerOf(n.object)};
  }
  return {};
}

UiHit EventSystem::RaycastNow(glm::vec2 screen) {
  std::vector<UiNode> nodes;
  BuildLayout(nodes);
  return Raycast(nodes, screen);
}

void EventSystem::ProcessPointer(const std::vector<UiNode>& nodes) {
  Held& held = HeldNow();
  glm::vec2 pos = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Release(held);
    if (Gui::IsOverControl(pos)) {
      PressOnUiFrame() = Time::frameCount();
    } else {
      UiHit hit = Raycast(nodes, pos);
      if (hit.object) PressOnUiFrame() = Time::frameCount();
      if (hit.handler && hit.handler->IsInteractable()) {
        held = Held{hit.handler, hit.handler->Life()};
        hit.handler->SetPressState(true, true);
      }
    }
  }
  Selectable* s = held.Get();
  // Switched off while held (even if on again by now): the press is cancelled.
  if (s && (!s->isActiveAndEnabled() || !s->isPressed())) {
    Release(held);
    s = nullptr;
  }
  if (s) {
    // A selectable that is no longer laid out stays held but counts as not under the pointer.
    const UiNode* node = NodeOf(nodes, *s);
    s->SetPressState(true, node && node->Contains(pos));
  }
  if (Input::GetMouseButtonUp(0)) {
    bool click = false;
    if (s && s->IsInteractable()) click = Raycast(nodes, pos).handler == s;
    // The hold is dropped before the click runs, so a listener that calls pressed() or Reset()
    // finds nothing held.
    Release(held);
    if (click) s->OnPointerClick();
  }
}

Selectable* EventSystem::pressed() { return HeldNow().Get(); }

void EventSystem::Reset() {
  Release(HeldNow());
  PressOnUiFrame() = ~std::uint64_t{0};
}

bool IsPointerOverUi() {
  if (Input::GetMouseButtonDown(0) && PressOnUiFrame() == Time::frameCount()) return true;
  glm::vec2 pos = Input::mousePosition();
  if (Gui::IsOverControl(pos)) return true;
  return EventSystem::RaycastNow(pos).object != nullptr;
}

}  // namespace eng::ui
