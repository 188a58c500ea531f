#pragma once
// The route reveal styles and the scale arithmetic of one reveal step, kept apart from the
// component so the growth rules can be checked without a scene.

#include <cstdint>

#include <glm/glm.hpp>

namespace race {

/// How a platform piece grows: along local forward, uniformly from nothing, or along local up.
enum class pathAnimType : std::int32_t { type1 = 0, type2 = 1, type3 = 2 };

/// The scale a piece snaps to when the followed runner comes within one path object of it.
inline constexpr float kRevealSnapScale = 0.79f;

/// The collapsed scale of a piece at route start.
glm::vec3 CollapsedScale(pathAnimType type, float orgScale);

/// The piece's scale after growing by `d` local-scale units.
glm::vec3 GrowScale(pathAnimType type, glm::vec3 scale, float d, float orgScale);

/// Parses "type1" / "type2" / "type3" (anything else is type1).
pathAnimType PathAnimTypeFromName(const char* name);

}  // namespace race
