/*
 * Turns ad settings text into a SandboxAdConfig and back again. Parse cuts the text at commas,
 * trims each piece and hands it to ApplyPair, which checks the value and writes it into a local
 * config that starts with the defaults. The first bad pair ends the parse with nothing but the
 * error text, so a caller gets no half-applied settings.
 */
#include "platform/sandbox/SandboxAdConfig.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// Strips spaces and tabs only, so a line break stays in the text. Blank input gives an empty
// string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Accepts the text only when the whole of it is one number within lo to hi, so "0.5x" and "" both
// fail. The finite check is needed for "nan", which would pass both range comparisons because they
// are false for it.
std::optional<double> Number(const std::string& s, double lo, double hi) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi)
    return std::nullopt;
  return v;
}

// Applies one "key=value"; false with `error` set when it is not understood.
bool ApplyPair(SandboxAdConfig& c, const std::string& key, const std::string& value,
               std::string& error) {
  // Points at the field that a chance key sets; null for latency and for keys handled further
  // down.
  double* chance = key == "fill"        ? &c.fill
                   : key == "fail_load" ? &c.failLoad
                   : key == "fail_show" ? &c.failShow
                                        : nullptr;
  if (chance || key == "latency") {
    const auto v = chance ? Number(value, 0, 1) : Number(value, 0, 60);
    if (!v) {
      error = key + " must be a number " + (chance ? "from 0 to 1" : "of seconds from 0 to 60");
      return false;
    }
    (chance ? *chance : c.latency) = *v;
    return true;
  }
  if (key == "reward") {
    if (value == "never")
      c.reward = SandboxAdConfig::RewardFault::Never;
    else if (value == "twice")
      c.reward = SandboxAdConfig::RewardFault::Twice;
    else if (value == "normal")
      c.reward = SandboxAdConfig::RewardFault::None;
    else {
      error = "reward must be never, twice or normal";
      return false;
    }
    return true;
  }
  if (key == "order") {
    if (value != "reversed" && value != "normal") {
      error = "order must be reversed or normal";
      return false;
    }
    // "normal" is written too, so a later pair can undo an earlier "reversed".
    c.outOfOrder = value == "reversed";
    return true;
  }
  error = "unknown ad setting \"" + key + "\"";
  return false;
}

}  // namespace

std::optional<SandboxAdConfig> SandboxAdConfig::Parse(const std::string& text, std::string& error) {
  SandboxAdConfig c;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    item = Trim(item);
    // Empty pieces are skipped, so "fill=0.5,,latency=2," is valid, and empty text gives the
    // defaults.
    if (item.empty()) continue;
    // Splits at the first '='; "fill=0.5=1" therefore has the value "0.5=1", which Number refuses.
    const auto eq = item.find('=');
    if (eq == std::string::npos) {
      error = "\"" + item + "\" is not key=value";
      return std::nullopt;
    }
    if (!ApplyPair(c, Trim(item.substr(0, eq)), Trim(item.substr(eq + 1)), error))
      return std::nullopt;
  }
  return c;
}

std::string SandboxAdConfig::ToString() const {
  std::ostringstream out;
  // Numbers go out with the stream's default six significant digits, so a fill of 0.1234567 comes
  // back from Parse as 0.123457.
  out << "fill=" << fill << ",latency=" << latency << ",fail_load=" << failLoad
      << ",fail_show=" << failShow << ",reward="
      << (reward == RewardFault::Never   ? "never"
          : reward == RewardFault::Twice ? "twice"
                                         : "normal")
      << ",order=" << (outOfOrder ? "reversed" : "normal");
  return out.str();
}

}  // namespace platform
