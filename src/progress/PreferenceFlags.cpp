/*
 * Packs booleans into preference values and unpacks them again. SetFlagArray passes the block from
 * EncodeBlock through Base64, as the store keeps it as a string; GetFlagArray reverses this and
 * checks length, tag and count before it trusts the count with an allocation. The header layout
 * and bit order must stay the same on both sides, or saved arrays become unreadable.
 */
#include "progress/PreferenceFlags.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/Base64.h"

using eng::Prefs;

void PreferenceFlags::SetFlag(const std::string& name, bool value) {
  Prefs::SetInt(name, value ? 1 : 0);
}

// Any stored int other than 1, such as 2, reads as false.
bool PreferenceFlags::GetFlag(const std::string& name) { return Prefs::GetInt(name) == 1; }

bool PreferenceFlags::GetFlag(const std::string& name, bool defaultValue) {
  return Prefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

std::vector<std::uint8_t> PreferenceFlags::EncodeBlock(const std::vector<bool>& flags) {
  const auto n = static_cast<std::uint32_t>(flags.size());
  // Rounds up to whole bytes: 10 flags need (10 + 7) / 8 = 2 bytes, 7 with the header.
  std::vector<std::uint8_t> block((flags.size() + 7) / 8 + kHeaderBytes, 0);
  block[0] = kFlagArrayTag;
  // Lowest byte first, whatever the machine's byte order: a count of 300 is stored as 44, 1, 0, 0.
  for (int b = 0; b < 4; ++b) block[1 + b] = static_cast<std::uint8_t>(n >> (8 * b));
  // Flag 9 lands in byte 5 + 1 = 6, bit 1; unused bits of the last byte stay 0.
  for (std::size_t k = 0; k < flags.size(); ++k)
    if (flags[k]) block[kHeaderBytes + k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
  return block;
}

bool PreferenceFlags::SetFlagArray(const std::string& key, const std::vector<bool>& flags) {
  if (Prefs::SetString(key, progress::Base64Encode(EncodeBlock(flags)))) return true;
  eng::Log::Failure("could not save the flag array {}", key);
  return false;
}

std::vector<bool> PreferenceFlags::GetFlagArray(const std::string& key) {
  if (!Prefs::HasKey(key)) return {};
  auto block = progress::Base64Decode(Prefs::GetString(key));
  // The length test comes before the tag and count are read, as those take up the first five
  // bytes.
  if (!block || block->size() < kHeaderBytes) {
    eng::Log::Error("Corrupt preference file for {}", key);
    return {};
  }
  if ((*block)[0] != kFlagArrayTag) {
    eng::Log::Error("{} is not a boolean array", key);
    return {};
  }
  std::uint32_t raw = 0;
  for (int b = 0; b < 4; ++b) raw |= static_cast<std::uint32_t>((*block)[1 + b]) << (8 * b);
  const auto n = static_cast<std::int32_t>(raw);
  // A negative or absurd count can only come from a damaged value; do not allocate for it.
  if (n < 0 || n > kMaxFlags) {
    eng::Log::Error("Corrupt preference file for {}", key);
    return {};
  }
  std::vector<bool> flags(static_cast<std::size_t>(n), false);
  for (std::size_t k = 0; k < flags.size(); ++k) {
    std::size_t byte = kHeaderBytes + k / 8;
    // A block shorter than its count claims is accepted, and the flags beyond its end stay false.
    if (byte < block->size()) flags[k] = ((*block)[byte] >> (k % 8)) & 1u;
  }
  return flags;
}

std::vector<bool> PreferenceFlags::GetFlagArray(const std::string& key, bool defaultValue,
                                                int defaultSize) {
  // The defaults apply only to an absent key; a damaged value gives an empty array, so callers
  // must check the size.
  if (Prefs::HasKey(key)) return GetFlagArray(key);
  // A negative size counts as 0, since the cast would turn it into a huge length.
  return std::vector<bool>(static_cast<std::size_t>(defaultSize < 0 ? 0 : defaultSize),
                           defaultValue);
}
