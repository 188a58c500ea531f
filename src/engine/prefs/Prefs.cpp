#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/prefs/StaleWal.h"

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
// the cache; writes go to SQLite first and reach the cache only once SQLite has taken them, so
// the cache never holds what the file does not.
struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::string path;  // empty when in memory
  std::map<std::string, Prefs::Entry, std::less<>> cache;
  // Neither a file nor a memory store could be opened for writing: the cache holds what could be
  // read of the file, and every write is refused.
  bool readOnly = false;
  // In memory because the data folder is unusable: writes last for the session but are not saved.
  bool sessionOnly = false;
  bool logStampDue = false;  // the log was emptied; its next first page must carry the id
  bool cannotSaveNoticePending = false;
  bool cannotSaveNoticeGiven = false;

  bool IsOpen() const { return db != nullptr || readOnly; }
};

// The store belongs to the current engine: a new engine starts with none open, and the end of an
// engine closes its store.
struct StoreSlot {
  Store store;
  StoreSlot() = default;
  StoreSlot(const StoreSlot&) = delete;
  StoreSlot& operator=(const StoreSlot&) = delete;
  ~StoreSlot() {
    sqlite3_finalize(store.upsert);
    sqlite3_finalize(store.remove);
    sqlite3_finalize(store.removeAll);
    if (store.db) sqlite3_close(store.db);
  }
};
Store& TheStore() { return EngineContext::Current().Get<StoreSlot>().store; }

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

/// Asks for the one-time notice that progress is not being saved.
void NoteCannotSave() {
  if (!TheStore().cannotSaveNoticeGiven) TheStore().cannotSaveNoticePending = true;
}

void CloseStore() {
  sqlite3_finalize(TheStore().upsert);
  sqlite3_finalize(TheStore().remove);
  sqlite3_finalize(TheStore().removeAll);
  if (TheStore().db) sqlite3_close(TheStore().db);
  const bool pending = TheStore().cannotSaveNoticePending;
  const bool given = TheStore().cannotSaveNoticeGiven;
  TheStore() = Store{};
  // The notice is for the player, once per run, however often the store is reopened inside it.
  TheStore().cannotSaveNoticePending = pending;
  TheStore().cannotSaveNoticeGiven = given;
}

bool Prepare(const char* sql, sqlite3_stmt** out) {
  return sqlite3_prepare_v3(TheStore().db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
         SQLITE_OK;
}

/// Reads every row of `db` into `cache`; returns the SQLite result code of the scan.
int LoadCache(sqlite3* db, std::map<std::string, Prefs::Entry, std::less<>>& cache) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  cache.clear();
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
    cache[e.key] = std::move(e);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// SQLITE_OK when a quick check of `db` finds it sound.
int QuickCheck(sqlite3* db) {
  // A quick check finds damaged pages that a plain open does not touch.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(st, 0);
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok")
      rc = SQLITE_CORRUPT;
  } else if (rc == SQLITE_OK) {
    rc = sqlite3_errcode(db);
  }
  sqlite3_finalize(st);
  return rc;
}

/// Opens `path` (":memory:" for none) and checks it; returns the SQLite result code.
int OpenAt(const std::string& path) {
  // SQLite's default page cache makes an 85 KB bulk allocation per write transaction; freeing it
  // at the top of the heap makes malloc trim and refault pages every write (several times the
  // cost of the write). Pages allocated one by one avoid that. Must precede the first open.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == 0;
  (void)configured;
  int rc =
      sqlite3_open_v2(path.c_str(), &TheStore().db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(TheStore().db, 1);
    // Until the file is known to be sound, closing must not copy the log into it: the log may be
    // the damage.
    sqlite3_db_config(TheStore().db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(TheStore().db, kSetup, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = QuickCheck(TheStore().db);
  if (rc == SQLITE_OK) rc = LoadCache(TheStore().db, TheStore().cache);
  if (rc == SQLITE_OK &&
      !(Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                &TheStore().upsert) &&
        Prepare("DELETE FROM prefs WHERE key = ?1", &TheStore().remove) &&
        Prepare("DELETE FROM prefs", &TheStore().removeAll)))
    rc = sqlite3_errcode(TheStore().db);
  if (rc == SQLITE_OK)
    sqlite3_db_config(TheStore().db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  else
    CloseStore();
  return rc;
}

// The log is emptied by hand at this size instead of by SQLite's automatic checkpoint, so that
// every log generation starts with the store's id (see StartLog).
constexpr int kCheckpointPages = 1000;

int OnWalCommit(void*, sqlite3* db, const char*, int pages) {
  if (pages >= kCheckpointPages &&
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
          SQLITE_OK)
    TheStore().logStampDue = true;
  return SQLITE_OK;
}

/// Writes the store's id (user_version) as the first page of the log.
bool StampLog() {
  sqlite3_stmt* st = nullptr;
  int id = 0;
  if (sqlite3_prepare_v2(TheStore().db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    id = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  while (id == 0) id = static_cast<int>(std::random_device{}());
  const std::string sql = "PRAGMA user_version = " + std::to_string(id);
  const bool ok = sqlite3_exec(TheStore().db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  TheStore().logStampDue = !ok;
  return ok;
}

/// For a file store: gives it an id once, folds the log into the file and starts a fresh log
/// that opens with the id, so a log found beside another store is known as foreign (StaleWal).
void StartLog() {
  sqlite3_wal_hook(TheStore().db, OnWalCommit, nullptr);
  sqlite3_wal_checkpoint_v2(TheStore().db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  StampLog();
}

std::string TimeSuffix() {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return ".damaged-" + std::to_string(stamp);
}

/// Moves the damaged file (and its journal files) aside under a name with the time.
void SetAside(const std::string& path) {
  const std::string target = path + TimeSuffix();
  std::error_code ec;
  fs::rename(path, target, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  Log::Failure("preference store {} was damaged; moved it to {} and started a fresh one", path,
               target);
}

void OpenMemoryStore() {
  CloseStore();
  OpenAt(":memory:");
}

/// The last resort when the data folder cannot be written: what can be read of the file, with
/// every write refused, so the player still sees their progress.
bool OpenReadOnlySnapshot(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  std::map<std::string, Prefs::Entry, std::less<>> cache;
  // A read-only folder cannot take the log's shared-memory file; immutable reads without it.
  for (const char* mode : {"ro", "ro&immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + path + "?mode=" + mode;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = QuickCheck(db);
    if (rc == SQLITE_OK) rc = LoadCache(db, cache);
    sqlite3_close(db);
    if (rc == SQLITE_OK) {
      CloseStore();
      TheStore().cache = std::move(cache);
      TheStore().readOnly = true;
      TheStore().path = path;
      return true;
    }
  }
  return false;
}

bool WriteAll(const std::map<std::string, Prefs::Entry, std::less<>>& entries);

/// After damage found while running: sets the file aside, starts a fresh one and writes the
/// values the game holds into it, so the damage costs nothing that was still readable.
void Recover() {
  std::string path = TheStore().path;
  auto cache = std::move(TheStore().cache);
  CloseStore();
  if (path.empty()) {
    OpenMemoryStore();
  } else {
    SetAside(path);
    if (OpenAt(path) == SQLITE_OK) {
      TheStore().path = path;
      StartLog();
    } else {
      OpenMemoryStore();
    }
  }
  if (!WriteAll(cache)) Log::Failure("could not carry the preferences over into the fresh store");
}

void EnsureOpen() {
  if (!TheStore().IsOpen()) OpenMemoryStore();
}

/// Runs a prepared write; damage found on the way sets the file aside and the write is retried
/// once on the fresh store. True when SQLite took the write.
template <class Bind>
bool RunWrite(sqlite3_stmt* Store::*which, Bind bind) {
  EnsureOpen();
  if (TheStore().readOnly) {
    NoteCannotSave();
    return false;
  }
  if (TheStore().logStampDue) StampLog();
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3_stmt* st = TheStore().*which;
    bind(st);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    if (!IsDamage(rc) || attempt == 1) {
      Log::Failure("preference write failed: {}", sqlite3_errstr(rc));
      NoteCannotSave();
      return false;
    }
    Recover();
  }
  return false;
}

void BindEntry(sqlite3_stmt* st, const std::string& key, const Prefs::Entry& entry) {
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
}

/// Writes every entry in one transaction and adds them to the cache; false when refused.
bool WriteAll(const std::map<std::string, Prefs::Entry, std::less<>>& entries) {
  if (entries.empty() || !TheStore().db) return entries.empty();
  bool ok = sqlite3_exec(TheStore().db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
    BindEntry(TheStore().upsert, it->first, it->second);
    ok = sqlite3_step(TheStore().upsert) == SQLITE_DONE;
    sqlite3_reset(TheStore().upsert);
    sqlite3_clear_bindings(TheStore().upsert);
  }
  ok = ok && sqlite3_exec(TheStore().db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    sqlite3_exec(TheStore().db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  for (auto& [key, e] : entries) TheStore().cache[key] = e;
  return true;
}

bool WriteEntry(const std::string& key, Prefs::Entry entry) {
  const bool written =
      RunWrite(&Store::upsert, [&](sqlite3_stmt* st) { BindEntry(st, key, entry); });
  if (!written) return false;
  entry.key = key;
  TheStore().cache[key] = std::move(entry);
  return !TheStore().sessionOnly;
}

const Prefs::Entry* Find(const std::string& key, Prefs::Entry::Type type) {
  EnsureOpen();
  auto it = TheStore().cache.find(key);
  return it != TheStore().cache.end() && it->second.type == type ? &it->second : nullptr;
}

}  // namespace

bool Prefs::SetInt(const std::string& key, int v) {
  Entry e;
  e.type = Entry::Int;
  e.i = v;
  return WriteEntry(key, std::move(e));
}

int Prefs::GetInt(const std::string& key, int def) {
  const Entry* e = Find(key, Entry::Int);
  return e ? e->i : def;
}

bool Prefs::SetFloat(const std::string& key, float v) {
  Entry e;
  e.type = Entry::Float;
  e.f = v;
  return WriteEntry(key, std::move(e));
}

float Prefs::GetFloat(const std::string& key, float def) {
  const Entry* e = Find(key, Entry::Float);
  return e ? e->f : def;
}

bool Prefs::SetString(const std::string& key, const std::string& v) {
  Entry e;
  e.type = Entry::String;
  e.s = v;
  return WriteEntry(key, std::move(e));
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  const Entry* e = Find(key, Entry::String);
  return e ? e->s : def;
}

bool Prefs::HasKey(const std::string& key) {
  EnsureOpen();
  return TheStore().cache.count(key) > 0;
}

bool Prefs::DeleteKey(const std::string& key) {
  const bool written = RunWrite(&Store::remove, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  });
  if (written) TheStore().cache.erase(key);
  return written && !TheStore().sessionOnly;
}

bool Prefs::DeleteAll() {
  const bool written = RunWrite(&Store::removeAll, [](sqlite3_stmt*) {});
  if (written) TheStore().cache.clear();
  return written && !TheStore().sessionOnly;
}

void Prefs::Save() {}

bool Prefs::Open(const std::string& dataFolder) {
  CloseStore();
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  const std::string path = (fs::path(dataFolder) / kFileName).string();
  bool walSetAside = false;
  if (WalIsForeign(path)) {
    Log::Failure("the log beside {} belongs to another database; moved it to {}", path,
                 SetAsideWal(path, TimeSuffix()));
    walSetAside = true;
  }
  int rc = OpenAt(path);
  if (IsDamage(rc) && !walSetAside && fs::exists(path + "-wal", ec)) {
    // A sound file under a log that does not fit it: keep the file, set the log aside.
    const std::string walTarget = SetAsideWal(path, TimeSuffix());
    rc = OpenAt(path);
    if (rc == SQLITE_OK)
      Log::Failure("the log beside {} did not fit it; moved it to {}", path, walTarget);
  }
  if (IsDamage(rc)) {
    SetAside(path);
    rc = OpenAt(path);
  }
  if (rc != SQLITE_OK) {
    NoteCannotSave();
    if (OpenReadOnlySnapshot(path)) {
      Log::Failure("cannot write the preference store {}: {}; progress is not being saved", path,
                   sqlite3_errstr(rc));
      return false;
    }
    Log::Failure("cannot open the preference store {}: {}; keeping preferences in memory", path,
                 sqlite3_errstr(rc));
    OpenMemoryStore();
    TheStore().sessionOnly = true;
    return false;
  }
  TheStore().path = path;
  StartLog();
  return true;
}

void Prefs::OpenInMemory() { OpenMemoryStore(); }

void Prefs::Close() {
  CloseStore();
  TheStore() = Store{};
}

bool Prefs::TakeCannotSaveNotice() {
  if (!TheStore().cannotSaveNoticePending) return false;
  TheStore().cannotSaveNoticePending = false;
  TheStore().cannotSaveNoticeGiven = true;
  return true;
}

bool Prefs::Saving() {
  EnsureOpen();
  return !TheStore().readOnly && !TheStore().sessionOnly;
}

std::vector<Prefs::Entry> Prefs::AllEntries() {
  EnsureOpen();
  std::vector<Entry> all;
  all.reserve(TheStore().cache.size());
  for (auto& [key, e] : TheStore().cache) all.push_back(e);
  return all;
}

}  // namespace eng
