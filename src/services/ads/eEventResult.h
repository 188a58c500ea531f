#pragma once
// The last event of an ad format, as the ad network controller keeps it per format.

#include <cstdint>

enum class eEventResult : std::int32_t {
  none = 0,
  failed = 1,
  loaded = 2,
  closed = 3,
  failedToLoad = 4,
  failedToShow = 5,
  rewarded = 6,
  opening = 7,
  requested = 8,
};

/// The name used in logs and the state dump ("none", "loaded", ...).
inline const char* ToString(eEventResult r) {
  switch (r) {
    case eEventResult::none:
      return "none";
    case eEventResult::failed:
      return "failed";
    case eEventResult::loaded:
      return "loaded";
    case eEventResult::closed:
      return "closed";
    case eEventResult::failedToLoad:
      return "failedToLoad";
    case eEventResult::failedToShow:
      return "failedToShow";
    case eEventResult::rewarded:
      return "rewarded";
    case eEventResult::opening:
      return "opening";
    case eEventResult::requested:
      return "requested";
  }
  return "?";
}
