#pragma once
// JPEG decoding through libjpeg itself, so the size checked against the limits is the size the
// decoder read from its own header pass, and its working memory is capped.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/ImageDecode.h"

namespace eng {

/// Decodes a JPEG into RGBA pixels; null with the reason in `error` when the data is damaged,
/// over the size limits or would need more memory than the cap.
std::shared_ptr<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                  std::string& error);

}  // namespace eng
