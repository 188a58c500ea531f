#include "ui/PageBackButton.h"

#include "engine/core/GameObject.h"
#include "ui/SoundManager.h"

void PageBackButton::OnStart() {
  btn = GetComponent<eng::ui::Button>();
  if (!SoundManager::obj || !btn) return;
  // A Ref, so a copy of this object blocks its own button rather than the original's.
  eng::Ref<PageBackButton> self(this);
  btn->onClick.AddListener([self] {
    if (self) self->DisableBtn();
  });
}

void PageBackButton::OnEnable() {
  if (ActiveOnEnable && btn) btn->SetInteractable(true);
}

void PageBackButton::DisableBtn() {
  if (btn) btn->SetInteractable(false);
}
