// The whole game against the local publisher server through the driver: with the server the
// big advert shows at launch and the settings steer the adverts; with every fault mode, or with
// nobody listening, the game plays on its defaults, shows no advert picture and stores nothing
// from the server.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DriverProgram.h"
#include "PublisherServer.h"

namespace {

using publisher::Fault;

struct Session {
  flowtest::TempDir data;
  std::unique_ptr<flowtest::Program> game;

  explicit Session(const std::string& base) {
    game = std::make_unique<flowtest::Program>(std::vector<std::string>{
        "--drive", "--data-dir", data.path.string(), "--service-base", base});
  }
  /// Steps 0.1 s at a time, giving the transfers real time, until `done` or 20 s of real time.
  /// (The launch advert needs its pictures within the first 3 s of game time; each step waits
  /// a little real time so a loaded machine still delivers them from the loopback server.)
  nlohmann::json StepUntil(const std::function<bool(const nlohmann::json&)>& done,
                           double gameSeconds) {
    nlohmann::json state;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (double t = 0; t < gameSeconds; t += 0.1) {
      game->Send(R"({"cmd":"step","seconds":0.1})");
      state = game->Send(R"({"cmd":"state"})");
      if (done(state) || std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return state;
  }
  int Quit() {
    game->Send(R"({"cmd":"quit"})");
    return game->Wait();
  }
};

std::unique_ptr<publisher::PublisherServer> Server(Fault fault) {
  auto content = publisher::PublisherContent::Load(PD_CONTENT_DIR "/publisher");
  auto server = std::make_unique<publisher::PublisherServer>(*content);
  server->SetFault(fault);
  server->SetSlowMs(3000);
  // Drawn before the game asks, so the pictures are there in time for the launch advert.
  for (const auto& game : content->games)
    for (const char* folder : {"bigadportrait", "bigadlandscape", "icons", "moregames"})
      server->Picture(folder, game.packageName);
  EXPECT_TRUE(server->Start(0));
  return server;
}

bool BigAdVisible(const nlohmann::json& s) {
  return s.contains("publisher") && s["publisher"].value("bigAdVisible", false);
}

TEST(PublisherDriver, WithTheServerTheBigAdvertShowsAndClosesIntoTheMenu) {
  auto server = Server(Fault::None);
  Session session(server->BaseUrl());
  ASSERT_TRUE(session.game->started());
  const auto state = session.StepUntil(BigAdVisible, 5.0);
  ASSERT_TRUE(BigAdVisible(state)) << state.dump().substr(0, 2000);
  EXPECT_EQ(state["publisher"]["settings"]["bigAd"], "com.podiumdash.skyhopper");
  EXPECT_TRUE(state["publisher"]["inHouse"]["bigAdPortrait"].get<bool>());
  EXPECT_EQ(state["publisher"]["inHouse"]["moreGames"].size(), 8u);
  // The launch sequence waits while the advert is up, then moves on once it is closed.
  session.game->Send(R"({"cmd":"step","seconds":3})");
  EXPECT_EQ(session.game->Send(R"({"cmd":"state"})")["scene"]["name"], "Start");
  const auto click = session.game->Send(R"({"cmd":"click","name":"CloseBtn"})");
  EXPECT_TRUE(click.value("ok", false)) << click.dump();
  const auto after =
      session.StepUntil([](const nlohmann::json& s) { return s["scene"]["name"] != "Start"; }, 4.0);
  EXPECT_FALSE(BigAdVisible(after));
  EXPECT_NE(after["scene"]["name"], "Start");
  EXPECT_EQ(session.Quit(), 0);
}

class PublisherFaultDriver : public ::testing::TestWithParam<Fault> {};

TEST_P(PublisherFaultDriver, TheGamePlaysOnItsDefaults) {
  auto server = Server(GetParam());
  Session session(server->BaseUrl());
  ASSERT_TRUE(session.game->started());
  const auto state =
      session.StepUntil([](const nlohmann::json& s) { return s["scene"]["name"] != "Start"; }, 8.0);
  EXPECT_NE(state["scene"]["name"], "Start") << "the launch sequence moved on";
  const auto& p = state["publisher"];
  EXPECT_FALSE(p.value("bigAdVisible", true));
  EXPECT_EQ(p["settings"]["bigAd"], "");
  EXPECT_EQ(p["settings"]["adsVisibility"], 1);
  EXPECT_EQ(p["settings"]["delayInAds"], 30);
  EXPECT_FALSE(p["inHouse"]["bigAdPortrait"].get<bool>());
  EXPECT_EQ(p.value("currency", -1), 0);
  for (const auto& [key, value] : state["prefs"].items())
    EXPECT_EQ(key.find("IsSubscribe"), std::string::npos) << key;
  EXPECT_EQ(session.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, PublisherFaultDriver,
                         ::testing::Values(Fault::ErrorStatus, Fault::Slow, Fault::Oversize,
                                           Fault::InvalidJson, Fault::NotFound));

TEST(PublisherDriver, PicturesThatAreNoPicturesShowNoAdvert) {
  for (Fault fault : {Fault::NotAPicture, Fault::HugePicture}) {
    auto server = Server(fault);
    Session session(server->BaseUrl());
    const auto state = session.StepUntil(
        [](const nlohmann::json& s) { return s["scene"]["name"] != "Start"; }, 8.0);
    EXPECT_EQ(state["publisher"]["settings"]["bigAd"], "com.podiumdash.skyhopper");
    EXPECT_FALSE(state["publisher"]["inHouse"]["bigAdPortrait"].get<bool>());
    EXPECT_NE(state["scene"]["name"], "Start");
    EXPECT_EQ(session.Quit(), 0);
  }
}

TEST(PublisherDriver, NobodyListeningIsTheSameAsNoServer) {
  // A port that was just free: the connection is refused at once.
  std::string base;
  {
    auto server = Server(Fault::None);
    base = server->BaseUrl();
  }
  Session session(base);
  const auto state =
      session.StepUntil([](const nlohmann::json& s) { return s["scene"]["name"] != "Start"; }, 8.0);
  EXPECT_NE(state["scene"]["name"], "Start");
  EXPECT_EQ(state["publisher"]["settings"]["delayInAds"], 30);
  EXPECT_TRUE(state["platform"]["toasts"].empty());
  EXPECT_EQ(session.Quit(), 0);
}

}  // namespace
