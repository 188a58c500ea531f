#include "ui/RaceTrackPicker.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "ui/SoundManager.h"
#include "ui/sounds/GameClips.h"

namespace {

// The level and track pairs already reported: a level is raced again and again, its mistake
// needs saying once.
struct ReportedTracks {
  std::set<std::pair<std::string, std::string>> pairs;
};

// A track name nobody made still races to the first track; the level's author hears about it.
void WarnIfUnknown(const race::Level& level) {
  if (level.music.empty()) return;
  const auto& known = GameClips::RaceTrackNames();
  if (std::find(known.begin(), known.end(), level.music) != known.end()) return;
  auto& reported = eng::EngineContext::Current().Get<ReportedTracks>().pairs;
  if (!reported.emplace(level.gameObject().Name(), level.music).second) return;
  eng::Log::Warning("{}: unknown music \"{}\", playing {}", level.gameObject().Name(), level.music,
                    known.front());
}

}  // namespace

std::string RaceTrackPicker::FieldedLevelTrack() {
  const race::Level* level = BaseGame::GameManager::currentLevel.Get();
  return level ? level->music : std::string();
}

void RaceTrackPicker::OnCreate() {
  SoundManager* sm = GetComponent<SoundManager>();
  if (!sm || sm->bg_music_clip.empty()) return;
  if (const race::Level* level = BaseGame::GameManager::currentLevel.Get()) WarnIfUnknown(*level);
  sm->bg_music_clip[0] = GameClips::RaceTrack(FieldedLevelTrack());
}
