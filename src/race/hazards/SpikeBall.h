#pragma once
// SpikeBall: a rolling danger ball. It is pushed off along its forward direction when it first
// runs; physics does the rest. Runners recognise it by layer 11 and the name "spike ball".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace race {

class SpikeBall : public eng::ComponentT<SpikeBall> {
 public:
  static constexpr float kLaunchSpeed = 2.0f;

  eng::Ref<eng::Rigidbody> _body;

  void OnStart() override;
};

}  // namespace race
