// The HTTP client against a cpp-httplib server on a random loopback port: form posts and GETs,
// status errors, body caps while receiving, time-outs, redirects and the address rule; requests
// sent while libcurl is still loading, and a machine without libcurl.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "progress/LogCapture.h"

namespace {

using eng::HttpClient;
using eng::RequestLimits;
using eng::WebRequest;
using eng::WebResult;

// Runs the HTTP client against a local server whose routes each provoke one behaviour, and checks
// the result, text and error that the request ends with. The fixture binds the port and starts the
// server thread before a test sends anything, and stops both afterwards. Requests advance only
// while the client is polled, so Run sends one and polls until it is done. Tests without the
// fixture cover a missing library, opening the library itself and the rule for permitted
// addresses.
std::string Escape(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be outside what isalnum accepts and would also give a
  // wrong index into kHex.
  for (unsigned char c : s) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: '/' is 0x2F, which gives 2 and 15, so "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// GoogleTest builds a new fixture object for each test, so each one has its own server, port and
// client, and no request carries over.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Echoes the raw body and the content type, so a test can compare the exact bytes the client
    // sent.
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server_.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      // No length announced: the cap has to hold while the chunks arrive.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(16 << 10, 'y');
        // Up to 64 chunks of 16 KiB, 1 MiB in all, far over the 1000-byte cap of the test; the
        // loop ends early once the client has closed the connection.
        for (int i = 0; i < 64 && sink.is_writable(); ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 150 ms time-out and the 700 ms bound used below, so a request that ends
      // sooner cannot have waited for this answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      res.set_content("late", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("Not Found", "text/html");
    });
    server_.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("where"));
    });
    server_.Post("/post-to-hello", [](const httplib::Request&, httplib::Response& res) {
      // 303 tells the client to fetch the new address with GET; /hello is registered for GET only,
      // so a repeated POST would not reach it.
      res.set_redirect("/hello", 303);
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Binding happens here and not in the thread, so the port is known before any test builds an
    // address from it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    server_.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
    // listen_after_bind blocks until stop is called, so it needs a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // Stop comes before join, since the thread returns only when listening ends; the join is
    // required because destroying a joinable std::thread terminates the program.
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  /// Polls like the frame loop does until the request is done (the limit only stops a hung test).
  void Run(const std::shared_ptr<WebRequest>& r) {
    // Some tests call Run on a request they have already sent; sending a running request again has
    // no effect, so Run then only polls.
    client_.Send(r);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
      client_.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT here leaves only Run, not the calling test, which goes on to its own checks.
    ASSERT_TRUE(r->isDone());
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  HttpClient client_;
};

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderUrlEncoded) {
  auto r =
      WebRequest::Post(Url("/form"), {{"tablename", "basicsettings"}, {"packageName", "a b&c"}});
  Run(r);
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->responseCode(), 200);
  // The space becomes %20 and not '+', and the '&' inside the value becomes %26, so it cannot be
  // taken for a field separator.
  EXPECT_EQ(r->text(),
            "tablename=basicsettings&packageName=a%20b%26c|application/x-www-form-urlencoded");
  EXPECT_EQ(client_.Active(), 0u);
}

TEST_F(HttpClientTest, GetAndErrorStatus) {
  auto ok = WebRequest::Get(Url("/hello"));
  auto missing = WebRequest::Get(Url("/missing"));
  client_.Send(missing);
  client_.Send(missing);  // a second send of a running request is ignored
  // Polling drives every request of the client, so the missing one may well progress or finish
  // during this call.
  Run(ok);
  Run(missing);
  EXPECT_TRUE(ok->succeeded());
  EXPECT_EQ(ok->text(), "hello");
  EXPECT_FLOAT_EQ(ok->downloadProgress(), 1.0f);
  EXPECT_EQ(missing->result(), WebResult::ProtocolError);
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_NE(missing->error().find("404"), std::string::npos);
}

TEST_F(HttpClientTest, BodyCapHoldsWithAndWithoutAnnouncedLength) {
  RequestLimits cap;
  cap.maxBodyBytes = 1000;
  // The cap is inclusive: 1000 bytes pass and 1001 fail.
  auto exact = WebRequest::Get(Url("/bytes?n=1000"), cap);
  auto over = WebRequest::Get(Url("/bytes?n=1001"), cap);
  auto streamed = WebRequest::Get(Url("/stream"), cap);
  Run(exact);
  Run(over);
  Run(streamed);
  EXPECT_TRUE(exact->succeeded());
  EXPECT_EQ(exact->downloadedBytes(), 1000u);
  EXPECT_EQ(over->result(), WebResult::DataProcessingError);
  EXPECT_EQ(streamed->result(), WebResult::DataProcessingError);
  // A single chunk of 16384 bytes is already larger than the cap, so the check has to come before
  // received data is added to the body.
  EXPECT_LE(streamed->downloadedBytes(), 1000u);
}

TEST_F(HttpClientTest, TotalTimeOutEndsASlowAnswer) {
  RequestLimits quick;
  quick.totalTimeoutMs = 150;
  auto r = WebRequest::Get(Url("/slow"), quick);
  const auto start = std::chrono::steady_clock::now();
  Run(r);
  EXPECT_EQ(r->result(), WebResult::ConnectionError);
  // The server answers after 800 ms, so ending in under 700 ms shows that the time-out, not the
  // answer, finished the request.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToPermittedAddressesAndAFewTimes) {
  struct Case {
    std::string where;
    WebResult result;
  } cases[] = {
      {"/hello", WebResult::Success},
      {Url("/hello"), WebResult::Success},
      {"http://example.invalid/hello", WebResult::ConnectionError},  // plain http off loopback
      {"ftp://127.0.0.1/hello", WebResult::ConnectionError},
      {"file:///etc/passwd", WebResult::ConnectionError},
      {"/loop", WebResult::DataProcessingError},
  };
  for (const Case& c : cases) {
    // The target is escaped because it travels inside a query value; its ':' and '/' would
    // otherwise stand raw in the address.
    auto r = WebRequest::Get(Url("/to?where=" + Escape(c.where)));
    Run(r);
    // A refused target ends as a connection error, whereas too many redirects end as a data
    // processing error, so the two cases can be told apart.
    EXPECT_EQ(r->result(), c.result) << c.where;
    if (c.result == WebResult::Success) {
      EXPECT_EQ(r->text(), "hello");
    }
  }
  auto post = WebRequest::Post(Url("/post-to-hello"), {{"a", "1"}});
  Run(post);
  EXPECT_TRUE(post->succeeded());
  EXPECT_EQ(post->text(), "hello");
}

TEST_F(HttpClientTest, RefusedAddressFinishesWithoutATransfer) {
  // Before libcurl is there the check waits for its URL parser; once it is, the refusal is
  // immediate.
  auto early = WebRequest::Get("http://example.com/settings");
  Run(early);
  EXPECT_EQ(early->result(), WebResult::ConnectionError);
  auto late = WebRequest::Get("http://example.com/settings");
  client_.Send(late);
  // Done straight after Send with no Poll between, because the request before it has already
  // caused the library to load.
  EXPECT_TRUE(late->isDone());
  EXPECT_EQ(late->result(), WebResult::ConnectionError);
  EXPECT_EQ(client_.Active(), 0u);
}

TEST_F(HttpClientTest, RequestsSentBeforeTheLibraryIsLoadedWaitForItAndAllComplete) {
  auto get = WebRequest::Get(Url("/hello"));
  auto post = WebRequest::Post(Url("/form"), {{"a", "1"}});
  auto refused = WebRequest::Get("http://example.com/x");
  client_.Send(get);
  client_.Send(post);
  client_.Send(refused);
  // The refused address counts too, since it cannot be checked until the library's URL parser is
  // there.
  EXPECT_EQ(client_.Active(), 3u);  // waiting, not dropped
  Run(get);
  Run(post);
  Run(refused);
  EXPECT_EQ(get->text(), "hello");
  EXPECT_EQ(post->text(), "a=1|application/x-www-form-urlencoded");
  EXPECT_EQ(refused->result(), WebResult::ConnectionError);
  EXPECT_EQ(client_.Active(), 0u);
}

TEST_F(HttpClientTest, ClosedPortIsAConnectionError) {
  // A port that was free a moment ago and has nobody listening.
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialised, so the port stays 0 and bind lets the system choose a free one.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  // getsockname has filled in the chosen port in network byte order, so it is converted before it
  // goes into the address.
  const int port = ntohs(addr.sin_port);
  ::close(sock);
  auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/");
  Run(r);
  EXPECT_EQ(r->result(), WebResult::ConnectionError);
  EXPECT_FALSE(r->error().empty());
}

TEST_F(HttpClientTest, CancelAllFinishesRunningAndWaitingRequests) {
  auto waiting = WebRequest::Get(Url("/hello"));
  client_.Send(waiting);  // libcurl not loaded yet
  // Cancelling must finish a request that has no transfer yet, not only those already running.
  client_.CancelAll();
  EXPECT_TRUE(waiting->isDone());
  EXPECT_EQ(waiting->error(), "aborted");

  auto warm = WebRequest::Get(Url("/hello"));
  // A completed request proves that the library is loaded, so the next one starts a real transfer
  // instead of waiting.
  Run(warm);
  auto running = WebRequest::Get(Url("/slow"));
  client_.Send(running);
  // One poll gives the transfer a chance to get going; the 800 ms route keeps it unfinished when
  // it is cancelled.
  client_.Poll();
  client_.CancelAll();
  EXPECT_TRUE(running->isDone());
  EXPECT_EQ(running->error(), "aborted");
  EXPECT_EQ(client_.Active(), 0u);
}

TEST(HttpClientWithoutLibraryTest, RequestsFailAsOfflineWithOneLogLine) {
  test::LogCapture log;
  // The library name is passed in, so loading fails here even on a machine that has libcurl.
  HttpClient client("libcurl-that-is-not-installed.so.4");
  auto first = WebRequest::Get("https://service.example.com/a");
  auto second = WebRequest::Post("https://service.example.com/b", {{"k", "v"}});
  client.Send(first);
  client.Send(second);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Both requests wait for the load attempt, and its failure has to finish both; the time limit
  // only stops a hung test.
  while (client.Active() > 0 && std::chrono::steady_clock::now() < until) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const auto& r : {first, second}) {
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // "offline".
    EXPECT_EQ(r->error().rfind("offline", 0), 0u) << r->error();
  }
  // Later requests fail at once and are not logged again.
  auto later = WebRequest::Get("https://service.example.com/c");
  client.Send(later);
  EXPECT_TRUE(later->isDone());
  EXPECT_EQ(later->result(), WebResult::ConnectionError);
  int lines = 0;
  // The comparison gives 0 or 1, so the sum counts the matching lines; one is expected although
  // three requests failed.
  for (const auto& line : log.errors) lines += line.find("network library") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(CurlLibraryTest, OpensOnlyALibraryWithEveryCall) {
  std::string error;
  auto curl = eng::CurlLibrary::Open(eng::kCurlLibraryName, error);
  ASSERT_TRUE(curl) << error;
  EXPECT_NE(curl->api().easy_setopt, nullptr);
  struct Case {
    const char* file;
    const char* errorNames;
  } cases[] = {
      {"libcurl-that-is-not-installed.so.4", "libcurl-that-is-not-installed.so.4"},
      {"libm.so.6", "curl_global_init"},  // loads, but is not libcurl
  };
  // The error has to name the cause: the file when it cannot be loaded, or the missing function
  // when the file loads but lacks a needed call.
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(eng::CurlLibrary::Open(c.file, error)) << c.file;
    EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
  }
}

TEST(RequestAddressTest, PlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    bool permitted;
  } cases[] = {
      {"https://service.example.com/db/getgamesettings.php", true},
      {"http://127.0.0.1:8080/db/x.php", true},
      {"http://127.4.5.6/", true},
      {"HTTP://LOCALHOST:9/", true},
      {"http://[::1]:8080/", true},
      {"http://service.example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::IsPermittedRequestUrl(c.url), c.permitted) << c.url;
}

}  // namespace
