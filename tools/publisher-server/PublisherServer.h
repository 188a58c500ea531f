#pragma once
// The local publisher server: the settings and games-list endpoints and the picture folders of
// the in-house adverts, answered from content/publisher/ on a loopback port. A fault mode makes
// every answer go wrong in one way, for tests of the game's handling.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PublisherContent.h"

namespace httplib {
class Server;
}

namespace publisher {

enum class Fault {
  None,
  ErrorStatus,  // every answer is a 500
  Slow,         // every answer waits slowMs first
  Oversize,     // bodies past the game's caps
  InvalidJson,  // the endpoints answer text that is no JSON
  NotFound,     // the endpoints answer "Not Found"
  NotAPicture,  // pictures are text
  HugePicture,  // pictures claim 100000 x 100000 pixels in their header
};

/// "error-status", "slow", "oversize", "invalid-json", "not-found", "not-a-picture",
/// "huge-picture"; false for anything else.
bool ParseFault(const std::string& name, Fault& fault);

class PublisherServer {
 public:
  explicit PublisherServer(PublisherContent content);
  ~PublisherServer();

  /// Binds 127.0.0.1 (port 0: a free one) and serves on a thread; false when binding failed.
  bool Start(int port = 0);
  void Stop();
  int port() const { return port_; }
  /// "http://127.0.0.1:<port>/", the service base the game is given.
  std::string BaseUrl() const;

  void SetFault(Fault fault) { fault_ = fault; }
  void SetSlowMs(int ms) { slowMs_ = ms; }
  /// Requests answered so far, by path.
  int Hits(const std::string& path) const;
  /// The last form fields posted to a path ("tablename=..&packageName=..").
  std::string LastForm(const std::string& path) const;

  /// The JPEG of a picture path ("<folder>/<id>.jpg"), drawn on first use; empty if none.
  std::string Picture(const std::string& folder, const std::string& id);

  /// Where the picture folders live under the base.
  static constexpr const char* kImagePath = "mobilegames/datagames/imgads/";

 private:
  void Routes();
  void Count(const std::string& path, const std::string& form);

  PublisherContent content_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<int> slowMs_{20000};
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> forms_;
  std::map<std::string, std::string> pictures_;
};

}  // namespace publisher
