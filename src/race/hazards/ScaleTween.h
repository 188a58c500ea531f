#pragma once
// ScaleTween: a gentle endless pulse of its object's scale up to `endScale` and back, for props
// and widgets alike. A button that is not interactable when it starts never pulses.

#include "engine/core/Component.h"

namespace race {

class ScaleTween : public eng::ComponentT<ScaleTween> {
 public:
  float endScale = 1.2f;
  float duration = 1;

  void OnStart() override;
};

}  // namespace race
