#pragma once
// The HTTP client over libcurl's multi interface. Nothing blocks: Send() queues a request and
// Poll(), called once per frame on the main thread, moves every transfer on and finishes the
// requests whose transfer ended. Plain http is refused except to loopback; redirects are
// followed here, each one checked against the same rule. libcurl is loaded on a worker when the
// first request is sent (or Prepare is called); requests sent before it is there wait for it,
// and if it cannot be loaded they fail as offline.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"

namespace eng {

class HttpClient {
 public:
  /// `library` is the libcurl file to load (tests name a missing one).
  explicit HttpClient(std::string library = kCurlLibraryName);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts the request; a refused address finishes it with a ConnectionError (at once when
  /// libcurl is loaded, else as soon as it is).
  void Send(const std::shared_ptr<WebRequest>& request);
  /// Moves the transfers on without waiting; finishes those that ended.
  void Poll();
  /// Starts loading libcurl on a worker unless that has begun, so a first request need not wait.
  void Prepare();
  /// Requests not finished yet (running, or waiting for libcurl).
  std::size_t Active() const { return transfers_.size() + waiting_.size(); }
  /// Finishes every running or waiting request with "aborted".
  void CancelAll();

  /// One running transfer (curl's callbacks reach it).
  struct Transfer;

 private:
  bool LibraryArrived();
  void StartOrRefuse(const std::shared_ptr<WebRequest>& request);
  bool Start(Transfer& t);
  void Completed(Transfer& t, int curlCode);
  void Remove(Transfer& t);

  enum class Library { NotLoaded, Loading, Ready, Offline };

  std::string libraryFile_;
  Library state_ = Library::NotLoaded;
  std::thread loader_;
  std::atomic<bool> loaderDone_{false};  // set by the worker once curl_ or loadError_ is written
  std::unique_ptr<CurlLibrary> curl_;
  std::string loadError_;

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequest>> waiting_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace eng
