#include "race/LevelCatalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/EngineContext.h"

namespace race {
namespace {

struct FileStamp {
  std::string path;
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// What the folder held when it was last parsed; a listing that differs reads it again.
struct CatalogState {
  std::string folder;
  std::vector<FileStamp> stamps;
  bool valid = false;
  LevelCatalog catalog;
};

bool ListLevelFiles(const std::string& folder, std::vector<FileStamp>& out) {
  out.clear();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    FileStamp s;
    s.path = entry.path().string();
    s.written = entry.last_write_time(ec);
    if (ec) return false;
    s.size = entry.file_size(ec);
    if (ec) return false;
    out.push_back(std::move(s));
  }
  if (ec) return false;
  std::sort(out.begin(), out.end(),
            [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
  return true;
}

}  // namespace

const LevelCatalog& CachedLevelFolder(const std::string& folder) {
  CatalogState& state = eng::EngineContext::Current().Get<CatalogState>();
  std::vector<FileStamp> stamps;
  // An unreadable folder is never cached: its error line comes from a fresh read each time.
  const bool listed = ListLevelFiles(folder, stamps);
  if (listed && state.valid && state.folder == folder && state.stamps == stamps) {
    return state.catalog;
  }
  LevelCatalog fresh;
  fresh.levels =
      std::make_shared<const std::vector<LevelData>>(LoadLevelFolder(folder, fresh.errors));
  state.catalog = std::move(fresh);
  state.folder = folder;
  state.stamps = std::move(stamps);
  state.valid = listed;
  return state.catalog;
}

}  // namespace race
