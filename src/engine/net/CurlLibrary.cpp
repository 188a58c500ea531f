/*
 * Opens the libcurl file and fills a table of function pointers from it by symbol name. Callers
 * get either an object whose table is complete or null with an error text. The object owns the
 * library handle, so pointers taken from its table must not be used after it is destroyed.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

using shared_library::Resolve;

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const std::string& file, std::string& error) {
  void* handle = shared_library::Open(file, error);
  if (!handle) return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<CurlLibrary> lib(new CurlLibrary());
  // Stored before the symbols are resolved, so that returning early below also closes the library
  // through the destructor.
  lib->handle_ = handle;
  CurlApi& a = lib->api_;
  std::string missing;
  Resolve(handle, "curl_global_init", a.global_init, missing);
  Resolve(handle, "curl_global_cleanup", a.global_cleanup, missing);
  Resolve(handle, "curl_multi_init", a.multi_init, missing);
  Resolve(handle, "curl_multi_cleanup", a.multi_cleanup, missing);
  Resolve(handle, "curl_multi_add_handle", a.multi_add_handle, missing);
  Resolve(handle, "curl_multi_remove_handle", a.multi_remove_handle, missing);
  Resolve(handle, "curl_multi_perform", a.multi_perform, missing);
  Resolve(handle, "curl_multi_info_read", a.multi_info_read, missing);
  Resolve(handle, "curl_easy_init", a.easy_init, missing);
  Resolve(handle, "curl_easy_cleanup", a.easy_cleanup, missing);
  Resolve(handle, "curl_easy_setopt", a.easy_setopt, missing);
  Resolve(handle, "curl_easy_getinfo", a.easy_getinfo, missing);
  Resolve(handle, "curl_easy_escape", a.easy_escape, missing);
  Resolve(handle, "curl_easy_strerror", a.easy_strerror, missing);
  Resolve(handle, "curl_free", a.free_memory, missing);
  Resolve(handle, "curl_url", a.url_new, missing);
  Resolve(handle, "curl_url_set", a.url_set, missing);
  Resolve(handle, "curl_url_get", a.url_get, missing);
  Resolve(handle, "curl_url_cleanup", a.url_cleanup, missing);
  // One missing symbol fails the whole load, so users of the table need no null check before each
  // call.
  if (!missing.empty()) {
    error = file + " has no " + missing + " (libcurl 7.62 or later is needed)";
    return nullptr;
  }
  return lib;
}

CurlLibrary::~CurlLibrary() {
  if (handle_) shared_library::Close(handle_);
}

}  // namespace eng
