#pragma once
// A shared library opened at run time and its calls looked up by name: for libraries the game
// needs only now and then (the network, the font rasteriser), so they stay off the path to the
// first frame.

#include <string>

namespace eng::shared_library {

/// Opens `file` for good: it is never unmapped, because the libraries beneath (TLS, FreeType,
/// GLib) keep process-wide state and exit handlers once started. Null with `error` set.
void* Open(const std::string& file, std::string& error);
/// Drops this handle's reference (the mapping stays).
void Close(void* handle);
/// The address of `name` in the library; null if it has none.
void* Find(void* handle, const char* name);

/// Looks `name` up into `out`; the first name that is missing is kept in `missing`.
template <typename Fn>
void Resolve(void* handle, const char* name, Fn& out, std::string& missing) {
  out = reinterpret_cast<Fn>(Find(handle, name));
  if (!out && missing.empty()) missing = name;
}

}  // namespace eng::shared_library
