#include "engine/render/JpegDecode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace eng {
namespace {

// A progressive file may hold any number of scans, each a full pass over the image.
constexpr int kMaxScans = 256;

struct ErrorJump {
  jpeg_error_mgr pub{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings about recoverable damage are not logged

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    std::longjmp(e->jump, 1);
  }
}

/// The libjpeg part; no C++ object with a destructor lives in this frame across setjmp.
bool Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits, Image& out,
            ErrorJump& err) {
  jpeg_decompress_struct cinfo{};
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  progress.progress_monitor = OnProgress;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  const std::uint64_t w = cinfo.image_width, h = cinfo.image_height;
  if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
      h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
    std::snprintf(err.message, sizeof err.message, "%llux%llu is over the size limit",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The decoder's memory, estimated from its own header before it allocates: the output
  // pixels, and a whole-image coefficient buffer (2 bytes a sample) for a progressive file, or
  // a band of 16 lines otherwise. (libjpeg is told the cap too, where it honours it.)
  const std::uint64_t comps = static_cast<std::uint64_t>(cinfo.num_components);
  const std::uint64_t needed = w * h * 4 + (cinfo.progressive_mode ? w * h : w * 16) * comps * 2;
  if (needed > static_cast<std::uint64_t>(limits.maxDecoderBytes)) {
    std::snprintf(err.message, sizeof err.message, "decoding would need %llu bytes of memory",
                  static_cast<unsigned long long>(needed));
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.mem->max_memory_to_use = limits.maxDecoderBytes;
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW line = out.rgba.data() + row * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::shared_ptr<Image> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                  std::string& error) {
  auto image = std::make_shared<Image>();
  ErrorJump err;
  if (Decode(bytes, limits, *image, err)) return image;
  error = err.message;
  return nullptr;
}

}  // namespace eng
