#pragma once
// Easing curves for tweens: the published Penner family (through Tweeny) plus "spring", and
// their names for data files.

#include <optional>
#include <string_view>

namespace eng {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,
};
// clang-format on

/// The eased fraction at `t` in [0, 1]; exactly 0 at t <= 0 and exactly 1 at t >= 1 for every
/// curve (back, elastic and spring may leave [0, 1] in between).
float EaseValue(Ease ease, float t);

/// "OutBack", "outBack", "out-back" and "out_back" all name Ease::OutBack; nullopt if unknown.
std::optional<Ease> EaseFromName(std::string_view name);
/// The canonical name, e.g. "OutBack".
const char* EaseName(Ease ease);

}  // namespace eng
