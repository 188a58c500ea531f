#pragma once
// Button widget: calls its click listeners when a press and a release both land on it while it
// is interactable. Listeners are copied with Instantiate (capture Refs, not raw pointers, to
// things inside the copied tree).

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng::ui {

class Button final : public ComponentT<Button, Selectable> {
 public:
  /// Click listeners: onClick.AddListener(fn) returns an id for RemoveListener(id).
  UiEvent<> onClick;

  void OnPointerClick() override { onClick.Invoke(); }
};

}  // namespace eng::ui
