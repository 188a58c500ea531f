/*
 * Starts an endless yoyo scale tween towards the same endScale on all three axes, unless a
 * disabled button forbids it.
 */
#include "race/hazards/ScaleTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace race {

void ScaleTween::OnStart() {
  if (auto* button = GetComponent<eng::ui::Button>(); button && !button->interactable()) return;
  eng::Tween::Scale(transform(), eng::Vec3(1.0f) * endScale, duration)
      .SetLoops(-1, eng::LoopType::Yoyo);
}

}  // namespace race
