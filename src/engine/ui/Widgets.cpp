// Small out-of-line parts of the widget components: graphics, images, selectables, toggles.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng::ui {

// NaN is caught first because its comparisons are all false, so std::clamp would hand it back
// unchanged.
void Graphic::SetAlpha(float a) { color_.a = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// Walks from this object up to the root; a single enabled, non-interactable group on the way is
// enough to refuse.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable()) return false;
  return true;
}

// Falls back to a Graphic on the same object when no target was set; the result can be null.
Graphic* Selectable::targetGraphic() const {
  if (targetGraphic_) return targetGraphic_.Get();
  return GetComponent<Graphic>();
}

// Drops the press, so a widget enabled again does not come back as held.
void Selectable::OnDisable() {
  pressed_ = false;
  pointerInside_ = false;
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  // The graphic is updated before listeners run, so they see the new look.
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g;
  ShowGraphic();
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::ShowGraphic() {
  if (auto* g = graphic_.Get()) g->SetEnabled(isOn_);
}

}  // namespace eng::ui
