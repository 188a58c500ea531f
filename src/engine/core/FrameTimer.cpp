#include "engine/core/FrameTimer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/time/Time.h"

namespace eng {

namespace {

constexpr double kFrame60 = 1.0 / 60.0;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Nearest-rank percentile of `values` (reordered).
double Percentile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  const auto rank = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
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
  s.p95 = Percentile(values, 0.95);
  return s;
}

}  // namespace

double FrameRecord::GameLogic() const {
  return Of(FramePart::Events) + Of(FramePart::Logic) + Of(FramePart::UiList);
}

FrameTimer::FrameTimer(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {
  // A long windowed run stays free of reallocation for its first ten minutes.
  frames_.reserve(60 * 600);
}

void FrameTimer::BeginFrame() {
  inFrame_ = true;
  current_ = FrameRecord{};
  frameStart_ = Now();
  current_.at = Time::unscaledTime();
}

void FrameTimer::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  current_.total = Now() - frameStart_;
  frames_.push_back(current_);
}

void FrameTimer::Add(FramePart part, double seconds) {
  current_.seconds[static_cast<std::size_t>(part)] += seconds;
}

FrameTimer::Summary FrameTimer::Summarise(double fromSeconds) const {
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
  return s;
}

std::string FrameTimer::Report(double fromSeconds) const {
  const Summary s = Summarise(fromSeconds);
  std::string out;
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
  row("renderer", s.draw);
  row("present (swap)", s.present);
  row("whole frame", s.total);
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
  return {{"frames", s.frames},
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
}

}  // namespace eng
