// The stored unlocked-characters array read against the roster size: characters added or
// removed by an update keep every flag bought, character 0 is always unlocked.

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "progress/CharacterUnlocks.h"
#include "progress/GameEnums.h"
#include "progress/PreferenceFlags.h"

namespace {
class CharacterUnlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::OpenInMemory();
    CharacterUnlocks::ResetState();
  }
  void TearDown() override {
    CharacterUnlocks::ResetState();
    eng::Prefs::Close();
  }
};

std::vector<bool> FlagsWith(int size, std::initializer_list<int> on) {
  std::vector<bool> flags(static_cast<std::size_t>(size), false);
  for (int i : on) flags[static_cast<std::size_t>(i)] = true;
  return flags;
}
}  // namespace

TEST_F(CharacterUnlocksTest, StoredArraysOfAnyLengthKeepTheirFlagsAndNeverComeBackShort) {
  struct Case {
    const char* what;
    bool stored;
    std::vector<bool> flags;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {"nothing stored", false, {}, FlagsWith(14, {0})},
      {"an older, shorter roster", true, FlagsWith(10, {0, 5, 9}), FlagsWith(14, {0, 5, 9})},
      {"a longer roster", true, FlagsWith(20, {0, 17}), FlagsWith(20, {0, 17})},
      {"flag 0 lost", true, FlagsWith(14, {3}), FlagsWith(14, {0, 3})},
      {"an empty array", true, {}, FlagsWith(14, {0})},
  };
  for (const Case& c : cases) {
    eng::Prefs::DeleteAll();
    if (c.stored) PreferenceFlags::SetFlagArray(GameEnums::charactersBought, c.flags);
    const std::vector<bool> read = CharacterUnlocks::Read();
    EXPECT_EQ(read, c.expected) << c.what;
    EXPECT_FALSE(CharacterUnlocks::IsUnlocked(read, static_cast<int>(read.size()))) << c.what;
    EXPECT_FALSE(CharacterUnlocks::IsUnlocked(read, -1)) << c.what;
  }
  // Reading stores nothing: the page stores what it read when it is created.
  eng::Prefs::DeleteAll();
  CharacterUnlocks::Read();
  EXPECT_FALSE(eng::Prefs::HasKey(GameEnums::charactersBought));
}

TEST_F(CharacterUnlocksTest, ADamagedStoredValueReadsAsAFreshRoster) {
  eng::Prefs::SetString(GameEnums::charactersBought, "AgE=");  // 2 bytes: too short
  EXPECT_EQ(CharacterUnlocks::Read(), FlagsWith(14, {0}));
}
