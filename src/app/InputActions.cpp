/*
 * Turns screen points and button names into taps in the engine's input queue. ResolvePoint and
 * FindButton both produce a window-pixel point or an error text, and QueueTapAt converts that
 * point for the engine, so the vertical flip happens in one place.
 */
#include "app/InputActions.h"

#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/platform.h"

namespace app {

std::optional<ScreenPoint> ResolvePoint(const nlohmann::json& x, const nlohmann::json& y,
                                        const std::string& units, std::string& error) {
  if (!x.is_number() || !y.is_number()) {
    error = "x and y must be numbers";
    return std::nullopt;
  }
  if (!units.empty() && units != "px" && units != "frac") {
    error = "units must be \"px\" or \"frac\"";
    return std::nullopt;
  }
  const double vx = x.get<double>(), vy = y.get<double>();
  const double w = eng::Platform::ScreenWidth(), h = eng::Platform::ScreenHeight();
  bool frac = units == "frac";
  // Whole numbers alone mean pixels: 1 and 1 is the pixel (1, 1), while 0.5 and 1 is the middle of
  // the bottom edge. With 0.5 and 300 one value exceeds 1, so both are pixels.
  if (units.empty())
    frac = vx >= 0 && vx <= 1 && vy >= 0 && vy <= 1 && (x.is_number_float() || y.is_number_float());
  ScreenPoint p{static_cast<float>(frac ? vx * w : vx), static_cast<float>(frac ? vy * h : vy)};
  // The far edges are allowed, so that a fraction of exactly 1 is accepted.
  if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) {
    error = "the point lies off the screen";
    return std::nullopt;
  }
  return p;
}

std::optional<ScreenPoint> FindButton(const std::string* name, const std::string* label,
                                      std::string& error) {
  const nlohmann::json buttons = eng::DebugState::SectionValue("buttons");
  const std::string* wanted = name ? name : label;
  const char* field = name ? "name" : "label";
  if (!wanted) {
    error = "click needs \"name\" or \"label\"";
    return std::nullopt;
  }
  if (buttons.is_array()) {
    // Listed in drawing order: the last match is the one on top.
    for (auto bi = buttons.rbegin(); bi != buttons.rend(); ++bi) {
      const auto& b = *bi;
      const auto it = b.find(field);
      if (it == b.end() || !it->is_string() || it->get<std::string>() != *wanted) continue;
      // The rectangle is left, top, width, height: [100, 40, 200, 60] has its centre at (200, 70).
      const auto& r = b.at("rect");
      return ScreenPoint{r.at(0).get<float>() + r.at(2).get<float>() / 2,
                         r.at(1).get<float>() + r.at(3).get<float>() / 2};
    }
  }
  error = std::string("no visible button with ") + field + " \"" + *wanted + "\"";
  return std::nullopt;
}

// On a screen 1920 pixels high, a point 100 from the top is queued at 1820 from the bottom.
void QueueTapAt(ScreenPoint p) {
  // Engine input has its origin at the bottom left.
  eng::Input::QueueTap(eng::Vec2(p.x, static_cast<float>(eng::Platform::ScreenHeight()) - p.y));
}

}  // namespace app
