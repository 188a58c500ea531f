// Quality levels: which level a GL driver starts with, how a stored setting and the flag take
// over, and that the lower levels really draw less.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/RenderQuality.h"

namespace {

using eng::QualityLevel;

// Follows the choice of a quality level from start to finish. The driver's renderer name suggests
// a level, a measured probe time may lower it, and a flag or a stored setting takes its place when
// there is one. These rules are tested as tables of inputs and expected levels, with no GL
// context. The level then becomes a set of drawing settings, which are mostly compared between
// levels, so single numbers can be tuned as long as their order holds.
TEST(RenderQuality, SoftwareRenderersStartLowOthersHigh) {
  struct Case {
    const char* renderer;
    QualityLevel level;
  };
  // Upper and lower case must not matter, as the two llvmpipe rows show. "Mesa" alone must not
  // decide either: "Mesa swrast" is Low, while Mesa on an Intel GPU is High.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityLevel::Low},
      {"LLVMPIPE (LLVM 19.1.7, 128 bits)", QualityLevel::Low},
      {"softpipe", QualityLevel::Low},
      {"Mesa swrast", QualityLevel::Low},
      {"Software Rasterizer", QualityLevel::Low},
      {"Mali-G78", QualityLevel::High},
      {"Adreno (TM) 650", QualityLevel::High},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityLevel::High},
      {"", QualityLevel::High},  // a driver that says nothing keeps the full look
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::QualityForRenderer(c.renderer), c.level) << c.renderer;
    EXPECT_EQ(eng::IsSoftwareRasteriser(c.renderer), c.level == QualityLevel::Low) << c.renderer;
  }
}

TEST(RenderQuality, FlagOverridesStoredSettingWhichOverridesTheDriver) {
  struct Case {
    std::optional<QualityLevel> flag;
    std::string stored;
    std::optional<QualityLevel> known;  // empty: the driver decides
  };
  // Stored names match by exact case, so "High" counts as unknown just like "ultra". A flag wins
  // even over a valid stored name.
  const Case cases[] = {
      {std::nullopt, "", std::nullopt},
      {std::nullopt, "medium", QualityLevel::Medium},
      {std::nullopt, "low", QualityLevel::Low},
      {std::nullopt, "ultra", std::nullopt},  // a damaged setting is asked again
      {std::nullopt, "High", std::nullopt},
      {QualityLevel::High, "low", QualityLevel::High},
      {QualityLevel::Low, "", QualityLevel::Low},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::KnownQuality(c.flag, c.stored), c.known) << "stored '" << c.stored << "'";
}

TEST(RenderQuality, NamesRoundTripAndLowerLevelsDrawLess) {
  for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(eng::ParseQuality(eng::QualityName(level)), level);
  const auto low = eng::SettingsFor(QualityLevel::Low);
  const auto medium = eng::SettingsFor(QualityLevel::Medium);
  const auto high = eng::SettingsFor(QualityLevel::High);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_LT(low.msaaSamples, medium.msaaSamples);
  EXPECT_LT(medium.msaaSamples, high.msaaSamples);
  // Low and Medium may share a shadow map size, so this check allows equality where its neighbours
  // do not.
  EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
  EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
  EXPECT_LT(low.shadowTaps, medium.shadowTaps);
  EXPECT_LT(medium.shadowTaps, high.shadowTaps);
  EXPECT_FALSE(low.fog);
  EXPECT_TRUE(high.fog);
  EXPECT_LT(low.particleShare, medium.particleShare);
  EXPECT_LT(medium.particleShare, high.particleShare);
  EXPECT_EQ(high.particleShare, 1.0f);
}

TEST(RenderQuality, TheProbeOnlyEverLowersTheDriversLevel) {
  struct Case {
    QualityLevel named;
    double probeMs;
    QualityLevel expected;
  };
  // The limits are exclusive: a probe of exactly kProbeMediumMs keeps High, and 0.1 ms more drops
  // it. That third row also needs kProbeLowMs to lie no less than 0.1 above kProbeMediumMs. A slow
  // enough probe drops two levels at once, from High to Low.
  const Case cases[] = {
      {QualityLevel::High, 0.8, QualityLevel::High},  // a real GPU
      {QualityLevel::High, eng::kProbeMediumMs, QualityLevel::High},
      {QualityLevel::High, eng::kProbeMediumMs + 0.1, QualityLevel::Medium},
      {QualityLevel::High, eng::kProbeLowMs + 0.1, QualityLevel::Low},
      {QualityLevel::Medium, 0.5, QualityLevel::Medium},
      {QualityLevel::Low, 0.5, QualityLevel::Low},  // a fast probe never raises
      {QualityLevel::High, 0, QualityLevel::High},  // no probe could run
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::LowerForProbe(c.named, c.probeMs), c.expected)
        << eng::QualityName(c.named) << " at " << c.probeMs << " ms";
}

}  // namespace
