/*
 * Hooks the click sound up once at start, but looks the sound manager up again at each click
 * because it may have changed.
 */
#include "ui/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/SoundManager.h"

void ButtonSound::OnStart() {
  if (!SoundManager::obj) return;
  auto* button = GetComponent<eng::ui::Button>();
  if (!button) return;
  button->onClick.AddListener([] {
    if (SoundManager::obj) SoundManager::obj->PlaySource3Clip(0, 0, "");
  });
}
