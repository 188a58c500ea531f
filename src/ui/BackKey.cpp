/*
 * Latches a back press in held_ and passes it on through Press once no page is sliding. Press asks
 * Topmost for the target to answer and turns to the fallback only when there is none. Both scans
 * share ForEachOpen, which visits enabled components under active roots.
 */
#include "ui/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "ui/BackKeyTarget.h"
#include "ui/UIBase.h"

namespace {

template <class T, class Fn>
void ForEachOpen(Fn fn) {
  // Without an engine nothing is visited, so Topmost gives null and AnyPageSliding false.
  if (!eng::Engine::Exists()) return;
  eng::Engine::Current().ForEachRoot([&fn](eng::GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (T* c : root.GetComponentsInChildren<T>())
      if (c->isActiveAndEnabled()) fn(*c);
  });
}

int CanvasOrder(const eng::GameObject& obj) {
  // The nearest canvas going up from the object decides; an object under no canvas has order 0.
  for (const eng::GameObject* o = &obj; o; o = o->parent())
    if (auto* canvas = o->GetComponent<eng::ui::Canvas>()) return canvas->sortOrder();
  return 0;
}

}  // namespace

void BackKey::OnUpdate() {
  if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::Back))
    held_ = true;
  if (held_ && !AnyPageSliding()) {
    // Cleared before the call, so nothing is written to this component after an answer that may
    // destroy it.
    held_ = false;
    Press();
  }
}

bool BackKey::Press() {
  if (AnyPageSliding()) return false;
  if (BackKeyTarget* target = Topmost()) {
    // A top page with an empty answer swallows the press; neither the pages below nor the fallback
    // get it.
    if (!target->onBack) return false;
    // Copied: the answer may close (or destroy) the page that holds it.
    const std::function<void()> answer = target->onBack;
    answer();
    return true;
  }
  if (!fallback) return false;
  const std::function<void()> answer = fallback;
  answer();
  return true;
}

BackKeyTarget* BackKey::Topmost() {
  BackKeyTarget* top = nullptr;
  int topOrder = 0;
  // Visited in hierarchy (drawing) order, so a later one of the same canvas order is on top.
  ForEachOpen<BackKeyTarget>([&](BackKeyTarget& t) {
    const int order = CanvasOrder(t.gameObject());
    // With orders 0, 5, 5, 2 in visiting order, the third target wins.
    if (!top || order >= topOrder) {
      top = &t;
      topOrder = order;
    }
  });
  return top;
}

bool BackKey::AnyPageSliding() {
  bool sliding = false;
  ForEachOpen<BaseGame::UIBase>([&sliding](BaseGame::UIBase& page) {
    if (page.sliding()) sliding = true;
  });
  return sliding;
}
