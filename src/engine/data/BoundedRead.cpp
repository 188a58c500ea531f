/*
 * Appends the stream to a string in pieces of up to 16 KiB, until the limit is reached or a read
 * falls short.
 */
#include "engine/data/BoundedRead.h"

#include <algorithm>

namespace eng {

std::string ReadAtMost(std::istream& in, std::size_t limit) {
  std::string text;
  char piece[16 * 1024];
  while (text.size() < limit && in) {
    const std::size_t want = std::min(sizeof piece, limit - text.size());
    in.read(piece, static_cast<std::streamsize>(want));
    text.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

}  // namespace eng
