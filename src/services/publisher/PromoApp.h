#pragma once
// PromoApp: a tile with a picture that opens a promoted app's store page when clicked.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Image.h"

class PromoApp : public eng::ComponentT<PromoApp> {
 public:
  eng::Ref<eng::ui::Image> _image;
  std::string _url;

  /// Shows the picture and adds OnClick to the tile's button (again on every call).
  void Setup(eng::SpriteRef sprite, const std::string& url);
  void OnClick();
};
