#pragma once
// How the sandbox ad network behaves: fill rate, load latency and the faults it can be told to
// make, read from a text such as "fill=0.5,latency=2,fail_show=0.1" (--ads or PD_ADS).

#include <optional>
#include <string>

namespace platform {

struct SandboxAdConfig {
  /// What the network does with an earned reward.
  enum class RewardFault { None, Never, Twice };

  /// Chance that a load is answered with an advert (else "no fill").
  double fill = 1.0;
  /// Real seconds a load takes.
  double latency = 1.0;
  /// Chance that a load fails with a network error, before the fill is decided.
  double failLoad = 0.0;
  /// Chance that showing a rewarded, rewarded-interstitial or app-open advert fails.
  double failShow = 0.0;
  RewardFault reward = RewardFault::None;
  /// The reward event comes after the closed event instead of before it.
  bool outOfOrder = false;

  /// Parses "key=value" pairs separated by commas: fill, latency, fail_load, fail_show (numbers;
  /// chances 0..1, latency 0..60 s), reward=never|twice|normal, order=reversed|normal.
  /// Unknown keys and bad values are errors (returned in `error`).
  static std::optional<SandboxAdConfig> Parse(const std::string& text, std::string& error);
  /// The same text form.
  std::string ToString() const;
};

}  // namespace platform
