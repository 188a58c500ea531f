/*
 * Turns PNG or JPEG bytes into RGBA images, refusing bad input with a null result and a log line,
 * and writes images back out as PNG. A picture passes cheap checks first: its encoded size, then
 * the format and dimensions read straight from its header, then the limits on sides and pixels.
 * Only then does the decoder for that format run. Loading from a file adds a size check before the
 * read and then follows the same path. The functions share no state, so calls need no particular
 * order.
 */
#include "engine/render/ImageDecode.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/JpegDecode.h"

namespace eng {
namespace {

// The casts come before the shifts because a byte promotes to a signed int, where a top byte of
// 0x80 or more would not fit. Bytes 00 00 04 00 give 1024.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}
int BigEndian16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

ImageHeader PngHeader(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width at 16 and height at 20.
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0) return {};
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {};
  std::uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
  // The upper bound keeps both values within int for the casts below.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return {};
  return {ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Markers that may stand between the start of the image and its frame header; anything else
// there (a stuffed FF 00 pair included) is not a well-formed file.
bool HeaderMarker(std::uint8_t m) {
  return (m >= 0xC0 && m <= 0xCF) || m == 0xDB || m == 0xDD || (m >= 0xE0 && m <= 0xEF) ||
         m == 0xFE;
}

// Walks the JPEG marker segments strictly up to the first start-of-frame, which holds the size.
// (Only for telling the format; decoding takes the size from the decoder's own header pass.)
ImageHeader JpegHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {};
  std::size_t pos = 2;
  // Four bytes cover a marker and its length field; data that ends before a frame header leaves
  // the format Unknown.
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return {};
    const std::uint8_t marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      // Moves one byte only, so the second FF can itself be the lead byte of the next marker.
      ++pos;
      continue;
    }
    if (!HeaderMarker(marker)) return {};
    const int length = BigEndian16(b.data() + pos + 2);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return {};
    // C4, C8 and CC lie in the start-of-frame range but carry no picture size.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // From pos, the marker takes 2 bytes, the length 2 and the sample precision 1, so height
      // sits at 5 and width at 7, ending at 9.
      if (length < 8 || pos + 9 > b.size()) return {};
      const int h = BigEndian16(b.data() + pos + 5), w = BigEndian16(b.data() + pos + 7);
      if (w == 0 || h == 0) return {};
      return {ImageFormat::Jpeg, w, h};
    }
    // The marker's two bytes are not part of length: a segment at 2 with length 16 leads to 20.
    pos += 2 + static_cast<std::size_t>(length);
  }
  return {};
}

// PNG through stb_image, always to 8-bit RGBA; null (with the decoder's reason) on damage.
std::shared_ptr<Image> DecodePng(std::span<const std::uint8_t> bytes, const ImageHeader& header,
                                 std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("damaged data (") + stbi_failure_reason() + ")";
    return nullptr;
  }
  std::shared_ptr<Image> image;
  // The limits were checked against the header's size, so pixels of any other size are refused.
  if (w == header.width && h == header.height) {
    image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  } else {
    error = "decoded size does not match its header";
  }
  stbi_image_free(pixels);
  return image;
}

}  // namespace

ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes) {
  ImageHeader h = PngHeader(bytes);
  return h.format != ImageFormat::Unknown ? h : JpegHeader(bytes);
}

std::shared_ptr<Image> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  if (bytes.empty()) {
    Log::Warning("picture refused: no data");
    return nullptr;
  }
  if (bytes.size() > limits.maxEncodedBytes) {
    Log::Warning("picture refused: {} bytes is over the limit of {}", bytes.size(),
                 limits.maxEncodedBytes);
    return nullptr;
  }
  ImageHeader header = ReadImageHeader(bytes);
  if (header.format == ImageFormat::Unknown) {
    Log::Warning("picture refused: not a PNG or JPEG");
    return nullptr;
  }
  // Multiplied in 64 bits, since two int sides can overflow 32. By default 8192x4096 passes the
  // side limit but its 33554432 pixels exceed maxPixels.
  const std::uint64_t pixels = std::uint64_t(header.width) * std::uint64_t(header.height);
  if (header.width > limits.maxSide || header.height > limits.maxSide ||
      pixels > limits.maxPixels) {
    Log::Warning("picture refused: {}x{} is over the size limit", header.width, header.height);
    return nullptr;
  }
  if (header.format == ImageFormat::Jpeg) {
    // libjpeg reads its own header before it allocates anything: its size is the one checked.
    std::string error;
    auto image = DecodeJpeg(bytes, limits, error);
    if (!image) Log::Warning("picture refused: {}", error);
    return image;
  }
  // Only the PNG decoder is compiled in (StbImage.cpp), so nothing else ever sees the bytes.
  std::string error;
  auto image = DecodePng(bytes, header, error);
  if (!image) Log::Warning("picture refused: {}", error);
  return image;
}

std::shared_ptr<Image> LoadImageFile(const std::string& path, const ImageLimits& limits) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Warning("picture '{}' could not be read", path);
    return nullptr;
  }
  // The file was opened at its end, so the position is its size, known before the buffer is
  // allocated.
  auto size = static_cast<std::uint64_t>(in.tellg());
  if (size > limits.maxEncodedBytes) {
    Log::Warning("picture refused: {} bytes is over the limit of {}", size, limits.maxEncodedBytes);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(size);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return DecodeImage(bytes, limits);
}

bool SavePng(const Image& image, const std::string& path) {
  // Rows are written as width * 4 bytes with no padding, so a shorter buffer would be read past
  // its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("screenshot '{}' not written: no pixels", path);
    return false;
  }
  const bool ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                                 image.width * 4) != 0;
  if (!ok) Log::Error("screenshot '{}' not written", path);
  return ok;
}

}  // namespace eng
