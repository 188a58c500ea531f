#pragma once
// One HTTP request and, once it is done, its answer: the object a caller keeps while the engine's
// HTTP client runs it, and reads on the main thread when `isDone()` turns true.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

/// Body caps of the publisher services' downloads.
namespace BodyCap {
inline constexpr std::size_t kSettings = 64u << 10;
inline constexpr std::size_t kGamesList = 256u << 10;
inline constexpr std::size_t kPicture = 2u << 20;
}  // namespace BodyCap

enum class WebResult {
  InProgress,
  Success,
  /// Refused address, no connection, time-out, TLS failure, aborted.
  ConnectionError,
  /// The server answered with an error status (400 and above).
  ProtocolError,
  /// The answer could not be taken: body over the cap, too many redirects.
  DataProcessingError,
};

struct RequestLimits {
  std::size_t maxBodyBytes = BodyCap::kSettings;
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  int maxRedirects = 3;
};

class WebRequest {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  /// A form post (application/x-www-form-urlencoded, fields in this order).
  static std::shared_ptr<WebRequest> Post(std::string url, Form form, RequestLimits limits = {});
  static std::shared_ptr<WebRequest> Get(std::string url, RequestLimits limits = {});

  const std::string& url() const { return url_; }
  bool isPost() const { return post_; }
  const Form& form() const { return form_; }
  const RequestLimits& limits() const { return limits_; }

  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  bool succeeded() const { return result_ == WebResult::Success; }
  /// Empty on success; otherwise a short text saying what went wrong.
  const std::string& error() const { return error_; }
  /// The last HTTP status (0 when no answer came).
  long responseCode() const { return responseCode_; }
  /// The received body (complete only when succeeded()).
  const std::string& text() const { return body_; }
  std::size_t downloadedBytes() const { return body_.size(); }
  /// 0..1 while receiving when the server announced a length, 1 once done, else 0.
  float downloadProgress() const;
  /// The address the answer came from after redirects.
  const std::string& finalUrl() const { return finalUrl_; }

  // --- written by the HTTP client --------------------------------------------------------------
  /// Marks the request as handed to a client; false when it already was.
  bool MarkSent() { return !std::exchange(sent_, true); }
  /// Appends received bytes; false when they would pass the cap (the transfer is then failed).
  bool Append(const char* data, std::size_t size);
  void SetExpectedBytes(std::int64_t n) { expectedBytes_ = n; }
  void SetFinalUrl(std::string url) { finalUrl_ = std::move(url); }
  /// Starts over for a redirect: the body is dropped; 303 (and 301/302 after a post) turn GET.
  void Redirect(std::string url, bool switchToGet);
  void Finish(WebResult result, long responseCode, std::string error);

 private:
  WebRequest(std::string url, bool post, Form form, RequestLimits limits);

  std::string url_;
  bool post_ = false;
  Form form_;
  RequestLimits limits_;
  WebResult result_ = WebResult::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  std::int64_t expectedBytes_ = -1;
  std::string finalUrl_;
  bool sent_ = false;
};

struct CurlApi;

/// "http://" only to loopback hosts (127.0.0.0/8, ::1, localhost); "https://" to any host.
/// Without libcurl nothing is permitted (no request could be made anyway).
bool IsPermittedRequestUrl(const std::string& url);
/// The same through an already loaded libcurl.
bool IsPermittedRequestUrl(const CurlApi& curl, const std::string& url);

}  // namespace eng
