#pragma once
// Selectable: the pressable part of buttons and toggles — the interactable switch, the target
// graphic that dims while not interactable, and the pressed look (scaled to 0.95 while held).
// The event system (EventSystem.h) decides which selectable a press belongs to.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Selectable : public Component {
 public:
  using ComponentSelf = Selectable;
  using ComponentParent = Component;
  bool IsBehaviour() const override { return false; }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable itself and not inside a CanvasGroup that is switched non-interactable.
  bool IsInteractable() const;
  /// The graphic that dims while not interactable: the one set, else the graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

  /// Held down by the pointer (pressed on it and not yet released).
  bool isPressed() const { return pressed_; }
  /// Held down with the pointer still over it: drawn at 95 % scale.
  bool showsPressed() const { return pressed_ && pointerInside_; }

  /// A completed click (press and release on this selectable); the event system calls it.
  virtual void OnPointerClick() = 0;

  void OnDisable() override;
  /// Set by the event system: held down, and whether the pointer is over it.
  void SetPressState(bool pressed, bool pointerInside) {
    pressed_ = pressed;
    pointerInside_ = pressed && pointerInside;
  }

  /// Colour multiplied into the target graphic while not interactable.
  static constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr float kPressedScale = 0.95f;

 private:
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool pressed_ = false;
  bool pointerInside_ = false;
};

}  // namespace eng::ui
