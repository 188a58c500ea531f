#pragma once
// The engine's HTTP client as an engine system: polled at the input moment of every frame, so a
// request's completion is seen by the sequences and per-frame calls of that same frame.
// Http::Send reaches the client of the current engine.

#include <memory>

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"
#include "engine/seq/Routine.h"

namespace eng {

class HttpSystem : public System {
 public:
  int order() const override { return -100; }
  void PollInput() override { client_.Poll(); }
  HttpClient& client() { return client_; }

 private:
  HttpClient client_;
};

class Http {
 public:
  /// Starts the request on the current engine's client (added on first use). Without an engine
  /// the request finishes at once with a ConnectionError.
  static void Send(const std::shared_ptr<WebRequest>& request);
  /// The current engine's client, or null without an engine.
  static HttpClient* Client();
};

/// Resumes the sequence in the first frame after the request is done.
inline detail::Await WaitForRequest(std::shared_ptr<WebRequest> request) {
  return WaitUntil([request = std::move(request)] { return request->isDone(); });
}

}  // namespace eng
