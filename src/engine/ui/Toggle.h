#pragma once
// Toggle widget: a click flips isOn; the check graphic is shown exactly while it is on and the
// value-changed listeners get the new value.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng::ui {

class Toggle final : public ComponentT<Toggle, Selectable> {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the value; listeners run only when it changes and `notify` is set.
  void SetIsOn(bool on, bool notify = true);
  /// The check mark, enabled exactly while the toggle is on.
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g);

  void OnPointerClick() override { SetIsOn(!isOn_); }
  void OnEnable() override;

 private:
  void ShowGraphic();
  Ref<Graphic> graphic_;
  bool isOn_ = false;
};

}  // namespace eng::ui
