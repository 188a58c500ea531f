#pragma once
// XMLMenu: the start scene's component. Before its first frame it starts the ad facade's start-up
// sequence on the facade's own (persistent) object, which ends by loading the menu.

#include "engine/core/Component.h"

class XMLMenu : public eng::ComponentT<XMLMenu> {
 public:
  void OnStart() override;
};
