#pragma once
// How the race writes values into its log lines: booleans as "True"/"False" and vectors as
// "(x.xx, y.yy, z.zz)".

#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

namespace race {

inline const char* TrueFalse(bool b) { return b ? "True" : "False"; }

inline std::string VecText(const glm::vec3& v) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}  // namespace race
