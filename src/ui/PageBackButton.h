#pragma once
// Keeps a page button from being pressed twice: after one click it is blocked, and with
// ActiveOnEnable it unblocks each time its object is switched on again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class PageBackButton : public eng::ComponentT<PageBackButton> {
 public:
  eng::Ref<eng::ui::Button> btn;
  bool ActiveOnEnable = false;

  void OnStart() override;
  void OnEnable() override;
  void DisableBtn();
};
