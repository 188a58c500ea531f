#pragma once
// Spots a write-ahead log left beside the preference file that cannot belong to it (the file
// was replaced or removed), so it is set aside instead of being replayed into the wrong data.

#include <string>

namespace eng {

/// True when `dbPath`-wal exists and is plainly not the log of `dbPath`: the database file is
/// missing or has no valid header, the log's page size differs from the database's, or the
/// log's first page carries another store id (the database's user_version, see Prefs).
bool WalIsForeign(const std::string& dbPath);

/// Moves `dbPath`-wal and `dbPath`-shm to names ending in `suffix`; returns the new log name.
std::string SetAsideWal(const std::string& dbPath, const std::string& suffix);

}  // namespace eng
