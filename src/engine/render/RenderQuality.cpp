/*
 * Maps quality levels to render settings and names, and works out which level applies from a flag,
 * a stored name, the GL renderer string or a measured frame time. The functions keep no state, so
 * the caller decides the order in which these sources are asked.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

QualitySettings SettingsFor(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      // The values follow the field order of QualitySettings. Only this level sets the last one,
      // shadowDepthBits; the others keep its default of 24.
      return {0, 1024, 4, false, 0.4f, 16};
    case QualityLevel::Medium:
      return {2, 1024, 8, true, 0.7f};
    case QualityLevel::High:
      break;
  }
  return {4, 2048, 12, true, 1.0f};
}

std::optional<QualityLevel> ParseQuality(std::string_view name) {
  if (name == "low") return QualityLevel::Low;
  if (name == "medium") return QualityLevel::Medium;
  if (name == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* QualityName(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Medium:
      return "medium";
    case QualityLevel::High:
      break;
  }
  return "high";
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

QualityLevel QualityForRenderer(std::string_view glRenderer) {
  // On CPU rasterisers multisampling and big shadow maps cost whole frames.
  return IsSoftwareRasteriser(glRenderer) ? QualityLevel::Low : QualityLevel::High;
}

QualityLevel LowerForProbe(QualityLevel fromRenderer, double probeMs) {
  // The limits are exclusive: 4.0 ms is still High, 7 ms gives Medium and 12 ms gives Low.
  QualityLevel probed = probeMs > kProbeLowMs      ? QualityLevel::Low
                        : probeMs > kProbeMediumMs ? QualityLevel::Medium
                                                   : QualityLevel::High;
  // Relies on the enum running from Low to High, so the smaller value is the cheaper level.
  return static_cast<int>(probed) < static_cast<int>(fromRenderer) ? probed : fromRenderer;
}

std::optional<QualityLevel> KnownQuality(std::optional<QualityLevel> flag,
                                         std::string_view stored) {
  if (flag) return flag;
  return ParseQuality(stored);
}

}  // namespace eng
