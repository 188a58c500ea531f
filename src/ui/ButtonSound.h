#pragma once
// Gives a button the common click sound: clip 0 of effect source 3 of the sound manager that is
// current when the button is clicked. Without a sound manager at its start the button is silent.

#include "engine/core/Component.h"

class ButtonSound : public eng::ComponentT<ButtonSound> {
 public:
  void OnStart() override;
};
