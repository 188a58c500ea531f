#pragma once
// The race's sound effects go through the sound manager's effect channels.

namespace race {

/// Plays effect `index` of the second effect channel at once (when a sound manager exists).
void PlaySource2Clip(int index);
/// Plays effect `index` of the third effect channel at once (when a sound manager exists).
void PlaySource3Clip(int index);

}  // namespace race
