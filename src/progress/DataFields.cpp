/*
 * Holds the text helpers that the field mapping in DataFields.h calls: strict boolean parsing,
 * number formatting and the check for text that XML cannot hold.
 */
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
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double, with a point whatever the locale: 0.1 stays "0.1".
  auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), ptr) : std::to_string(v);
}

std::string XmlUnholdable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "a text holds the control character " + std::to_string(c) + ", which XML cannot hold";
    // The length of a UTF-8 sequence from its first byte; continuation bytes must follow.
    const std::size_t length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
    // Catches a stray continuation byte and a sequence cut off by the end.
    if (length == 0 || i + length > text.size()) return "a text is not valid UTF-8";
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return "a text is not valid UTF-8";
    i += length;
  }
  return {};
}

}  // namespace data::detail
