#pragma once
// Persistent key-value preferences (int, float, string) in an SQLite file under the data folder.
// Every set is written through: once it has returned, the value survives a crash of the process.

#include <string>
#include <vector>

namespace eng {

class Prefs {
 public:
  static void SetInt(const std::string& key, int v);
  /// Returns `def` when the key is missing or holds another type.
  static int GetInt(const std::string& key, int def = 0);
  static void SetFloat(const std::string& key, float v);
  /// Returns `def` when the key is missing or holds another type.
  static float GetFloat(const std::string& key, float def = 0);
  static void SetString(const std::string& key, const std::string& v);
  /// Returns `def` when the key is missing or holds another type.
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes are already durable when they return; kept so callers can mark a save point.
  static void Save();

  /// Opens (or creates) the store in `dataFolder`; a damaged file is set aside and a fresh one
  /// started. Returns false only when no file store could be opened (it then runs in memory).
  static bool Open(const std::string& dataFolder);
  /// A store that lives only as long as the process (tests, or when no data folder is usable).
  static void OpenInMemory();
  static void Close();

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
