/*
 * Fills a promotion tile in Setup and opens the stored address on a click, read from _url at that
 * moment.
 */
#include "services/publisher/PromoApp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/ui/Button.h"

void PromoApp::Setup(eng::SpriteRef sprite, const std::string& url) {
  _url = url;
  if (_image) _image->SetSprite(std::move(sprite));
  if (auto* button = gameObject().GetComponent<eng::ui::Button>()) {
    // The listener tests a Ref first, so a click does nothing once the tile is gone.
    eng::Ref<PromoApp> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
}

void PromoApp::OnClick() {
  eng::Log::Error("{}_url", _url);
  eng::Platform::Get().OpenURL(_url);
}
