// Files handed to the writer end up whole on disk, the newest contents of a file win, and a write
// that cannot be done is reported to the owner instead of being lost in silence.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/FileWriter.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 31 + i / 257);
  return b;
}

std::vector<std::uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FileWriter, WritesWholeFilesAndTheNewestContentsOfEachWin) {
  test::TempDir dir;
  const fs::path a = dir.path / "a.cache", b = dir.path / "b.cache";
  std::ofstream(a) << "old contents";
  eng::FileWriter writer;
  // Many versions of two files in a row: whatever the worker was doing, each file ends up as
  // the last version handed over, whole.
  for (std::uint8_t v = 0; v < 20; ++v) {
    writer.Write({a.string(), Bytes(200000, v)});
    writer.Write({b.string(), Bytes(1000 + v, v)});
  }
  writer.Flush();
  EXPECT_EQ(Read(a), Bytes(200000, 19));
  EXPECT_EQ(Read(b), Bytes(1019, 19));
  EXPECT_TRUE(writer.TakeFailures().empty());
  EXPECT_FALSE(fs::exists(a.string() + ".tmp"));
  // Handed over and not flushed: the writer's end still writes it.
  {
    eng::FileWriter last;
    last.Write({a.string(), Bytes(10, 7)});
  }
  EXPECT_EQ(Read(a), Bytes(10, 7));
}

TEST(FileWriter, AFailedWriteIsReportedOnceAndLeavesTheOldFile) {
  test::TempDir dir;
  const fs::path missing = dir.path / "no such folder" / "x.cache";
  const fs::path taken = dir.path / "taken";  // a folder where the file would go
  fs::create_directories(taken / "inside");
  eng::FileWriter writer;
  writer.Write({missing.string(), Bytes(10, 1)});
  writer.Write({taken.string(), Bytes(10, 2)});
  writer.Flush();
  const std::vector<std::string> failures = writer.TakeFailures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("x.cache"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("taken"), std::string::npos) << failures[1];
  EXPECT_TRUE(writer.TakeFailures().empty());
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_FALSE(fs::exists(taken.string() + ".tmp"));
}

}  // namespace
