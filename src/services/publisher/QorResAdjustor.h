#pragma once
// QorResAdjustor: before its first frame, moves chosen objects to the positions the aspect rules
// give for the camera's aspect ratio (width / height); every matching rule applies in order, so
// the last one wins for an object. Nothing is recomputed later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

struct AspectData {
  /// Lowest (x) and highest (y) aspect ratio the rule applies to, both inclusive.
  eng::Vec2 range{0.0f};
  eng::Ref<eng::GameObject> objToPlace;
  eng::Vec3 pos{0.0f};
};

class QorResAdjustor : public eng::ComponentT<QorResAdjustor> {
 public:
  eng::Ref<eng::Camera> cam;
  std::vector<AspectData> listOfAspectData;

  void OnStart() override { SetRes(); }
  void SetRes();
  /// The aspect ratio the rules read: the camera's, else the screen's.
  float Aspect() const;
};
