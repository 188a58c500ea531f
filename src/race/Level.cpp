/*
 * Overwrites only the height of the object named "FailTrigger"; without one, nothing happens.
 */
#include "race/Level.h"

namespace race {

void Level::OnStart() {
  eng::GameObject* fail = eng::GameObject::Find("FailTrigger");
  if (!fail) return;
  eng::Vec3 p = fail->transform().position();
  p.y = static_cast<float>(failTriggerDepth);
  fail->transform().SetPosition(p);
}

}  // namespace race
