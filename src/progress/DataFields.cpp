#include "progress/DataFields.h"

#include <array>

namespace data::detail {

bool ParseBool(const std::string& text, const char* what) {
  if (text == "true" || text == "True" || text == "1") return true;
  if (text == "false" || text == "False" || text == "0") return false;
  throw DataError(std::string("expected a boolean for ") + what + ": \"" + text + "\"");
}

std::string NumberText(double v) {
  std::array<char, 64> buf{};
  auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), ptr) : std::to_string(v);
}

}  // namespace data::detail
