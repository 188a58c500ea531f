// Writes the disk refuses: a full or read-only data folder, damage found while running and a log
// file left by another database. A refused write is reported, logged and never shown as saved.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SmallDisk.h"
#include "progress/LogCapture.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {

// The game switches its own log off; store failures must still be written.
class RefusedWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Close();
    eng::Log::SetEnabled(false);
  }
  void TearDown() override {
    Prefs::Close();
    eng::Log::SetEnabled(true);
  }
};

std::string Filler(int i) { return std::string(400, static_cast<char>('a' + i % 26)); }

}  // namespace

TEST_F(RefusedWrites, FullDiskRefusesWritesKeepsTheFileValuesAndTellsOnce) {
  test::SmallDisk disk(96 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << "cannot mount a small disk here";
  ASSERT_TRUE(Prefs::Open(disk.Path()));
  ASSERT_TRUE(Prefs::SetInt("totalCoins", 100));

  test::LogCapture log;
  std::map<std::string, std::string> saved;
  int refused = 0;
  for (int i = 0; i < 2000 && refused < 5; ++i) {
    const std::string key = "filler" + std::to_string(i);
    if (Prefs::SetString(key, Filler(i))) {
      saved[key] = Filler(i);
    } else {
      ++refused;
      EXPECT_FALSE(Prefs::HasKey(key)) << "a refused write must not show as stored";
    }
  }
  ASSERT_GT(refused, 0) << "the disk never filled";
  // The coin total is not overwritten by a refused write either.
  if (!Prefs::SetInt("totalCoins", 250)) {
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 100);
  }
  EXPECT_GE(log.errors.size(), static_cast<std::size_t>(refused));
  EXPECT_NE(log.errors.front().find("preference write failed"), std::string::npos);
  EXPECT_TRUE(Prefs::TakeCannotSaveNotice());
  EXPECT_FALSE(Prefs::TakeCannotSaveNotice()) << "the player is told once";

  const int coins = Prefs::GetInt("totalCoins");
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(disk.Path()));
  for (auto& [key, value] : saved) ASSERT_EQ(Prefs::GetString(key), value) << key;
  EXPECT_EQ(Prefs::GetInt("totalCoins"), coins);
}

TEST_F(RefusedWrites, ReadOnlyFolderShowsTheSavedProgressAndRefusesWrites) {
  test::SmallDisk disk(1024 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << "cannot mount a small disk here";
  ASSERT_TRUE(Prefs::Open(disk.Path()));
  Prefs::SetInt("challangesDone", 7);
  Prefs::SetString("vehicleBought", "Ag4AAAABAA==");
  Prefs::Close();
  ASSERT_TRUE(disk.SetReadOnly(true));

  test::LogCapture log;
  EXPECT_FALSE(Prefs::Open(disk.Path()));
  EXPECT_FALSE(Prefs::Saving());
  EXPECT_EQ(Prefs::GetInt("challangesDone"), 7);
  EXPECT_EQ(Prefs::GetString("vehicleBought"), "Ag4AAAABAA==");
  EXPECT_FALSE(Prefs::SetInt("challangesDone", 8));
  EXPECT_FALSE(Prefs::DeleteKey("vehicleBought"));
  EXPECT_EQ(Prefs::GetInt("challangesDone"), 7);
  EXPECT_TRUE(Prefs::HasKey("vehicleBought"));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("progress is not being saved"), std::string::npos);
  EXPECT_TRUE(Prefs::TakeCannotSaveNotice());
  EXPECT_FALSE(Prefs::TakeCannotSaveNotice());
  Prefs::Close();
  ASSERT_TRUE(disk.SetReadOnly(false));
}

TEST_F(RefusedWrites, DamageFoundWhileRunningCarriesTheValuesIntoTheFreshStore) {
  const fs::path dir = fs::temp_directory_path() / ("pd_prefs_damage_" + std::to_string(getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(Prefs::Open(dir.string()));
  for (int i = 0; i < 100; ++i) Prefs::SetString("key" + std::to_string(i), Filler(i));
  Prefs::SetInt("totalCoins", 1250);

  // Another connection changes the file, so the store's page cache goes stale, then the pages
  // past the header are scrambled: the next write reads damage.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "CREATE TABLE bump(x); PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr,
               nullptr);
  sqlite3_close(other);
  {
    std::fstream f(dir / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    for (int i = 0; i < 4096 * 8; ++i) f.put(static_cast<char>(i * 131 + 7));
  }

  test::LogCapture log;
  EXPECT_TRUE(Prefs::SetInt("afterDamage", 3));
  EXPECT_FALSE(log.errors.empty());
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir.string()));
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(Prefs::GetString("key" + std::to_string(i)), Filler(i)) << i;
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 1250);
  EXPECT_EQ(Prefs::GetInt("afterDamage"), 3);
  Prefs::Close();
  fs::remove_all(dir);
}

// A log left by the store of another folder is put beside a store that was closed cleanly, or
// beside no database at all: its values must not appear, and the file's own values stay.
TEST_F(RefusedWrites, ALogFromAnotherDatabaseIsSetAsideNotReplayed) {
  const fs::path base = fs::temp_directory_path() / ("pd_prefs_wal_" + std::to_string(getpid()));
  fs::remove_all(base);
  const fs::path foreign = base / "foreign", own = base / "own";
  ASSERT_TRUE(Prefs::Open(foreign.string()));
  for (int i = 0; i < 50; ++i) Prefs::SetString("foreign" + std::to_string(i), Filler(i));
  fs::copy_file(foreign / "prefs.db-wal", base / "stale-wal");
  Prefs::Close();

  for (bool withOwnFile : {true, false}) {
    SCOPED_TRACE(withOwnFile ? "beside another store" : "beside no file");
    fs::remove_all(own);
    ASSERT_TRUE(Prefs::Open(own.string()));
    Prefs::SetInt("ownCoins", 40);
    Prefs::Close();
    if (!withOwnFile) fs::remove(own / "prefs.db");
    fs::copy_file(base / "stale-wal", own / "prefs.db-wal");

    test::LogCapture log;
    ASSERT_TRUE(Prefs::Open(own.string()));
    EXPECT_FALSE(Prefs::HasKey("foreign0"));
    EXPECT_EQ(Prefs::GetInt("ownCoins", -1), withOwnFile ? 40 : -1);
    EXPECT_FALSE(log.errors.empty());
    int setAside = 0;
    for (auto& e : fs::directory_iterator(own))
      setAside += e.path().filename().string().starts_with("prefs.db-wal.damaged-");
    EXPECT_EQ(setAside, 1);
    Prefs::Close();
  }
  fs::remove_all(base);
}
