#pragma once
// Reads a stream of unknown length up to a limit without reserving the limit: files from the
// content folder or the command line are usually tiny, and a buffer of the whole limit would be
// zeroed and paged in for each one.

#include <cstddef>
#include <istream>
#include <string>

namespace eng {

/// At most `limit` bytes of `in`, read in pieces. Ask for one byte more than a caller accepts to
/// tell "exactly at the limit" from "longer".
std::string ReadAtMost(std::istream& in, std::size_t limit);

}  // namespace eng
