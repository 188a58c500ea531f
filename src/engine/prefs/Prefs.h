#pragma once
// Persistent key-value preferences (int, float, string) in an SQLite file under the data folder.
// Every set is written through: once it has returned true, the value survives a crash of the
// process. A refused write returns false and leaves the value as the file has it.

#include <string>
#include <vector>

namespace eng {

class Prefs {
 public:
  /// Each write returns true once the value is saved; false when the store refused it (a full or
  /// read-only data folder) or when the store only lasts for the session.
  static bool SetInt(const std::string& key, int v);
  /// Returns `def` when the key is missing or holds another type.
  static int GetInt(const std::string& key, int def = 0);
  static bool SetFloat(const std::string& key, float v);
  /// Returns `def` when the key is missing or holds another type.
  static float GetFloat(const std::string& key, float def = 0);
  static bool SetString(const std::string& key, const std::string& v);
  /// Returns `def` when the key is missing or holds another type.
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();
  /// Writes are already durable when they return; kept so callers can mark a save point.
  static void Save();

  /// Opens (or creates) the store in `dataFolder`; a damaged file is set aside and a fresh one
  /// started, a log left by another database is set aside. Returns false when no file store
  /// can be written: the values of a readable file are then kept read-only, else the store lives
  /// in memory for the session.
  static bool Open(const std::string& dataFolder);
  /// A store that lives only as long as the process (tests, or when no data folder is usable).
  static void OpenInMemory();
  static void Close();

  /// False while writes cannot be saved (read-only snapshot or session-only store).
  static bool Saving();
  /// True once per run, the first time after a write could not be saved: the player is told.
  static bool TakeCannotSaveNotice();
  static constexpr const char* kCannotSaveToast = "Progress can't be saved on this device";

  struct Entry {
    std::string key;
    enum Type { Int, Float, String } type;
    int i = 0;
    float f = 0;
    std::string s;
  };
  /// Every stored key, sorted by key.
  static std::vector<Entry> AllEntries();
};

}  // namespace eng
