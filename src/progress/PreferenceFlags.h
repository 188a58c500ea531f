#pragma once
// Flags and flag arrays over the preference store: a flag is the int 1 or 0; a flag array is a
// Base64 text of the block [2, n as int32 little-endian, the flags packed eight to a byte].

#include <cstdint>
#include <string>
#include <vector>

class PreferenceFlags {
 public:
  /// Stores the int 1 or 0 under `name`.
  static void SetFlag(const std::string& name, bool value);
  /// True when the stored int is 1 (absent reads as false).
  static bool GetFlag(const std::string& name);
  static bool GetFlag(const std::string& name, bool defaultValue);

  /// Stores the flag-array encoding under `key`; true once saved, false (and one error line)
  /// when the store refused it, and the old value stays.
  static bool SetFlagArray(const std::string& key, const std::vector<bool>& flags);
  /// The stored flags; empty when absent or damaged (damage is logged).
  static std::vector<bool> GetFlagArray(const std::string& key);
  /// As above, but an absent key gives `defaultSize` flags of `defaultValue` (nothing stored).
  static std::vector<bool> GetFlagArray(const std::string& key, bool defaultValue, int defaultSize);

  /// The byte block of a flag array, before Base64.
  static std::vector<std::uint8_t> EncodeBlock(const std::vector<bool>& flags);
  /// Most flags a stored block may claim; more is treated as a damaged value.
  static constexpr std::int32_t kMaxFlags = 1 << 20;

 private:
  static constexpr std::uint8_t kFlagArrayTag = 2;
  static constexpr std::size_t kHeaderBytes = 5;
};
