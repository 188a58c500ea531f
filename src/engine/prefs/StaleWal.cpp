#include "engine/prefs/StaleWal.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr char kDbMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;

// The log header (32 bytes), the first frame's header (24) and the first 64 bytes of its page.
constexpr std::size_t kWalHead = 32, kFrameHead = 24, kPageHead = 64;
constexpr std::size_t kUserVersionAt = 60;

template <std::size_t N>
std::optional<std::array<unsigned char, N>> ReadHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, N> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  return head;
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

bool WalIsForeign(const std::string& dbPath) {
  std::error_code ec;
  const std::string walPath = dbPath + "-wal";
  if (!fs::exists(walPath, ec) || fs::file_size(walPath, ec) == 0) return false;
  const auto wal = ReadHead<kWalHead + kFrameHead + kPageHead>(walPath);
  // A log too short for its header holds no frames; SQLite ignores it, so it can stay.
  if (!wal) return false;
  const std::uint32_t magic = BigEndian32(wal->data());
  if (magic != kWalMagicLittle && magic != kWalMagicBig) return false;
  const auto db = ReadHead<kPageHead>(dbPath);
  if (!db || std::memcmp(db->data(), kDbMagic, sizeof kDbMagic) != 0) return true;
  std::uint32_t dbPageSize = std::uint32_t{(*db)[16]} << 8 | (*db)[17];
  if (dbPageSize == 1) dbPageSize = 65536;
  if (BigEndian32(wal->data() + 8) != dbPageSize) return true;
  // Each store starts its log with its first page, which carries the store's id: a first frame
  // (valid: its salts match the header's) with another store's id is another store's log.
  const unsigned char* frame = wal->data() + kWalHead;
  const bool frameValid = std::memcmp(frame + 8, wal->data() + 16, 8) == 0;
  if (!frameValid || BigEndian32(frame) != 1) return false;
  const std::uint32_t walId = BigEndian32(frame + kFrameHead + kUserVersionAt);
  const std::uint32_t dbId = BigEndian32(db->data() + kUserVersionAt);
  return dbId != 0 && walId != dbId;
}

std::string SetAsideWal(const std::string& dbPath, const std::string& suffix) {
  std::error_code ec;
  const std::string target = dbPath + "-wal" + suffix;
  fs::rename(dbPath + "-wal", target, ec);
  fs::rename(dbPath + "-shm", dbPath + "-shm" + suffix, ec);
  return target;
}

}  // namespace eng
