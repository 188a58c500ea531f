#pragma once
// Input that scripts and the driver inject: taps at a screen point and clicks on a button found
// in the "buttons" section of the state dump. Points are window pixels with the origin at the
// top left, like the button rectangles; they are turned into engine input coordinates here.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

struct ScreenPoint {
  float x = 0;  // pixels from the left
  float y = 0;  // pixels from the top
};

/// Reads a point: pixels, or fractions of the screen when `units` is "frac", or (when `units` is
/// empty) when both values lie in 0..1 and at least one is written with a decimal point.
/// Returns nothing and sets `error` for values that are not numbers or lie off the screen.
std::optional<ScreenPoint> ResolvePoint(const nlohmann::json& x, const nlohmann::json& y,
                                        const std::string& units, std::string& error);

/// The centre of the topmost (last listed) visible button whose "name" (or, when `name` is
/// null, "label") matches.
std::optional<ScreenPoint> FindButton(const std::string* name, const std::string* label,
                                      std::string& error);

/// Queues a press this frame and a release the next at the point.
void QueueTapAt(ScreenPoint p);

}  // namespace app
