/*
 * Serves two form-post endpoints and a tree of JPEG pictures over HTTP on the loopback address,
 * from content handed over at construction. The constructor registers the routes, Start binds and
 * then listens on its own thread, and Stop ends the listening and joins that thread. Each handler
 * first records the request, then lets the current fault spoil or replace the answer, and only
 * then builds the real one. Handlers run on the HTTP library's threads, so the counters, forms and
 * picture cache share one mutex, while the fault and delay are atomics.
 */
#include "PublisherServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>

#include "PublisherArt.h"

namespace publisher {

namespace {

constexpr const char* kSettingsPath = "/db/getgamesettings.php";
constexpr const char* kGamesPath = "/db/getmoregames.php";

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers high byte first: 100000 is 0x000186a0 and goes out as 00 01 86 a0.
void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 255);
}

// A PNG whose header claims 100000 x 100000 pixels; no decoder should try to allocate that.
std::string HugePng() {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr = "IHDR";
  PutBigEndian(ihdr, 100000);
  PutBigEndian(ihdr, 100000);
  // The explicit length of 5 keeps the zero bytes, at which a plain literal would end.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  // A chunk's length counts its data alone, here 4 + 4 + 5 = 13, while its checksum also covers
  // the four-letter type.
  PutBigEndian(png, 13);
  png += ihdr;
  PutBigEndian(png, Crc32(ihdr));
  const std::string idat = "IDAT" + std::string(64, '\x55');
  PutBigEndian(png, 64);
  png += idat;
  PutBigEndian(png, Crc32(idat));
  return png;
}

// Fields come out in this fixed order whatever order the client sent, and absent ones are left
// out, so tests can compare the text directly.
std::string FormText(const httplib::Request& req) {
  std::string out;
  for (const char* name : {"tablename", "packageName"})
    if (req.has_param(name)) {
      if (!out.empty()) out += '&';
      out += std::string(name) + "=" + req.get_param_value(name);
    }
  return out;
}

}  // namespace

// Leaves fault untouched when the name is unknown, so callers must check the result before using
// it.
bool ParseFault(const std::string& name, Fault& fault) {
  static constexpr std::pair<const char*, Fault> kNames[] = {
      {"none", Fault::None},
      {"error-status", Fault::ErrorStatus},
      {"slow", Fault::Slow},
      {"oversize", Fault::Oversize},
      {"invalid-json", Fault::InvalidJson},
      {"not-found", Fault::NotFound},
      {"not-a-picture", Fault::NotAPicture},
      {"huge-picture", Fault::HugePicture},
  };
  for (const auto& [text, value] : kNames)
    if (name == text) {
      fault = value;
      return true;
    }
  return false;
}

PublisherServer::PublisherServer(PublisherContent content)
    : content_(std::move(content)), server_(std::make_unique<httplib::Server>()) {
  // One request per connection: an idle client connection never holds up Stop().
  server_->set_keep_alive_max_count(1);
  // The handlers capture this and use server_, so the routes can only be set up once the members
  // exist.
  Routes();
}

// Destroying a thread that is still joinable would terminate the program, hence the Stop here.
PublisherServer::~PublisherServer() { Stop(); }

bool PublisherServer::Start(int port) {
  if (port == 0)
    port_ = server_->bind_to_any_port("127.0.0.1");
  else
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  // Binding happens on the caller's thread, so a failure is known here, before any thread starts,
  // and port_ already holds the real port.
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already listening.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Can be called repeatedly or without a Start: after the join the thread is no longer joinable.
void PublisherServer::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string PublisherServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

int PublisherServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::string PublisherServer::LastForm(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = forms_.find(path);
  return it == forms_.end() ? std::string() : it->second;
}

// Handlers call this before applying any fault, so requests that get a spoilt answer are counted
// as well.
void PublisherServer::Count(const std::string& path, const std::string& form) {
  std::lock_guard lock(mutex_);
  ++hits_[path];
  forms_[path] = form;
}

std::string PublisherServer::Picture(const std::string& folder, const std::string& id) {
  PictureKind kind;
  const GameEntry* game = content_.Find(id);
  if (!game || !KindOfFolder(folder, kind)) return {};
  // The lock is held while drawing, so two requests for one picture never draw it twice; counting
  // waits meanwhile.
  std::lock_guard lock(mutex_);
  // An empty entry means not drawn yet. Unknown games and folders returned above, so they leave no
  // entries behind.
  std::string& cached = pictures_[folder + "/" + id];
  if (cached.empty()) cached = DrawPicture(*game, kind);
  return cached;
}

void PublisherServer::Routes() {
  // Applies the fault every endpoint shares; true when the answer is complete.
  auto commonFault = [this](httplib::Response& res) {
    const Fault f = fault_.load();
    if (f == Fault::Slow) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(slowMs_);
      // Waiting in 10 ms steps lets Stop cut a long delay short. Afterwards the request carries on
      // to its normal answer.
      while (server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (f == Fault::ErrorStatus) {
      res.status = 500;
      res.set_content("Internal Server Error", "text/plain");
      return true;
    }
    return false;
  };
  auto textFault = [this](httplib::Response& res, std::size_t oversize) {
    switch (fault_.load()) {
      case Fault::InvalidJson:
        res.set_content("<html><body>Database busy {", "text/html");
        return true;
      case Fault::NotFound:
        // No status is set, so this goes out as a 200 with plain words in place of JSON, unlike a
        // missing picture, which is a 404.
        res.set_content("Not Found", "text/html");
        return true;
      case Fault::Oversize:
        // Spaces between JSON tokens are legal, so the body still parses and only its size is
        // wrong: 100u << 10 gives 102400 spaces and 102411 bytes in all.
        res.set_content("[{\"sno\":1" + std::string(oversize, ' ') + "}]", "application/json");
        return true;
      default:
        return false;
    }
  };

  // The = copies both fault lambdas into the handler, which is needed because they are locals of
  // Routes and the handler outlives it.
  server_->Post(kSettingsPath, [=, this](const httplib::Request& req, httplib::Response& res) {
    Count(kSettingsPath, FormText(req));
    if (commonFault(res) || textFault(res, 100u << 10)) return;
    const std::string package = req.get_param_value("packageName");
    if (req.get_param_value("tablename") != "basicsettings" ||
        package != content_.settingsRow.value("packageName", "")) {
      res.set_content("Not Found", "text/html");
      return;
    }
    // The single row is sent inside an array.
    res.set_content(nlohmann::json::array({content_.settingsRow}).dump(), "application/json");
  });

  server_->Post(kGamesPath, [=, this](const httplib::Request& req, httplib::Response& res) {
    Count(kGamesPath, FormText(req));
    if (commonFault(res) || textFault(res, 300u << 10)) return;
    if (req.get_param_value("tablename") != "gamesdata") {
      res.set_content("Not Found", "text/html");
      return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& g : content_.games)
      list.push_back(
          {{"sno", g.sno}, {"packageName", g.packageName}, {"appStoreId", g.appStoreId}});
    res.set_content(list.dump(), "application/json");
  });

  // The first group is the folder and the second the id, which may contain dots but no slash:
  // icons/a.b.jpg gives "icons" and "a.b".
  const std::string pictures = std::string("/") + kImagePath + R"(([a-z]+)/([A-Za-z0-9_.]+)\.jpg)";
  server_->Get(pictures, [=, this](const httplib::Request& req, httplib::Response& res) {
    const std::string folder = req.matches[1];
    const std::string id = req.matches[2];
    Count(req.path, "");
    if (commonFault(res)) return;
    const Fault f = fault_.load();
    const std::string jpeg = Picture(folder, id);
    // Tested ahead of the picture faults, so an unknown picture stays a 404 in those modes too.
    if (f == Fault::NotFound || jpeg.empty()) {
      res.status = 404;
      res.set_content("Not Found", "text/html");
    } else if (f == Fault::NotAPicture) {
      res.set_content("this is not a picture, only words", "image/jpeg");
    } else if (f == Fault::HugePicture) {
      res.set_content(HugePng(), "image/jpeg");
    } else if (f == Fault::Oversize) {
      // The zeros follow a complete JPEG, so the picture data itself is intact and only the
      // length, 3 MiB more, is out of bounds.
      res.set_content(jpeg + std::string(3u << 20, '\0'), "image/jpeg");
    } else {
      res.set_content(jpeg, "image/jpeg");
    }
  });
}

}  // namespace publisher
