/*
 * Turns clock readings taken around each frame into stored records, and those into medians, 95th
 * percentiles and per-frame means. BeginFrame clears the open record and takes the start reading,
 * Add accumulates spans into its parts, and EndFrame measures the whole and appends the record to
 * frames_. Summarise reduces the records from a given time on. Report and ToJson both format its
 * result, so text and JSON agree. Times stay in seconds until they are written out in
 * microseconds.
 */
#include "engine/core/FrameTimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/time/Time.h"

namespace eng {

namespace {

// Seconds in a 60 Hz frame, the divisor for the game logic's share: 0.002 s of logic is 100 *
// 0.002 * 60 = 12 %.
constexpr double kFrame60 = 1.0 / 60.0;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nearest-rank percentile of `values` (reordered).
double Percentile(std::vector<double>& values, double share) {
  // With no values, size() - 1 below would wrap round, so an empty selection reports zero.
  if (values.empty()) return 0;
  // Adding 0.5 before the cast rounds to the nearest index. For ten values the median is index 5
  // (0.5 * 9 + 0.5 = 5) and the 95th percentile index 9 (9.05 cut to 9), the largest.
  const auto rank = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
  // Puts in place just the value that a full sort would leave at `rank`, which is cheaper than
  // sorting.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.end());
  return values[rank];
}

template <class Pick>
FrameTimer::Spread SpreadOf(const std::vector<const FrameRecord*>& frames, Pick pick) {
  std::vector<double> values;
  values.reserve(frames.size());
  for (const FrameRecord* f : frames) values.push_back(pick(*f));
  FrameTimer::Spread s;
  s.median = Percentile(values, 0.5);
  // The first call has reordered `values`, which does not matter here: the pick depends on the
  // values, not on their order.
  s.p95 = Percentile(values, 0.95);
  return s;
}

template <class Pick>
FrameTimer::Counts CountsOf(const std::vector<const FrameRecord*>& frames, Pick pick) {
  FrameTimer::Counts c;
  // Without frames the means stay zero; dividing by n would give NaN.
  if (frames.empty()) return c;
  for (const FrameRecord* f : frames) {
    const ThreadUsage u = pick(*f);
    c.waits += double(u.waits);
    c.preemptions += double(u.preemptions);
    c.minorFaults += double(u.minorFaults);
  }
  const double n = double(frames.size());
  c.waits /= n;
  c.preemptions /= n;
  c.minorFaults /= n;
  return c;
}

}  // namespace

double FrameRecord::GameLogic() const {
  return Of(FramePart::Events) + Of(FramePart::Logic) + Of(FramePart::UiList);
}

// Must cover the same parts as GameLogic, because Summarise subtracts these CPU seconds from that
// wall time.
ThreadUsage FrameRecord::GameLogicUsage() const {
  return UsageOf(FramePart::Events) + UsageOf(FramePart::Logic) + UsageOf(FramePart::UiList);
}

// An empty clock is replaced by the steady clock, but an empty probe stays empty: that is what
// tracksUsage tests.
FrameTimer::FrameTimer(Clock clock, UsageProbe usage)
    : clock_(clock ? std::move(clock) : Clock(SteadySeconds)), usage_(std::move(usage)) {
  // A long windowed run stays free of reallocation for its first ten minutes.
  frames_.reserve(60 * 600);
}

void FrameTimer::BeginFrame() {
  inFrame_ = true;
  // Starts from zero, since Add accumulates; a frame that was begun but not ended is dropped here.
  current_ = FrameRecord{};
  frameStart_ = Now();
  // Taken from the engine's time, not from clock_, because Summarise compares it with
  // `fromSeconds`.
  current_.at = Time::unscaledTime();
}

void FrameTimer::EndFrame() {
  // An end without a matching begin adds no record, so a repeated call cannot store a frame twice.
  if (!inFrame_) return;
  inFrame_ = false;
  const FrameReading spent = Now() - frameStart_;
  current_.total = spent.wall;
  current_.totalUsage = spent.usage;
  frames_.push_back(current_);
}

void FrameTimer::Add(FramePart part, const FrameReading& spent) {
  const auto i = static_cast<std::size_t>(part);
  // Adds rather than assigns, so a part can be timed in pieces: Logic spans of 1 ms and 2 ms give
  // 3 ms.
  current_.seconds[i] += spent.wall;
  current_.usage[i] += spent.usage;
}

FrameTimer::Summary FrameTimer::Summarise(double fromSeconds) const {
  // Pointers into frames_ avoid copying the records; they hold because frames_ does not change
  // during this call.
  std::vector<const FrameRecord*> picked;
  for (const FrameRecord& f : frames_)
    if (f.at >= fromSeconds) picked.push_back(&f);
  Summary s;
  s.frames = picked.size();
  s.gameLogic = SpreadOf(picked, [](const FrameRecord& f) { return f.GameLogic(); });
  s.events = SpreadOf(picked, [](const FrameRecord& f) { return f.Of(FramePart::Events); });
  s.uiList = SpreadOf(picked, [](const FrameRecord& f) { return f.Of(FramePart::UiList); });
  s.draw = SpreadOf(picked, [](const FrameRecord& f) { return f.Of(FramePart::Draw); });
  s.present = SpreadOf(picked, [](const FrameRecord& f) { return f.Of(FramePart::Present); });
  s.total = SpreadOf(picked, [](const FrameRecord& f) { return f.total; });
  s.gameLogicCpu =
      SpreadOf(picked, [](const FrameRecord& f) { return f.GameLogicUsage().cpuSeconds; });
  // Subtracts within each frame before ranking. Wall times 5, 6, 9 with CPU times 5, 6, 1 give
  // differences 0, 0, 8 and a median of 0, while the difference of the two medians would be 6 - 5
  // = 1.
  s.gameLogicOffCpu = SpreadOf(
      picked, [](const FrameRecord& f) { return f.GameLogic() - f.GameLogicUsage().cpuSeconds; });
  s.drawCpu =
      SpreadOf(picked, [](const FrameRecord& f) { return f.UsageOf(FramePart::Draw).cpuSeconds; });
  s.totalCpu = SpreadOf(picked, [](const FrameRecord& f) { return f.totalUsage.cpuSeconds; });
  s.gameLogicCounts = CountsOf(picked, [](const FrameRecord& f) { return f.GameLogicUsage(); });
  s.totalCounts = CountsOf(picked, [](const FrameRecord& f) { return f.totalUsage; });
  return s;
}

std::string FrameTimer::Report(double fromSeconds) const {
  const Summary s = Summarise(fromSeconds);
  std::string out;
  // One buffer serves all the lines, so each is appended to `out` before the next is formatted;
  // snprintf cuts a longer line short instead of overrunning it.
  char line[200];
  std::snprintf(line, sizeof line,
                "frame times: %zu frames from %.1f s on, median / 95th percentile in us\n",
                s.frames, fromSeconds);
  out += line;
  auto row = [&](const char* name, const Spread& v) {
    std::snprintf(line, sizeof line, "  %-34s %8.1f / %8.1f\n", name, v.median * 1e6, v.p95 * 1e6);
    out += line;
  };
  row("game logic (events, frame, UI list)", s.gameLogic);
  row("  of which the window's events", s.events);
  row("  of which the UI draw list", s.uiList);
  const bool usage = tracksUsage();
  auto counts = [&](const Counts& c) {
    std::snprintf(line, sizeof line,
                  "    per frame (means): %.2f waits, %.2f pre-emptions, %.2f minor page faults\n",
                  c.waits, c.preemptions, c.minorFaults);
    out += line;
  };
  // Without a probe the usage readings are all zero, and the whole wall time would show as off the
  // CPU, so these rows are left out.
  if (usage) {
    row("  of which on the CPU", s.gameLogicCpu);
    row("  of which off the CPU", s.gameLogicOffCpu);
    counts(s.gameLogicCounts);
  }
  row("renderer", s.draw);
  if (usage) row("  of which on the CPU", s.drawCpu);
  row("present (swap)", s.present);
  row("whole frame", s.total);
  if (usage) {
    row("  of which on the CPU", s.totalCpu);
    counts(s.totalCounts);
  }
  std::snprintf(line, sizeof line,
                "game logic share of a 60 Hz frame: median %.2f %%, 95th percentile %.2f %%\n",
                100 * s.gameLogic.median / kFrame60, 100 * s.gameLogic.p95 / kFrame60);
  out += line;
  return out;
}

nlohmann::json FrameTimer::ToJson(double fromSeconds) const {
  const Summary s = Summarise(fromSeconds);
  auto us = [](const Spread& v) {
    return nlohmann::json{{"median", v.median * 1e6}, {"p95", v.p95 * 1e6}};
  };
  auto counts = [](const Counts& c) {
    return nlohmann::json{
        {"waits", c.waits}, {"preemptions", c.preemptions}, {"minorFaults", c.minorFaults}};
  };
  nlohmann::json out = {{"frames", s.frames},
                        {"fromSeconds", fromSeconds},
                        {"gameLogicUs", us(s.gameLogic)},
                        {"eventsUs", us(s.events)},
                        {"uiListUs", us(s.uiList)},
                        {"drawUs", us(s.draw)},
                        {"presentUs", us(s.present)},
                        {"wholeFrameUs", us(s.total)},
                        {"gameLogicSharePct",
                         {{"median", 100 * s.gameLogic.median / kFrame60},
                          {"p95", 100 * s.gameLogic.p95 / kFrame60}}}};
  // The CPU and count keys are absent, not zero, when usage is not tracked; a reader of the JSON
  // has to allow for that.
  if (!tracksUsage()) return out;
  out["gameLogicCpuUs"] = us(s.gameLogicCpu);
  out["gameLogicOffCpuUs"] = us(s.gameLogicOffCpu);
  out["drawCpuUs"] = us(s.drawCpu);
  out["wholeFrameCpuUs"] = us(s.totalCpu);
  out["gameLogicPerFrame"] = counts(s.gameLogicCounts);
  out["wholeFramePerFrame"] = counts(s.totalCounts);
  return out;
}

}  // namespace eng
