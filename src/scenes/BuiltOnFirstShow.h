#pragma once
// The contents of a page part a race may never show (a character portrait's pieces): built the
// first time its object is switched on rather than with the scene, so a race load pays nothing
// for them.

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace scenes {

class BuiltOnFirstShow : public eng::ComponentT<BuiltOnFirstShow> {
 public:
  /// Builds the contents under the object it is given (this component's object).
  std::function<void(eng::GameObject&)> build;
  /// Set while the scene creates a page without showing it: the build waits for a real showing.
  bool held = false;

  bool built() const { return built_; }
  /// Builds now unless built already or held.
  void BuildNow() {
    if (built_ || held || !build) return;
    built_ = true;
    auto run = std::move(build);
    build = nullptr;
    run(gameObject());
  }
  void OnEnable() override { BuildNow(); }

 private:
  bool built_ = false;
};

}  // namespace scenes
