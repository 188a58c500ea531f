#pragma once
// Spring: a pad that throws the user's runner up at `jumpforce` on contact (computer runners use
// their own fixed force). Recognised by the tag "spring"; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace race {

class Spring : public eng::ComponentT<Spring> {
 public:
  int jumpforce = 14;
  bool IsBehaviour() const override { return false; }
};

}  // namespace race
