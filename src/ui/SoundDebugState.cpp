/*
 * Builds a JSON snapshot of the audio state for the engine's state dump. The class-wide switches
 * and the coin streak are readable without a sound manager, so they go in first; the per-source
 * entries are added only when one exists.
 */
#include "ui/SoundDebugState.h"

#include "engine/data/DebugState.h"
#include "race/RaceSoundHook.h"
#include "ui/SoundManager.h"

namespace {
nlohmann::json SourceState(const eng::Ref<eng::AudioSource>& source) {
  // A missing source becomes JSON null, which keeps it apart from a source that is present but has
  // no clip, whose clip name is empty.
  if (!source) return nullptr;
  return {{"clip", source->clip() ? source->clip().name() : ""},
          {"playing", source->isPlaying()},
          {"loop", source->loop()},
          {"pitch", source->pitch()},
          {"mute", source->mute()}};
}
}  // namespace

nlohmann::json SoundDebugState() {
  nlohmann::json out = {{"ismutemusic", SoundManager::ismutemusic},
                        {"ismutesound", SoundManager::ismutesound},
                        {"coinStreak", race::RaceSoundHook::coinStreak.steps()}};
  SoundManager* sm = SoundManager::obj.Get();
  out["manager"] = sm != nullptr;
  if (!sm) return out;
  out["music"] = sm->MUSICSOURCE.empty() ? nullptr : SourceState(sm->MUSICSOURCE[0]);
  out["raceTrack"] = sm->bg_music_clip.empty() ? "" : sm->bg_music_clip[0].name();
  out["source1"] = SourceState(sm->SORUCE1);
  out["source2"] = SourceState(sm->SOURCE2);
  out["source3"] = SourceState(sm->SOURCE3);
  out["source4"] = SourceState(sm->SOURCE4);
  return out;
}

void RegisterSoundDebugState() { eng::DebugState::Register("sound", SoundDebugState); }
