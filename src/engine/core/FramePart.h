#pragma once
// The parts a frame's time is split into when frames are timed (FrameTimer.h): the game's own
// work, the UI draw list, the renderer and the window's swap.

#include <cstddef>

namespace eng {

/// Logic is the engine's frame apart from the systems that build or draw the picture; Events
/// and Present are the window's, around the engine's frame.
enum class FramePart { Events, Logic, UiList, Draw, Present };
inline constexpr std::size_t kFramePartCount = 5;

}  // namespace eng
