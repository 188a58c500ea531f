#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) for the byte blocks kept as
// preference strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
/// The decoded bytes, or nullopt when the text is not valid padded Base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace progress
