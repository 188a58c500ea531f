#pragma once
// A coin counter: shows "+" and the wallet total on a text widget and redraws on every wallet
// change. Each enable subscribes once more (the counter is not unsubscribed when disabled).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class CoinsStatus : public eng::ComponentT<CoinsStatus> {
 public:
  /// The text widget; when empty, the first one on this object or its children is taken.
  eng::Ref<eng::ui::Text> txt;

  void OnEnable() override;
  /// Redraws the total, if the text widget still exists.
  void updateCoins();
  /// Removes one subscription of updateCoins.
  void Disable();
};
