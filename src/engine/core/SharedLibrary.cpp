/*
 * Wraps the dl calls, reporting a failed open through `error`.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace eng::shared_library {

void* Open(const std::string& file, std::string& error) {
  // RTLD_NOW makes an unresolved function fail here rather than at its first call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : file + ": cannot be loaded";
  }
  return handle;
}

void Close(void* handle) { dlclose(handle); }

void* Find(void* handle, const char* name) { return dlsym(handle, name); }

}  // namespace eng::shared_library
