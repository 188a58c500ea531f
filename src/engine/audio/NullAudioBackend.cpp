/*
 * Records voices in a map instead of playing them; an entry stays until Stop removes it, as
 * nothing here ends a voice by time.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/time/Time.h"

namespace eng {

VoiceId NullAudioBackend::Start(const AudioClip& clip, const VoiceStart& start) {
  if (!clip) return 0;
  VoiceId id = next_++;
  // Id 0 means no voice, so a counter that wraps round skips to 1.
  if (next_ == 0) next_ = 1;
  voices_[id] = Voice{clip, start, false};
  ++started_;
  recent_.push_back({clip.name(), Time::frameCount()});
  // The 257th start pushes out the oldest.
  if (recent_.size() > kStartLog) recent_.pop_front();
  return id;
}

// Erasing an unknown id, 0 included, changes nothing.
void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.start.volume = volume;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace eng
