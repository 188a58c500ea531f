/*
 * Holds the state of one HTTP exchange and decides which addresses may be requested. A request
 * counts as in progress until Finish stores another result; before that, Append gathers the body
 * under the cap and Redirect resets it for the next address. The address check keeps no state in
 * the request and can run before one exists.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/CurlLibrary.h"

namespace eng {

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, Form form, RequestLimits limits) {
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), true, std::move(form), limits));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, RequestLimits limits) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), false, {}, limits));
}

WebRequest::WebRequest(std::string url, bool post, Form form, RequestLimits limits)
    : url_(std::move(url)), post_(post), form_(std::move(form)), limits_(limits) {
  finalUrl_ = url_;
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  if (expectedBytes_ <= 0) return 0.0f;
  return std::clamp(static_cast<float>(body_.size()) / static_cast<float>(expectedBytes_), 0.0f,
                    1.0f);
}

bool WebRequest::Append(const char* data, std::size_t size) {
  // Subtracting from the cap avoids the overflow a sum could have, and the first test keeps that
  // subtraction from wrapping. With a cap of 100 and 90 bytes held, 10 more fit; 11 are refused
  // and nothing is appended.
  if (size > limits_.maxBodyBytes || body_.size() > limits_.maxBodyBytes - size) return false;
  body_.append(data, size);
  return true;
}

void WebRequest::Redirect(std::string url, bool switchToGet) {
  finalUrl_ = std::move(url);
  body_.clear();
  // Back to an unknown length, so downloadProgress() reads 0 until the new answer announces its
  // own.
  expectedBytes_ = -1;
  if (switchToGet) {
    post_ = false;
    form_.clear();
  }
}

void WebRequest::Finish(WebResult result, long responseCode, std::string error) {
  result_ = result;
  responseCode_ = responseCode;
  error_ = std::move(error);
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsLoopbackHost(const std::string& rawHost) {
  const std::string host = Lower(rawHost);
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // A dotted IPv4 literal in 127.0.0.0/8; curl has already normalised the digits.
  if (host.rfind("127.", 0) != 0) return false;
  // The prefix alone would also match a host name such as 127.a.b.c, so anything but digits and
  // dots is refused.
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return dots == 3;
}

}  // namespace

bool IsPermittedRequestUrl(const CurlApi& curl, const std::string& url) {
  // curl's own parser: the address checked is the address curl connects to.
  CURLU* u = curl.url_new();
  if (!u) return false;
  bool ok = false;
  // Null until curl fills them, so the shared clean-up below can follow whichever step failed.
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    const std::string s = Lower(scheme);
    ok = s == "https" || (s == "http" && IsLoopbackHost(host));
  }
  curl.free_memory(scheme);
  curl.free_memory(host);
  curl.url_cleanup(u);
  return ok;
}

bool IsPermittedRequestUrl(const std::string& url) {
  std::string error;
  const auto curl = CurlLibrary::Open(kCurlLibraryName, error);
  return curl && IsPermittedRequestUrl(curl->api(), url);
}

}  // namespace eng
