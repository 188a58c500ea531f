/*
 * Turns a progress fraction into an eased one and converts curves to and from their names.
 * EaseValue settles both ends itself and passes the range between them to Tweeny's easing
 * functions or to SpringCurve. Name lookup folds both spellings to one form and uses the position
 * in kNames as the enum value, so the table and the enum must keep the same order.
 */
#include "engine/tween/Ease.h"

// Tweeny needs the fixed-width integer types before its own headers.
#include <cstdint>

#include <tweeny/tweeny.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace eng {

namespace {

using E = tweeny::easing;

// The "spring" curve: overshoots, settles back and lands exactly on 1.
float SpringCurve(float t) {
  // Needs t between 0 and 1, which EaseValue ensures by returning early at the ends; above 1 the
  // base of pow would be negative and the result NaN. The fading pow term shrinks the swing to
  // nothing, and at t = 1 both the wave and the last factor are 1.
  constexpr float kPi = 3.14159265358979f;
  float wave = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
  return wave * (1.0f + 1.2f * (1.0f - t));
}

// Indexed by the numeric value of Ease: Linear is 0, OutBack 23 and Spring 31. Inserting a curve
// in only one of the two lists would shift the names of those after it.
constexpr std::array<const char*, 32> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce", "Spring"};

// Drops separators and case, so "Out-Back" and "out_back" both become "outback".
std::string Fold(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != '-' && c != '_' && c != ' ') out += static_cast<char>(std::tolower(c));
  return out;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends skip the curve formulas, whose rounding could miss 0 or 1; the tween system relies on
  // this to land exactly on its end values.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // With ends 0 and 1, the interpolated value that Tweeny returns is the eased fraction itself.
  const float a = 0.0f, b = 1.0f;
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, a, b);
    case Ease::InSine:
      return E::sinusoidalIn.run(t, a, b);
    case Ease::OutSine:
      return E::sinusoidalOut.run(t, a, b);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, a, b);
    case Ease::InQuad:
      return E::quadraticIn.run(t, a, b);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, a, b);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, a, b);
    case Ease::InCubic:
      return E::cubicIn.run(t, a, b);
    case Ease::OutCubic:
      return E::cubicOut.run(t, a, b);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, a, b);
    case Ease::InQuart:
      return E::quarticIn.run(t, a, b);
    case Ease::OutQuart:
      return E::quarticOut.run(t, a, b);
    case Ease::InOutQuart:
      return E::quarticInOut.run(t, a, b);
    case Ease::InQuint:
      return E::quinticIn.run(t, a, b);
    case Ease::OutQuint:
      return E::quinticOut.run(t, a, b);
    case Ease::InOutQuint:
      return E::quinticInOut.run(t, a, b);
    case Ease::InExpo:
      return E::exponentialIn.run(t, a, b);
    case Ease::OutExpo:
      return E::exponentialOut.run(t, a, b);
    case Ease::InOutExpo:
      return E::exponentialInOut.run(t, a, b);
    case Ease::InCirc:
      return E::circularIn.run(t, a, b);
    case Ease::OutCirc:
      return E::circularOut.run(t, a, b);
    case Ease::InOutCirc:
      return E::circularInOut.run(t, a, b);
    case Ease::InBack:
      return E::backIn.run(t, a, b);
    case Ease::OutBack:
      return E::backOut.run(t, a, b);
    case Ease::InOutBack:
      return E::backInOut.run(t, a, b);
    case Ease::InElastic:
      return E::elasticIn.run(t, a, b);
    case Ease::OutElastic:
      return E::elasticOut.run(t, a, b);
    case Ease::InOutElastic:
      return E::elasticInOut.run(t, a, b);
    case Ease::InBounce:
      return E::bounceIn.run(t, a, b);
    case Ease::OutBounce:
      return E::bounceOut.run(t, a, b);
    case Ease::InOutBounce:
      return E::bounceInOut.run(t, a, b);
    case Ease::Spring:
      return SpringCurve(t);
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  const std::string folded = Fold(name);
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (Fold(kNames[i]) == folded) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  // A negative value becomes a huge unsigned one, so the single comparison below rejects both
  // sides of the range.
  auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace eng
