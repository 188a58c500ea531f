#pragma once
// The HTTP client over libcurl's multi interface. Nothing blocks: Send() queues a request and
// Poll(), called once per frame on the main thread, moves every transfer on and finishes the
// requests whose transfer ended. Plain http is refused except to loopback; redirects are
// followed here, each one checked against the same rule.

#include <memory>
#include <vector>

#include "engine/net/WebRequest.h"

namespace eng {

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts the request; a refused address finishes it at once with a ConnectionError.
  void Send(const std::shared_ptr<WebRequest>& request);
  /// Moves the transfers on without waiting; finishes those that ended.
  void Poll();
  /// Transfers still running.
  std::size_t Active() const { return transfers_.size(); }
  /// Finishes every running request with "aborted".
  void CancelAll();

  /// One running transfer (curl's callbacks reach it).
  struct Transfer;

 private:
  bool Start(Transfer& t);
  void Completed(Transfer& t, int curlCode);
  void Remove(Transfer& t);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace eng
