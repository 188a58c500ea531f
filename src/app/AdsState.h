#pragma once
// The "ads" section of the state dump: each format's state in the ad network controller, and
// what the sandbox network is loading and showing.

#include <nlohmann/json.hpp>

namespace app {

nlohmann::json AdsState();
/// Registers the section with the debug state.
void RegisterAdsState();

}  // namespace app
