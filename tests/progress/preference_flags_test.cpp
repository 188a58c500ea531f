// Flags and flag arrays in the exact stored encoding, and damaged stored values.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SmallDisk.h"
#include "progress/LogCapture.h"
#include "progress/PreferenceFlags.h"

using eng::Prefs;

namespace {
// Checks how single flags and whole flag arrays are kept in the preference store. An array is
// packed into a byte block and saved as Base64 text, and reading reverses both steps; a single
// flag is a plain int. Most tests run on an in-memory store that the fixture opens and closes. The
// refused write needs a real disk, so it stands outside the fixture and manages the store itself.
class PreferenceFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::OpenInMemory(); }
  void TearDown() override { Prefs::Close(); }
};
}  // namespace

TEST_F(PreferenceFlagsTest, FourteenFlagsWithTheFirstSetAreStoredAsTheKnownText) {
  std::vector<bool> flags(14, false);
  flags[0] = true;
  // Fourteen flags need two bytes, which follow five leading bytes and make seven in all.
  EXPECT_EQ(PreferenceFlags::EncodeBlock(flags),
            (std::vector<std::uint8_t>{0x02, 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_TRUE(PreferenceFlags::SetFlagArray("vehicleBought", flags));
  EXPECT_EQ(Prefs::GetString("vehicleBought"), "Ag4AAAABAA==");
  EXPECT_EQ(PreferenceFlags::GetFlagArray("vehicleBought"), flags);
}

TEST_F(PreferenceFlagsTest, ArraysRoundTripWithBitsInTheirPlaces) {
  // 0 flags, a partial byte, a full byte, and past a byte boundary with high flags set.
  std::vector<std::vector<bool>> cases = {
      {},
      {true, false, true},
      std::vector<bool>(8, true),
      {false, false, false, false, false, false, false, false, true, false, true}};
  for (const auto& flags : cases) {
    PreferenceFlags::SetFlagArray("k", flags);
    EXPECT_EQ(PreferenceFlags::GetFlagArray("k"), flags);
  }
  // The five leading bytes are written even when there are no flags.
  EXPECT_EQ(PreferenceFlags::EncodeBlock({}), (std::vector<std::uint8_t>{2, 0, 0, 0, 0}));
  // Flag 8 and 10 are bits 0 and 2 of the second flag byte; the high bits stay 0.
  EXPECT_EQ(PreferenceFlags::EncodeBlock(cases[3])[6], 0b101);
}

TEST_F(PreferenceFlagsTest, AbsentKeysUseTheDefaultsAndStoreNothing) {
  EXPECT_TRUE(PreferenceFlags::GetFlagArray("nothing").empty());
  // For an absent key the last two arguments give the value and the length of the result.
  EXPECT_EQ(PreferenceFlags::GetFlagArray("nothing", false, 14), std::vector<bool>(14, false));
  EXPECT_FALSE(Prefs::HasKey("nothing"));

  EXPECT_FALSE(PreferenceFlags::GetFlag("_vibration"));
  EXPECT_TRUE(PreferenceFlags::GetFlag("_vibration", true));
  PreferenceFlags::SetFlag("_vibration", false);
  // The default of 7 shows that a 0 was really stored; a missing key would have returned 7.
  EXPECT_EQ(Prefs::GetInt("_vibration", 7), 0);
  EXPECT_FALSE(PreferenceFlags::GetFlag("_vibration", true));
  Prefs::SetInt("help1", 2);  // only exactly 1 reads as true
  EXPECT_FALSE(PreferenceFlags::GetFlag("help1", true));
}

TEST_F(PreferenceFlagsTest, DamagedValuesReadAsEmptyWithOneLogLine) {
  struct Case {
    const char* stored;
    const char* line;
  };
  const Case cases[] = {
      {"AQID", "Corrupt preference file for k"},         // decodes to 3 bytes
      {"not base64!", "Corrupt preference file for k"},  // not Base64 at all
      {"AQ4AAAABAA==", "k is not a boolean array"},      // tag 1
      {"Av////8=", "Corrupt preference file for k"},     // a negative count
  };
  for (const auto& c : cases) {
    Prefs::SetString("k", c.stored);
    test::LogCapture log;
    EXPECT_TRUE(PreferenceFlags::GetFlagArray("k").empty()) << c.stored;
    // A damaged value gives an empty array even when four default flags are asked for. The
    // defaults are for absent keys alone, so callers must be ready for a shorter result than they
    // requested.
    EXPECT_TRUE(PreferenceFlags::GetFlagArray("k", true, 4).empty()) << c.stored;
    // Two reads were made, and each logs its own line.
    EXPECT_EQ(log.errors, (std::vector<std::string>{c.line, c.line})) << c.stored;
  }
}

TEST_F(PreferenceFlagsTest, FlagsBeyondAShortBlockReadFalse) {
  Prefs::SetString("k", "AgQAAAA=");  // 4 flags claimed, no flag bytes
  // The length follows the claimed count and not the bytes present.
  EXPECT_EQ(PreferenceFlags::GetFlagArray("k"), std::vector<bool>(4, false));
}

TEST(PreferenceFlagsRefused, ARefusedArrayWriteReportsFailureKeepsTheOldArrayAndLogsOnce) {
  test::SmallDisk disk(1024 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << "cannot mount a small disk here";
  // Ends any store still open, so that the one opened next is the file on the small disk.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(disk.Path()));
  const std::vector<bool> owned = {true, false, false};
  ASSERT_TRUE(PreferenceFlags::SetFlagArray("vehicleBought", owned));
  // The store is closed before the disk turns read-only, so the first array is already saved and
  // can be read back below.
  Prefs::Close();
  ASSERT_TRUE(disk.SetReadOnly(true));
  Prefs::Open(disk.Path());

  eng::Log::SetEnabled(false);  // the game's switch hides diagnostics, not this failure
  test::LogCapture log;
  // Differs from the saved array in its second flag, so a write that got through would show in the
  // comparison.
  const bool saved = PreferenceFlags::SetFlagArray("vehicleBought", {true, true, false});
  // Switched on again before the checks, because the setting is global and would carry over into
  // later tests.
  eng::Log::SetEnabled(true);
  EXPECT_FALSE(saved);
  EXPECT_EQ(PreferenceFlags::GetFlagArray("vehicleBought"), owned);
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.Has("could not save the flag array vehicleBought"));
  Prefs::Close();
  disk.SetReadOnly(false);
}
