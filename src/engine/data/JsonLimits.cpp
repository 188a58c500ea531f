/*
 * Scans the text once, tracking string and escape state, and stops at the first bracket that goes
 * too deep.
 */
#include "engine/data/JsonLimits.h"

namespace eng {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') inString = true;
    // With maxDepth 2, "[[1]]" passes and "[[[" fails at its third bracket.
    if ((c == '[' || c == '{') && ++depth > maxDepth) return false;
    if (c == ']' || c == '}') --depth;
  }
  return true;
}

}  // namespace eng
