/*
 * Saves the default font cache and the GL program cache through one shared writer. AfterFrame
 * hands over a cache when its rule says so, Finish whatever is left at the end, and both then log
 * the writer's failures.
 */
#include "app/CacheSaving.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/gl/ProgramCache.h"

namespace app {

CacheSaving::CacheSaving() {
  caches_.push_back({.changes = [] { return std::uint64_t{eng::Font::DefaultCacheChanges()}; },
                     .take = eng::Font::TakeDefaultCache});
  caches_.push_back(
      {.changes = eng::gl::ProgramCache::Changes, .take = eng::gl::ProgramCache::Take});
}

void CacheSaving::Hand(Cache& cache) {
  if (std::optional<eng::FileContents> file = cache.take()) writer_.Write(std::move(*file));
}

void CacheSaving::ReportFailures() {
  for (const std::string& failure : writer_.TakeFailures())
    eng::Log::Warning("cache not saved: {}", failure);
}

void CacheSaving::AfterFrame(double now, bool paused) {
  // True only on the first paused frame, so a long pause does not force a write every frame.
  const bool sentAway = paused && !wasPaused_;
  wasPaused_ = paused;
  for (Cache& cache : caches_) {
    // The rule sees every frame's count, so its timing holds after a write out of turn too.
    if (cache.rule.Due(cache.changes(), now) || sentAway) Hand(cache);
  }
  ReportFailures();
}

void CacheSaving::Finish() {
  for (Cache& cache : caches_) Hand(cache);
  // Flushing comes before the report, so failures of these last writes are logged too.
  writer_.Flush();
  ReportFailures();
}

}  // namespace app
