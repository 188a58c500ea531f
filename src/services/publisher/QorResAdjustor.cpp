/*
 * Places listed objects by screen aspect. Both ends of a range count, and when several matching
 * rules name one object, the last in the list sets its position.
 */
#include "services/publisher/QorResAdjustor.h"

#include "engine/core/Log.h"
#include "engine/platform.h"

float QorResAdjustor::Aspect() const {
  if (cam) return cam->aspect();
  const int h = eng::Platform::ScreenHeight();
  return h > 0 ? static_cast<float>(eng::Platform::ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

void QorResAdjustor::SetRes() {
  const float a = Aspect();
  eng::Log::Info("{}", a);
  for (const AspectData& rule : listOfAspectData)
    if (rule.range.x <= a && a <= rule.range.y && rule.objToPlace)
      rule.objToPlace->transform().SetLocalPosition(rule.pos);
}
