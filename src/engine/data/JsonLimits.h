#pragma once
// A cheap check of JSON text before it is parsed: how deep its brackets nest. Parsed values are
// copied and printed recursively, so text from outside is refused above a depth first.

#include <string_view>

namespace eng {

/// True when `text` has no brackets nested deeper than `maxDepth` (brackets inside strings do
/// not count).
bool JsonDepthWithin(std::string_view text, int maxDepth);

}  // namespace eng
