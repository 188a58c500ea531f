#pragma once
// Decoding downloaded or stored pictures into eng::Image (PNG through SDL2_image, JPEG through
// libjpeg), with limits checked before any pixel is allocated; and writing PNG files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/image/Sprite.h"

namespace eng {

struct ImageLimits {
  std::size_t maxEncodedBytes = 16u << 20;      // 16 MiB of PNG or JPEG data
  std::uint64_t maxPixels = 4096ull * 4096ull;  // width × height
  int maxSide = 8192;                           // either dimension
  long maxDecoderBytes = 256L << 20;            // the JPEG decoder's working memory
};

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

/// Reads the format and size from the first bytes of a PNG or JPEG; Unknown when neither.
ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes);

/// Decodes a PNG or JPEG into RGBA pixels; null (and one log line saying why) when the data is
/// too big, of another format, damaged or over the size limits.
std::shared_ptr<Image> DecodeImage(std::span<const std::uint8_t> bytes,
                                   const ImageLimits& limits = {});
/// Reads and decodes a picture file with the same checks.
std::shared_ptr<Image> LoadImageFile(const std::string& path, const ImageLimits& limits = {});
/// Writes RGBA pixels as a PNG file; false (with a log line) on failure.
bool SavePng(const Image& image, const std::string& path);

}  // namespace eng
