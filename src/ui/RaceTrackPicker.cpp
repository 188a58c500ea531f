#include "ui/RaceTrackPicker.h"

#include "engine/core/GameObject.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "ui/SoundManager.h"
#include "ui/sounds/GameClips.h"

std::string RaceTrackPicker::FieldedLevelTrack() {
  const race::Level* level = BaseGame::GameManager::currentLevel.Get();
  return level ? level->music : std::string();
}

void RaceTrackPicker::OnCreate() {
  SoundManager* sm = GetComponent<SoundManager>();
  if (!sm || sm->bg_music_clip.empty()) return;
  sm->bg_music_clip[0] = GameClips::RaceTrack(FieldedLevelTrack());
}
