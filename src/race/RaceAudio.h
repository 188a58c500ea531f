#pragma once
// The race's sound effects go through the sound manager's effect channels.

namespace race {

/// Clip indices beyond the ones the race has always used: source 2 the spring, source 3 the
/// countdown's ticks and its "Go".
constexpr int kCoinClip = 0;
constexpr int kSpringClip = 6;
constexpr int kCountdownTickClip = 3;
constexpr int kCountdownGoClip = 4;

/// Plays effect `index` of the second effect channel at once (when a sound manager exists).
/// The coin climbs in pitch while coins come in quick succession.
void PlaySource2Clip(int index);
/// Plays effect `index` of the third effect channel at once (when a sound manager exists).
void PlaySource3Clip(int index);

}  // namespace race
