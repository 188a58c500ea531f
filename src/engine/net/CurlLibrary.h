#pragma once
// libcurl's entry points, resolved at run time: the library and its two dozen dependencies (TLS,
// Kerberos, LDAP, SSH, ...) are loaded when the game first talks to the network, not before its
// first frame. The header gives the types and constants only; nothing links against libcurl.

#include <memory>
#include <string>

#include <curl/curl.h>

namespace eng {

/// The file looked for: the desktop soname; an Android build bundles its own libcurl.so (with
/// its TLS library) in the APK's native library folder, where dlopen finds it by this name.
#if defined(__ANDROID__)
inline constexpr const char* kCurlLibraryName = "libcurl.so";
#else
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";
#endif

/// The calls the engine makes, each typed as libcurl's header declares it.
struct CurlApi {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_global_cleanup) global_cleanup = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_escape) easy_escape = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_free) free_memory = nullptr;
  decltype(&::curl_url) url_new = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
};

class CurlLibrary {
 public:
  /// Loads `file` and resolves every call; null with `error` set when the file is missing or
  /// lacks one of them. Loading an already loaded library only takes a reference.
  static std::unique_ptr<CurlLibrary> Open(const std::string& file, std::string& error);
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  const CurlApi& api() const { return api_; }

 private:
  CurlLibrary() = default;
  void* handle_ = nullptr;
  CurlApi api_;
};

}  // namespace eng
