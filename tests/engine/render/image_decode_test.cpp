// Picture decoding: good PNG and JPEG data decode; bad, foreign, oversized or huge-by-header data
// is refused with a log line before any pixel is decoded.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/JpegDecode.h"
#include "support/TempDir.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

eng::Image Checker(int w, int h) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
      bool on = (x / 4 + y / 4) % 2;
      p[0] = on ? 250 : 10, p[1] = 40, p[2] = on ? 10 : 200, p[3] = 255;
    }
  return img;
}

class ImageDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetIgnoreSwitch(true);
    listener_ = eng::Log::AddListener(
        [this](eng::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    ASSERT_TRUE(eng::SavePng(Checker(32, 16), (dir_.path / "a.png").string()));
    png_ = ReadFile(dir_.path / "a.png");
    eng::Image img = Checker(32, 16);
    ASSERT_NE(
        stbi_write_jpg((dir_.path / "a.jpg").string().c_str(), 32, 16, 4, img.rgba.data(), 95), 0);
    jpeg_ = ReadFile(dir_.path / "a.jpg");
  }
  void TearDown() override {
    eng::Log::RemoveListener(listener_);
    eng::Log::SetIgnoreSwitch(false);
  }
  bool Logged(std::string_view part) const {
    for (auto& l : lines_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  test::TempDir dir_{"pd_image_"};
  std::vector<std::uint8_t> png_, jpeg_;
  std::vector<std::string> lines_;
  int listener_ = 0;
};

TEST_F(ImageDecode, PngAndJpegDecodeToTheirPixels) {
  auto png = eng::DecodeImage(png_);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 32);
  EXPECT_EQ(png->height, 16);
  EXPECT_EQ(png->rgba, Checker(32, 16).rgba);

  auto jpeg = eng::LoadImageFile((dir_.path / "a.jpg").string());
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 32);
  EXPECT_EQ(jpeg->height, 16);
  // Lossy, but a square's middle keeps its colour: (1,1) is blue-ish, (5,1) red-ish.
  EXPECT_GT(jpeg->rgba[(1 * 32 + 1) * 4 + 2], 150);
  EXPECT_GT(jpeg->rgba[(1 * 32 + 5) * 4 + 0], 200);
  EXPECT_EQ(eng::ReadImageHeader(jpeg_).format, eng::ImageFormat::Jpeg);
}

TEST_F(ImageDecode, BadDataIsRefusedWithALogLine) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* logged;
  };
  std::vector<std::uint8_t> truncatedPng(png_.begin(), png_.begin() + png_.size() / 2);
  std::vector<std::uint8_t> truncatedJpeg(jpeg_.begin(), jpeg_.begin() + 40);
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  std::vector<std::uint8_t> noise(300);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 37 + 11);
  std::vector<std::uint8_t> jpegNoise = jpeg_;
  for (std::size_t i = jpegNoise.size() / 2; i < jpegNoise.size(); ++i) jpegNoise[i] = 0xFF;
  const Case cases[] = {
      {"empty", {}, "no data"},
      {"another format", gif, "not a PNG or JPEG"},
      {"noise", noise, "not a PNG or JPEG"},
      {"truncated png", truncatedPng, "damaged"},
      {"truncated jpeg", truncatedJpeg, "picture refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines_.clear();
    EXPECT_FALSE(eng::DecodeImage(c.bytes));
    EXPECT_TRUE(Logged(c.logged)) << (lines_.empty() ? "(no line)" : lines_.back());
  }
  // Damaged scan data must not crash; whatever the decoder makes of it is acceptable.
  (void)eng::DecodeImage(jpegNoise);
}

TEST_F(ImageDecode, SizeLimitsAreCheckedBeforeDecoding) {
  // A header claiming 100000 × 100000 pixels: refused from the header alone.
  std::vector<std::uint8_t> huge = png_;
  for (int off : {16, 20})
    huge[off] = 0, huge[off + 1] = 1, huge[off + 2] = 0x86, huge[off + 3] = 0xA0;
  EXPECT_EQ(eng::ReadImageHeader(huge).width, 100000);
  EXPECT_FALSE(eng::DecodeImage(huge));
  EXPECT_TRUE(Logged("100000x100000 is over the size limit"));

  std::vector<std::uint8_t> hugeJpeg = jpeg_;
  eng::ImageHeader h = eng::ReadImageHeader(jpeg_);
  ASSERT_EQ(h.width, 32);
  // Patch the frame header's size to 60000 × 60000.
  for (std::size_t i = 2; i + 9 < hugeJpeg.size(); ++i)
    if (hugeJpeg[i] == 0xFF && (hugeJpeg[i + 1] == 0xC0 || hugeJpeg[i + 1] == 0xC2)) {
      hugeJpeg[i + 5] = 0xEA, hugeJpeg[i + 6] = 0x60, hugeJpeg[i + 7] = 0xEA,
                   hugeJpeg[i + 8] = 0x60;
      break;
    }
  lines_.clear();
  EXPECT_FALSE(eng::DecodeImage(hugeJpeg));
  EXPECT_TRUE(Logged("60000x60000 is over the size limit"));

  eng::ImageLimits small;
  small.maxEncodedBytes = png_.size() - 1;
  EXPECT_FALSE(eng::DecodeImage(png_, small));
  EXPECT_TRUE(Logged("over the limit"));
  small = {};
  small.maxPixels = 32 * 16 - 1;
  EXPECT_FALSE(eng::DecodeImage(png_, small));
  small = {};
  small.maxSide = 31;
  EXPECT_FALSE(eng::DecodeImage(png_, small));
  EXPECT_TRUE(eng::DecodeImage(png_, eng::ImageLimits{}));
}

// A stuffed FF 00 pair between segments: the decoder steps over it and meets a 65000 × 65000
// frame header, while a loose walk would skip that header and read the 8 × 8 one after it. The
// size the decoder itself reads is the one checked, before any pixel buffer exists.
TEST_F(ImageDecode, TheDecodersOwnHeaderSizeIsCheckedBeforeAllocating) {
  const auto crafted = ReadFile(std::filesystem::path(PD_SOURCE_DIR) /
                                "tests/fuzz/corpus/picture/crash-ff00-marker-65000x65000.jpg");
  ASSERT_FALSE(crafted.empty());
  EXPECT_EQ(eng::ReadImageHeader(crafted).format, eng::ImageFormat::Unknown);
  // Past the format check, the decoder's own header pass refuses it.
  std::vector<std::uint8_t> asJpeg = crafted;
  EXPECT_FALSE(eng::DecodeImage(asJpeg));
  EXPECT_TRUE(Logged("not a PNG or JPEG"));
  std::string error;
  EXPECT_FALSE(eng::DecodeJpeg(crafted, eng::ImageLimits{}, error));
  EXPECT_EQ(error, "Invalid JPEG file structure: two SOF markers");
  // Without the second frame header, the decoder's size is the one refused.
  std::vector<std::uint8_t> oneFrame(crafted.begin(), crafted.begin() + 88);
  oneFrame.insert(oneFrame.end(), crafted.begin() + 101, crafted.end());
  EXPECT_FALSE(eng::DecodeJpeg(oneFrame, eng::ImageLimits{}, error));
  EXPECT_EQ(error, "65000x65000 is over the size limit");

  // The decoder's working memory is capped: over the cap it stops with an error of its own.
  const auto progressive = ReadFile(std::filesystem::path(PD_SOURCE_DIR) /
                                    "tests/fuzz/corpus/picture/seed-progressive.jpg");
  eng::ImageLimits tight;
  tight.maxDecoderBytes = 1000;
  EXPECT_FALSE(eng::DecodeJpeg(progressive, tight, error));
  EXPECT_EQ(error, "decoding would need 1440 bytes of memory");
  EXPECT_TRUE(eng::DecodeJpeg(progressive, eng::ImageLimits{}, error));
}

}  // namespace
