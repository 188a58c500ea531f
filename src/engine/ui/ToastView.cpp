/*
 * Builds the current toast as two draw items, the pill first and the text after it, so the text
 * lies on top. Sizes scale with screen width against a 1080 reference.
 */
#include "engine/ui/ToastView.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/platform/Toasts.h"

namespace eng::ui {

namespace {
constexpr float kReferenceWidth = 1080.0f;
constexpr float kFadeSeconds = 0.25f;
}  // namespace

void AppendToastItems(std::vector<DrawItem>& out, const SpriteRef& pill) {
  const Toast* toast = Toasts::Current();
  if (!toast || toast->text.empty()) return;
  const float w = static_cast<float>(Platform::ScreenWidth());
  const float h = static_cast<float>(Platform::ScreenHeight());
  if (w <= 0 || h <= 0) return;
  const float scale = w / kReferenceWidth;
  const float font = 46.0f * scale;
  // A rough width from the length of the text; the pill stays inside the screen.
  const float textWidth =
      std::min(w * 0.86f, font * 0.56f * static_cast<float>(toast->text.size()));
  const glm::vec2 centre{w * 0.5f, h * 0.16f};
  // At width 1080, ten bytes of text give a textWidth of 257.6 and half extents of 176.8 by 53.
  const glm::vec2 half{textWidth * 0.5f + 48.0f * scale, font * 0.5f + 30.0f * scale};
  // Stays at 1 until the last 0.25 seconds, then falls linearly: 0.125 seconds left gives 0.5.
  const float alpha = std::clamp(toast->timeLeft / kFadeSeconds, 0.0f, 1.0f);

  DrawItem back;
  back.kind = DrawItem::Image;
  back.min = centre - half;
  back.max = centre + half;
  back.sprite = pill;
  back.color = {0.10f, 0.10f, 0.12f, 0.88f * alpha};
  out.push_back(back);

  DrawItem text;
  text.kind = DrawItem::Text;
  text.min = back.min;
  text.max = back.max;
  text.text = toast->text;
  text.fontPixels = font;
  text.color = {1.0f, 1.0f, 1.0f, alpha};
  text.align = TextAlign::Center;
  out.push_back(text);
}

}  // namespace eng::ui
