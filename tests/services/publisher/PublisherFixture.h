#pragma once
// An engine with one empty scene, the headless platform, an in-memory preference store and the
// local publisher server on a random loopback port; the publisher classes' class-wide state is
// reset around each test.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "PublisherServer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform.h"
#include "engine/platform/Toasts.h"
#include "engine/prefs/Prefs.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorGames.h"
#include "services/publisher/QorInHouseAds.h"
#include "services/publisher/QorSettings.h"
#include "services/publisher/QorShare.h"

namespace test {

inline void ResetPublisherState() {
  QorSettings::ResetState();
  QorGames::ResetState();
  QorShare::ResetState();
  QorBridge::ResetState();
  eng::Toasts::Clear();
}

class PublisherFixture : public ::testing::Test {
 protected:
  PublisherFixture() {
    ResetPublisherState();
    platform_ = &static_cast<platform::HeadlessPlatform&>(
        eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>()));
    eng::Prefs::OpenInMemory();
    auto content = publisher::PublisherContent::Load(PD_CONTENT_DIR "/publisher");
    EXPECT_TRUE(content.has_value());
    server_ = std::make_unique<publisher::PublisherServer>(*content);
    EXPECT_TRUE(server_->Start(0));
    engine_.RegisterScene("S", 0, [](eng::Scene&) {});
    engine_.LoadSceneNow("S");
  }
  ~PublisherFixture() override {
    server_->Stop();
    eng::Prefs::Close();
    eng::Platform::Uninstall();
    ResetPublisherState();
  }

  /// A new object with one component, switched on after `setUp` has filled its fields.
  template <class T>
  T& Add(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
    eng::GameObject& obj = eng::GameObject::Create(name);
    obj.SetActive(false);
    T& c = obj.AddComponent<T>();
    if (setUp) setUp(c);
    obj.SetActive(true);
    return c;
  }

  std::string Base() const { return server_->BaseUrl(); }
  std::string ImageBase() const { return Base() + publisher::PublisherServer::kImagePath; }

  /// Runs 1/60 s frames until `done` holds; false on time-out. The limit only stops a hung test: a
  /// sanitizer build on a busy machine can take several seconds over a large hostile picture.
  bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine_.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Runs frames until no HTTP transfer is left and the waiting sequences have resumed.
  bool RunUntilIdle() {
    Frames(2);  // the sequences that send start before the first frame
    const bool idle = RunUntil([] {
      eng::HttpClient* c = eng::Http::Client();
      return c && c->Active() == 0;
    });
    Frames(2);
    return idle;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(1.0f / 60.0f);
  }

  eng::Engine engine_;
  platform::HeadlessPlatform* platform_ = nullptr;
  std::unique_ptr<publisher::PublisherServer> server_;
};

}  // namespace test
