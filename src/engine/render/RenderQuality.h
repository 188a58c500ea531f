#pragma once
// Renderer quality levels: what each one draws (anti-aliasing, shadow detail, fog) and which level
// a start uses. Software renderers get the cheap level; real GPUs keep the full look.

#include <optional>
#include <string_view>

namespace eng {

enum class QualityLevel { Low, Medium, High };

struct QualitySettings {
  int msaaSamples = 4;       // 0: no multisampling
  int shadowMapSize = 2048;  // texels per side
  int shadowTaps = 12;       // filter taps per shadowed pixel (1..12)
  bool fog = true;
  float particleShare = 1;  // share of the authored particles that effects emit
  // 16 halves the shadow map's memory; over the sun's depth range a step is still a few mm.
  int shadowDepthBits = 24;
};

QualitySettings SettingsFor(QualityLevel level);
/// "low", "medium" or "high"; anything else is no level.
std::optional<QualityLevel> ParseQuality(std::string_view name);
const char* QualityName(QualityLevel level);
/// Whether a GL_RENDERER string names one of Mesa's CPU rasterisers.
bool IsSoftwareRasteriser(std::string_view glRenderer);
/// The level for a GL_RENDERER string: low on CPU rasterisers, high on everything else.
QualityLevel QualityForRenderer(std::string_view glRenderer);
/// The level known before the GL driver is asked: the flag, else a valid stored setting.
std::optional<QualityLevel> KnownQuality(std::optional<QualityLevel> flag, std::string_view stored);
/// The level after the start-up frame-time probe: the renderer's level, lowered when the probe's
/// frame (milliseconds) shows the GPU is too slow for it. Never raised.
QualityLevel LowerForProbe(QualityLevel fromRenderer, double probeMs);
/// Probe frames slower than these lower the level to medium and to low.
inline constexpr double kProbeMediumMs = 4.0, kProbeLowMs = 10.0;

/// Preference key of the level chosen on an earlier start.
inline constexpr const char* kQualityPrefKey = "renderQuality";

}  // namespace eng
