/*
 * Ticks the services, then the toasts, and only then asks for the cannot-save toast, so this
 * frame's time is not taken from it.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/platform.h"
#include "engine/platform/Toasts.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

namespace eng {

void PlatformSystem::Update(float) {
  const float real = Time::unscaledDeltaTime();
  Platform::Get().Update(real);
  Toasts::Update(real);
  if (Prefs::TakeCannotSaveNotice()) Platform::Get().ShowToast(Prefs::kCannotSaveToast, 3.0f);
}

}  // namespace eng
