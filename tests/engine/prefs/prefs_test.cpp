// Preference store: values by type, persistence, damaged files, and writes surviving SIGKILL.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {

// The store is closed before its folder goes.
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("pd_prefs_") {}
  // The body of a derived destructor runs before the base destructor, so this also holds when a
  // failed ASSERT returns early from a test.
  ~TempDir() { Prefs::Close(); }
  fs::path db() const { return path / "prefs.db"; }
};

// Runs fn with a listener attached and returns the error lines logged meanwhile. The listener
// writes to a local vector by reference, so it has to be removed before the function returns. Each
// line is copied because a string_view does not own its text.
std::vector<std::string> CaptureErrors(const std::function<void()>& fn) {
  std::vector<std::string> lines;
  int id = eng::Log::AddListener([&](eng::LogLevel l, std::string_view line) {
    if (l == eng::LogLevel::Error) lines.emplace_back(line);
  });
  fn();
  eng::Log::RemoveListener(id);
  return lines;
}

std::string IntegrityCheck(const fs::path& db) {
  sqlite3* h = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement goes before the connection, since sqlite3_close refuses while one is
    // unfinalized. The verdict was copied into a string earlier because this call frees the column
    // text.
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return verdict;
}

}  // namespace

TEST(Prefs, ValuesRoundTripAndSurviveReopen) {
  TempDir dir;
  ASSERT_TRUE(Prefs::Open(dir.path.string()));
  Prefs::SetInt("coins", 120);
  Prefs::SetFloat("volume", 0.25f);
  // Quotes and SQL inside a value would break a store that pasted values into its statements.
  Prefs::SetString("name", "it's \"quoted\"; DROP TABLE prefs;--");
  Prefs::SetInt("temp", 1);
  Prefs::DeleteKey("temp");
  Prefs::Save();
  Prefs::Close();

  ASSERT_TRUE(Prefs::Open(dir.path.string()));
  EXPECT_EQ(Prefs::GetInt("coins"), 120);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("name"), "it's \"quoted\"; DROP TABLE prefs;--");
  EXPECT_FALSE(Prefs::HasKey("temp"));
  EXPECT_EQ(Prefs::GetInt("temp", 7), 7);

  auto all = Prefs::AllEntries();
  // An ASSERT, because the lines below index into the list. The entries come in key order: coins,
  // name, volume.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "coins");
  EXPECT_EQ(all[0].type, Prefs::Entry::Int);
  EXPECT_EQ(all[2].key, "volume");

  // A set of another type replaces the value and its type.
  Prefs::SetString("coins", "many");
  EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
  EXPECT_EQ(Prefs::GetString("coins"), "many");

  Prefs::DeleteAll();
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir.path.string()));
  EXPECT_TRUE(Prefs::AllEntries().empty());
}

TEST(Prefs, ReadingAnotherTypeReturnsTheDefault) {
  Prefs::OpenInMemory();
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "7");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  } cases[] = {
      {"i", 5, -1.0f, "def"},
      {"f", -1, 1.5f, "def"},
      {"s", -1, -1.0f, "7"},
      {"missing", -1, -1.0f, "def"},
  };
  // Each key is read as all three types and only the stored type gives the value. The string "7"
  // read as an int gives -1, so text is not parsed into numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString);
  }
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetString("missing"), "");
  Prefs::Close();
}

TEST(Prefs, DamagedFileIsSetAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
  } damages[] = {
      {"not a database",
       [](const fs::path& db) { std::ofstream(db, std::ios::trunc) << std::string(5000, 'x'); }},
      {"scrambled pages",
       [](const fs::path& db) {
         // Keep the 100-byte header, scramble the rest of the file.
         std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(100);
         const auto size = fs::file_size(db);
         // Stops at the old size, so the file keeps its length. The low byte of i * 131 + 7 is
         // written: for i = 100 that is 13107, or 0x33.
         for (std::uintmax_t i = 100; i < size; ++i) f.put(static_cast<char>(i * 131 + 7));
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    ASSERT_TRUE(Prefs::Open(dir.path.string()));
    for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(50, 'v'));
    Prefs::Close();
    d.apply(dir.db());

    bool opened = false;
    auto errors = CaptureErrors([&] { opened = Prefs::Open(dir.path.string()); });
    // Damage is not a failed open: the call still succeeds, with one error line.
    EXPECT_TRUE(opened);
    EXPECT_EQ(errors.size(), 1u);
    int setAside = 0;
    // The file is set aside once; its log files, if any, go with it under the same name.
    for (auto& e : fs::directory_iterator(dir.path)) {
      const std::string name = e.path().filename().string();
      setAside += name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
                  !name.ends_with("-shm");
    }
    EXPECT_EQ(setAside, 1);

    EXPECT_TRUE(Prefs::AllEntries().empty());
    Prefs::SetInt("after", 3);
    Prefs::Close();
    // Reading the value after a second open shows that the fresh store is on disk and not just in
    // memory.
    ASSERT_TRUE(Prefs::Open(dir.path.string()));
    EXPECT_EQ(Prefs::GetInt("after"), 3);
    EXPECT_EQ(IntegrityCheck(dir.db()), "ok");
  }
}

TEST(Prefs, UnusableFolderFallsBackToMemory) {
  TempDir dir;
  // A regular file used as a parent folder makes the path impossible to create even for root,
  // which permission bits would not.
  const fs::path file = dir.path / "a-file";
  std::ofstream(file) << "x";
  bool opened = true;
  auto errors = CaptureErrors([&] { opened = Prefs::Open((file / "sub").string()); });
  EXPECT_FALSE(opened);
  EXPECT_EQ(errors.size(), 1u);
  Prefs::SetInt("k", 4);
  EXPECT_EQ(Prefs::GetInt("k"), 4);
}

// A child process writes in a loop and reports each write after it has returned; it is killed
// with SIGKILL mid-stream. Every reported write must read back and the file must be sound.
TEST(Prefs, ReturnedWritesSurviveSigkill) {
  TempDir dir;
  // An SQLite connection must not be carried across fork, so the store is closed here and the
  // child opens its own.
  Prefs::Close();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    eng::Log::SetEnabled(false);
    Prefs::Open(dir.path.string());
    for (int i = 0;; ++i) {
      Prefs::SetInt("int" + std::to_string(i), i);
      Prefs::SetString("str" + std::to_string(i % 50), std::to_string(i));
      // Sent only after both sets have returned, so a number in the pipe vouches for them. _exit
      // keeps the child from running the parent's destructors and the rest of the test program.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // While the parent held a write end, read would never see the end of the pipe and the loop below
  // would hang.
  close(fds[1]);
  int last = -1, value = 0;
  // Keeps reading after the kill to drain reports already in the pipe, so last can end above 300.
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    last = value;
    if (last == 300) kill(child, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 300);

  // Checked before the store opens the file, since Open may set a damaged file aside and start a
  // fresh one.
  EXPECT_EQ(IntegrityCheck(dir.db()), "ok");
  ASSERT_TRUE(Prefs::Open(dir.path.string()));
  for (int i = 0; i <= last; ++i) ASSERT_EQ(Prefs::GetInt("int" + std::to_string(i), -1), i) << i;
  for (int i = std::max(0, last - 49); i <= last; ++i)
    EXPECT_EQ(Prefs::GetString("str" + std::to_string(i % 50)), std::to_string(i));
}

// Many kills at random moments of a write stream (PD_STORE_KILLS sets how many; a few hundred in
// the suite): every write that had returned is there after each kill, and the file stays sound.
TEST(Prefs, NoReturnedWriteIsLostAcrossManySigkills) {
  const char* env = std::getenv("PD_STORE_KILLS");
  const int kills = env ? std::atoi(env) : 300;
  TempDir dir;
  Prefs::Close();
  // The fixed seed repeats the sequence of stop counts from run to run, though the exact moment of
  // each kill still varies.
  std::mt19937 rng(7);
  int lost = 0, next = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      eng::Log::SetEnabled(false);
      Prefs::Open(dir.path.string());
      // The child works on the copy of next it got at the fork, so numbers keep rising from one
      // round to the next.
      for (int i = next;; ++i) {
        Prefs::SetInt("n" + std::to_string(i % 500), i);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(fds[1]);
    const int stopAfter = std::uniform_int_distribution<int>(1, 40)(rng);
    int last = -1, value = 0, seen = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      last = value;
      if (++seen == stopAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Prefs::Open(dir.path.string()));
    // Only the last 500 numbers can still be in their slots. With last = 700 and next = 0 the
    // check starts at 201. A slot may already hold a newer, unreported write, so only a smaller
    // value counts as lost, and a missing key reads as -1.
    for (int i = std::max(next, last - 499); i <= last; ++i)
      lost += Prefs::GetInt("n" + std::to_string(i % 500), -1) < i;
    // Closed again before the next fork.
    Prefs::Close();
    next = last + 1;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(IntegrityCheck(dir.db()), "ok");
  std::printf("store: %d kills, %d returned writes lost\n", kills, lost);
}
