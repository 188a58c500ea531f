#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";

// WAL with synchronous=NORMAL: a committed write is in the WAL file before the call returns, so
// it survives the process being killed; only a power cut may lose the last commits. Each write
// is its own transaction.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
    " value);";

// The database connection, its prepared statements and a cache of every entry. Reads come from
// the cache; writes go to SQLite first, so the cache never holds what the file does not.
struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::string path;  // empty when in memory
  std::map<std::string, Prefs::Entry, std::less<>> cache;

  bool IsOpen() const { return db != nullptr; }
};

Store g_store;

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

void CloseStore() {
  sqlite3_finalize(g_store.upsert);
  sqlite3_finalize(g_store.remove);
  sqlite3_finalize(g_store.removeAll);
  if (g_store.db) sqlite3_close(g_store.db);
  g_store = Store{};
}

bool Prepare(const char* sql, sqlite3_stmt** out) {
  return sqlite3_prepare_v3(g_store.db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
         SQLITE_OK;
}

/// Reads every row into the cache; returns the SQLite result code of the scan.
int LoadCache() {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(g_store.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  g_store.cache.clear();
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Prefs::Entry e;
    e.key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    e.type = static_cast<Prefs::Entry::Type>(sqlite3_column_int(st, 1));
    if (e.type == Prefs::Entry::Int) e.i = sqlite3_column_int(st, 2);
    if (e.type == Prefs::Entry::Float) e.f = static_cast<float>(sqlite3_column_double(st, 2));
    if (e.type == Prefs::Entry::String) {
      const unsigned char* text = sqlite3_column_text(st, 2);
      e.s = text ? reinterpret_cast<const char*>(text) : "";
    }
    g_store.cache[e.key] = std::move(e);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Opens `path` (":memory:" for none) and checks it; returns the SQLite result code.
int OpenAt(const std::string& path) {
  // SQLite's default page cache makes an 85 KB bulk allocation per write transaction; freeing it
  // at the top of the heap makes malloc trim and refault pages every write (several times the
  // cost of the write). Pages allocated one by one avoid that. Must precede the first open.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == 0;
  (void)configured;
  int rc =
      sqlite3_open_v2(path.c_str(), &g_store.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(g_store.db, 1);
  if (rc == SQLITE_OK) rc = sqlite3_exec(g_store.db, kSetup, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    // A quick check finds damaged pages that a plain open does not touch.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(g_store.db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* verdict = sqlite3_column_text(st, 0);
      if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
        rc = SQLITE_CORRUPT;
    } else if (rc == SQLITE_OK) {
      rc = sqlite3_errcode(g_store.db);
    }
    sqlite3_finalize(st);
  }
  if (rc == SQLITE_OK) rc = LoadCache();
  if (rc == SQLITE_OK &&
      !(Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                &g_store.upsert) &&
        Prepare("DELETE FROM prefs WHERE key = ?1", &g_store.remove) &&
        Prepare("DELETE FROM prefs", &g_store.removeAll)))
    rc = sqlite3_errcode(g_store.db);
  if (rc != SQLITE_OK) CloseStore();
  return rc;
}

/// Moves the damaged file (and its journal files) aside under a name with the time.
void SetAside(const std::string& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string target = path + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(path, target, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  Log::Error("preference store {} was damaged; moved it to {} and started a fresh one", path,
             target);
}

void OpenMemoryStore() {
  CloseStore();
  OpenAt(":memory:");
}

/// Opens the store at the remembered path again after damage was found while running.
void Recover() {
  std::string path = g_store.path;
  CloseStore();
  if (path.empty()) {
    OpenMemoryStore();
    return;
  }
  SetAside(path);
  if (OpenAt(path) == SQLITE_OK)
    g_store.path = path;
  else
    OpenMemoryStore();
}

void EnsureOpen() {
  if (!g_store.IsOpen()) OpenMemoryStore();
}

/// Runs a prepared write; damage found on the way sets the file aside and the write is retried
/// once on the fresh store.
template <class Bind>
void RunWrite(sqlite3_stmt* Store::*which, Bind bind) {
  EnsureOpen();
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_stmt* st = g_store.*which;
    bind(st);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return;
    if (!IsDamage(rc) || attempt == 1) {
      Log::Error("preference write failed: {}", sqlite3_errstr(rc));
      return;
    }
    Recover();
  }
}

void WriteEntry(const std::string& key, Prefs::Entry entry) {
  RunWrite(&Store::upsert, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, entry.type);
    switch (entry.type) {
      case Prefs::Entry::Int:
        sqlite3_bind_int(st, 3, entry.i);
        break;
      case Prefs::Entry::Float:
        sqlite3_bind_double(st, 3, entry.f);
        break;
      case Prefs::Entry::String:
        sqlite3_bind_text(st, 3, entry.s.data(), static_cast<int>(entry.s.size()), SQLITE_STATIC);
        break;
    }
  });
  entry.key = key;
  g_store.cache[key] = std::move(entry);
}

const Prefs::Entry* Find(const std::string& key, Prefs::Entry::Type type) {
  EnsureOpen();
  auto it = g_store.cache.find(key);
  return it != g_store.cache.end() && it->second.type == type ? &it->second : nullptr;
}

}  // namespace

void Prefs::SetInt(const std::string& key, int v) {
  Entry e;
  e.type = Entry::Int;
  e.i = v;
  WriteEntry(key, std::move(e));
}

int Prefs::GetInt(const std::string& key, int def) {
  const Entry* e = Find(key, Entry::Int);
  return e ? e->i : def;
}

void Prefs::SetFloat(const std::string& key, float v) {
  Entry e;
  e.type = Entry::Float;
  e.f = v;
  WriteEntry(key, std::move(e));
}

float Prefs::GetFloat(const std::string& key, float def) {
  const Entry* e = Find(key, Entry::Float);
  return e ? e->f : def;
}

void Prefs::SetString(const std::string& key, const std::string& v) {
  Entry e;
  e.type = Entry::String;
  e.s = v;
  WriteEntry(key, std::move(e));
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  const Entry* e = Find(key, Entry::String);
  return e ? e->s : def;
}

bool Prefs::HasKey(const std::string& key) {
  EnsureOpen();
  return g_store.cache.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  RunWrite(&Store::remove, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  });
  g_store.cache.erase(key);
}

void Prefs::DeleteAll() {
  RunWrite(&Store::removeAll, [](sqlite3_stmt*) {});
  g_store.cache.clear();
}

void Prefs::Save() {}

bool Prefs::Open(const std::string& dataFolder) {
  CloseStore();
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  const std::string path = (fs::path(dataFolder) / kFileName).string();
  int rc = OpenAt(path);
  if (IsDamage(rc)) {
    SetAside(path);
    rc = OpenAt(path);
  }
  if (rc != SQLITE_OK) {
    Log::Error("cannot open the preference store {}: {}; keeping preferences in memory", path,
               sqlite3_errstr(rc));
    OpenMemoryStore();
    return false;
  }
  g_store.path = path;
  return true;
}

void Prefs::OpenInMemory() { OpenMemoryStore(); }

void Prefs::Close() { CloseStore(); }

std::vector<Prefs::Entry> Prefs::AllEntries() {
  EnsureOpen();
  std::vector<Entry> all;
  all.reserve(g_store.cache.size());
  for (auto& [key, e] : g_store.cache) all.push_back(e);
  return all;
}

}  // namespace eng
