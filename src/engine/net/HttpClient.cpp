/*
 * Runs web requests side by side on the main thread, driven by repeated calls to Poll. Send either
 * starts a request or parks it while a worker loads libcurl; a later Poll notices the load and
 * starts or fails what was parked. Each running request has a Transfer whose address curl holds,
 * and when curl reports the end, Completed finishes the request or starts the next hop of a
 * redirect. Finished transfers are only marked at first and are erased at the end of Poll.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

// Curl keeps pointers to this object and to its postBody and errorText, so it must stay at one
// address while its handle is in use; the client therefore holds it by unique_ptr, and growing the
// vector does not move it.
struct HttpClient::Transfer {
  std::shared_ptr<WebRequest> request;
  const CurlApi* curl = nullptr;
  CURL* easy = nullptr;
  std::string postBody;
  char errorText[CURL_ERROR_SIZE] = {};
  int redirects = 0;
  bool overCap = false;
  bool finished = false;
};

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  // Stays -1 when the length is not known.
  curl_off_t length = -1;
  if (t->curl->easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
    t->request->SetExpectedBytes(length);
  // Append refuses data the request will not take. The flag lets Completed tell this from other
  // write errors, since curl reports only that the callback failed.
  if (!t->request->Append(data, size * count)) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  return size * count;
}

// Names and values are escaped before they are joined, so an '&' or '=' inside a value cannot be
// read as a separator. The escaped strings belong to curl and are released with its own free
// function.
std::string FormBody(const CurlApi& curl, CURL* easy, const WebRequest::Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    char* n = curl.easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
    char* v = curl.easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
    body += std::string(n ? n : "") + "=" + (v ? v : "");
    curl.free_memory(n);
    curl.free_memory(v);
  }
  return body;
}

}  // namespace

HttpClient::HttpClient(std::string library) : libraryFile_(std::move(library)) {}

// Handles go before the multi handle and that before the global cleanup, all while the library is
// still loaded. Joining the worker first makes curl_ final, even when the load ended but no call
// had noticed it yet.
HttpClient::~HttpClient() {
  CancelAll();
  if (loader_.joinable()) loader_.join();
  if (!curl_) return;  // never loaded, or the load failed before curl was started
  if (multi_) curl_->api().multi_cleanup(Multi(multi_));
  curl_->api().global_cleanup();
}

void HttpClient::Prepare() {
  if (state_ != Library::NotLoaded) return;
  state_ = Library::Loading;
  // The worker owns curl_ and loadError_ until it raises loaderDone_.
  loader_ = std::thread([this] {
    std::string error;
    auto library = CurlLibrary::Open(libraryFile_, error);
    // A library that loads but does not start is dropped here, so a non-null curl_ means that
    // global_init succeeded and needs its cleanup.
    if (library && library->api().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = libraryFile_ + " failed to start";
      library.reset();
    }
    curl_ = std::move(library);
    loadError_ = std::move(error);
    // Release pairs with the acquire in LibraryArrived: whoever sees true also sees curl_ and
    // loadError_ as written above.
    loaderDone_.store(true, std::memory_order_release);
  });
}

// Moves the state from Loading to Ready or Offline once the worker is done, and otherwise just
// tells whether it is Ready. Offline is final, as Prepare acts only on NotLoaded.
bool HttpClient::LibraryArrived() {
  if (state_ != Library::Loading || !loaderDone_.load(std::memory_order_acquire))
    return state_ == Library::Ready;
  loader_.join();
  if (curl_) multi_ = curl_->api().multi_init();
  // Covers both a failed load and a failed multi_init; only the second leaves loadError_ empty.
  if (!multi_) {
    if (loadError_.empty()) loadError_ = "no transfer set could be made";
    state_ = Library::Offline;
    Log::Failure("http: the network library is not available ({}); requests fail as offline",
                 loadError_);
    for (const auto& r : std::exchange(waiting_, {}))
      r->Finish(WebResult::ConnectionError, 0, "offline: " + loadError_);
    return false;
  }
  state_ = Library::Ready;
  return true;
}

// MarkSent guards against sending one request twice. The first Send finds nothing loaded, parks
// its request and starts the worker; Prepare does nothing on the later ones.
void HttpClient::Send(const std::shared_ptr<WebRequest>& request) {
  if (!request || request->isDone() || !request->MarkSent()) return;
  if (LibraryArrived()) {
    StartOrRefuse(request);
  } else if (state_ == Library::Offline) {
    request->Finish(WebResult::ConnectionError, 0, "offline: " + loadError_);
  } else {
    waiting_.push_back(request);
    Prepare();
  }
}

// The address check needs curl's URL functions, so it can run only once the library is ready.
void HttpClient::StartOrRefuse(const std::shared_ptr<WebRequest>& request) {
  if (!IsPermittedRequestUrl(curl_->api(), request->url())) {
    Log::Error("http: refused address {}", request->url());
    request->Finish(WebResult::ConnectionError, 0,
                    "refused address (https required): " + request->url());
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->curl = &curl_->api();
  if (!Start(*t)) return;
  transfers_.push_back(std::move(t));
}

// Sets up a new curl handle for the request's current address and adds it to the multi handle;
// used for the first hop and again for each redirect. On failure the request is already finished.
bool HttpClient::Start(Transfer& t) {
  const WebRequest& r = *t.request;
  const CurlApi& curl = *t.curl;
  t.easy = curl.easy_init();
  if (!t.easy) {
    t.request->Finish(WebResult::ConnectionError, 0, "out of transfer handles");
    return false;
  }
  CURL* e = t.easy;
  curl.easy_setopt(e, CURLOPT_URL, r.finalUrl().c_str());
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // followed in Completed, each hop checked
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.limits().connectTimeoutMs);
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, r.limits().totalTimeoutMs);
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits().maxBodyBytes));
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  // The same address goes to OnBody as its user pointer and comes back in Poll through
  // CURLINFO_PRIVATE.
  curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (r.isPost()) {
    t.postBody = FormBody(curl, e, r.form());
    curl.easy_setopt(e, CURLOPT_POST, 1L);
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    // Curl does not copy these bytes, which is why the body lives in the Transfer and not in a
    // local.
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
  } else {
    curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl.multi_add_handle(Multi(multi_), e);
  return true;
}

void HttpClient::Poll() {
  if (!waiting_.empty() && LibraryArrived())
    for (const auto& r : std::exchange(waiting_, {})) StartOrRefuse(r);
  // Transfers exist only once the library is ready, so this also keeps curl_ untouched while the
  // worker may be writing it.
  if (transfers_.empty()) return;
  const CurlApi& curl = curl_->api();
  int running = 0;
  curl.multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl.multi_info_read(Multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t) Completed(*t, msg->data.result);
  }
  // Erased only after the message loop, since Completed works on a reference to the Transfer. One
  // that was redirected has finished set back to false and stays.
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->finished; });
}

// Each path calls Remove before it finishes or redirects the request, so the old handle is gone by
// then and anything needed from it must be read first.
void HttpClient::Completed(Transfer& t, int curlCode) {
  WebRequest& r = *t.request;
  const CurlApi& curl = *t.curl;
  long status = 0;
  curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  const auto code = static_cast<CURLcode>(curlCode);
  if (code != CURLE_OK) {
    Remove(t);
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      Log::Error("http: {} sent more than {} bytes", r.finalUrl(), r.limits().maxBodyBytes);
      r.Finish(WebResult::DataProcessingError, status,
               "body over " + std::to_string(r.limits().maxBodyBytes) + " bytes");
    } else {
      // The error buffer has more detail when curl filled it; otherwise the general text for the
      // code is used.
      std::string text = t.errorText[0] ? t.errorText : curl.easy_strerror(code);
      Log::Error("http: {} failed: {}", r.finalUrl(), text);
      r.Finish(WebResult::ConnectionError, status, std::move(text));
    }
    return;
  }
  char* location = nullptr;
  curl.easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
  if (status >= 300 && status < 400 && location) {
    // Copied because the string belongs to the handle that Remove frees.
    const std::string next = location;
    Remove(t);
    // Counted before the comparison: with maxRedirects 3, three hops are followed and the fourth
    // redirect fails.
    if (++t.redirects > r.limits().maxRedirects) {
      r.Finish(WebResult::DataProcessingError, status, "too many redirects");
    } else if (!IsPermittedRequestUrl(curl, next)) {
      Log::Error("http: refused redirect to {}", next);
      r.Finish(WebResult::ConnectionError, status, "refused redirect to " + next);
    } else {
      // A 303 turns any request into a GET, and a 301 or 302 does so for a POST; a 307 or 308
      // passes false.
      const bool toGet = status == 303 || ((status == 301 || status == 302) && r.isPost());
      r.Redirect(next, toGet);
      // Remove marked the transfer finished; without this reset Poll would erase it while its new
      // handle is running.
      t.finished = false;
      t.overCap = false;
      if (!Start(t)) t.finished = true;
    }
    return;
  }
  Remove(t);
  // A 3xx status without a redirect address also ends as Success.
  if (status >= 400)
    r.Finish(WebResult::ProtocolError, status, "HTTP/1.1 " + std::to_string(status));
  else
    r.Finish(WebResult::Success, status, "");
}

// Clearing easy makes a second call harmless; the handle must leave the multi handle before it is
// cleaned up.
void HttpClient::Remove(Transfer& t) {
  if (t.easy) {
    t.curl->multi_remove_handle(Multi(multi_), t.easy);
    t.curl->easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  t.finished = true;
}

void HttpClient::CancelAll() {
  for (auto& t : transfers_) {
    Remove(*t);
    if (!t->request->isDone()) t->request->Finish(WebResult::ConnectionError, 0, "aborted");
  }
  transfers_.clear();
  // The list is emptied before the first Finish, so the loop walks its own copy.
  for (const auto& r : std::exchange(waiting_, {}))
    r->Finish(WebResult::ConnectionError, 0, "aborted");
}

}  // namespace eng
