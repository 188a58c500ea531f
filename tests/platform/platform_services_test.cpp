// Platform services: the address check, the headless call record, notification rules, the desktop
// services (opener, clipboard share, shake, notification file) and the toast queue.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/platform/Toasts.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/DesktopServices.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Fixes the folder name prefix, so a test only declares a TempDir and hands its path to the
// services that keep their notification file there.
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("pd_platform_") {}
};

// The id is what ties things together: Note() below names "channel_id", so its notes are kept only
// after a channel with that id is registered.
eng::NotificationChannel Channel(const std::string& id) {
  eng::NotificationChannel c;
  c.id = id;
  c.name = "Default Channel";
  return c;
}

// The fire time is in seconds on the same clock as the now hook. The title is fixed because the
// toast text starts with it, as in "Podium Dash: day one".
eng::LocalNotification Note(int id, std::int64_t fire, const std::string& text = "come back") {
  return {id, "channel_id", "Podium Dash", text, fire};
}

}  // namespace

// The scheme is matched without regard to case but is not enough by itself: "https:" with nothing
// after it is refused, and so are the addresses with a space or a line break in them.
TEST(Platform, OnlyWebAndStoreAddressesAreAllowed) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/page?a=1", true},
      {"HTTP://example.com", true},
      {"market://details?id=com.podiumdash.game", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://x", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"", false},
      {"https:", false},
      {"example.com", false},
      {"--help", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::IsAllowedURL(c.url), c.allowed) << c.url;
}

TEST(Platform, IdentityAndScreen) {
  EXPECT_EQ(eng::Platform::PackageId(), "com.podiumdash.game");
  EXPECT_EQ(eng::Platform::ProductName(), "Podium Dash");
  EXPECT_FALSE(eng::Platform::Version().empty());
  // Orientation follows from the size last set: 1920 by 1080 is landscape, and the same numbers
  // swapped are portrait.
  eng::Platform::SetScreenSize(1920, 1080);
  EXPECT_EQ(eng::Platform::Orientation(), eng::ScreenOrientation::Landscape);
  eng::Platform::SetScreenSize(1080, 1920);
  EXPECT_EQ(eng::Platform::Orientation(), eng::ScreenOrientation::Portrait);
  EXPECT_EQ(eng::Platform::ScreenWidth(), 1080);
}

TEST(HeadlessPlatform, RecordsEveryCallAndKeepsNotificationRules) {
  // Install takes the platform over and returns it as the interface the game calls. Current()
  // gives the headless type, whose call record is read at the end.
  auto& services = eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
  auto* headless = platform::HeadlessPlatform::Current();
  ASSERT_NE(headless, nullptr);
  services.Vibrate(200);
  EXPECT_TRUE(services.OpenURL("market://details?id=x"));
  EXPECT_FALSE(services.OpenURL("file:///etc/passwd"));
  services.Share("Podium Dash", "play it");
  services.HostMessage("Check: Close Button In ImageLoader.");

  services.ScheduleNotification(Note(1, 100));  // no channel yet: not kept
  EXPECT_TRUE(services.ScheduledNotifications().empty());
  services.RegisterNotificationChannel(Channel("channel_id"));
  services.ScheduleNotification(Note(1, 300, "first"));
  services.ScheduleNotification(Note(2, 200));
  // Same id as the note set for 300, so it takes that note's place: two notes remain, not three.
  services.ScheduleNotification(Note(1, 400, "replaced"));
  auto scheduled = services.ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 2u);
  // The list is ordered by fire time: note 2 at 200 comes before note 1 at 400, although id 1 was
  // scheduled first.
  EXPECT_EQ(scheduled[0].id, 2);
  EXPECT_EQ(scheduled[1].text, "replaced");
  services.CancelNotification(2);
  EXPECT_EQ(services.ScheduledNotifications().size(), 1u);
  // Note 1 is still waiting here; it goes together with its channel.
  services.DeleteNotificationChannel("channel_id");
  EXPECT_TRUE(services.ScheduledNotifications().empty());

  auto urls = headless->CallsNamed("openURL");
  // The refused address is in the record too, marked as not allowed.
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].args["allowed"], true);
  EXPECT_EQ(urls[1].args["allowed"], false);
  EXPECT_EQ(headless->CallsNamed("vibrate").at(0).args["ms"], 200);
  EXPECT_EQ(headless->CallsNamed("share").at(0).args["text"], "play it");
  EXPECT_EQ(headless->CallsNamed("hostMessage").size(), 1u);
  // Calls are counted whatever came of them: the one made before the channel existed and the three
  // after it.
  EXPECT_EQ(headless->CallsNamed("scheduleNotification").size(), 4u);
  // The installed platform is shared by the whole process, so it must not be left for the next
  // test.
  eng::Platform::Uninstall();
}

TEST(DesktopServices, OpensOnlyAllowedAddressesThroughTheOpener) {
  TempDir dir;
  std::vector<std::string> opened;
  // The first hook stands in for the browser: it notes the address and returns 0, which counts as
  // success. The second is the clock, not needed here.
  platform::DesktopServices services(
      dir.path.string(), {[&](const char* url) { return opened.emplace_back(url), 0; }, nullptr});
  EXPECT_TRUE(services.OpenURL("https://example.com"));
  EXPECT_FALSE(services.OpenURL("ssh://host"));
  EXPECT_FALSE(services.OpenURL("https://x; rm -rf ~"));
  // A desktop has no store app: its details page opens in the browser.
  EXPECT_TRUE(services.OpenURL("market://details?id=com.podiumdash.game"));
  // Comparing the whole list also proves that the two refused addresses never reached the opener.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://example.com",
                        "https://play.google.com/store/apps/details?id=com.podiumdash.game"}));
}

TEST(DesktopServices, ShareCopiesToClipboardAndVibrationShakes) {
  // SDL's clipboard calls need the video subsystem running.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  TempDir dir;
  // The toast queue is static, so toasts of an earlier test could still be in it.
  eng::Toasts::Clear();
  platform::DesktopServices services(dir.path.string());
  services.Share("Podium Dash", "Race me: https://example.com");
  char* clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "Race me: https://example.com");
  // SDL hands over a copy of the text that the caller must free.
  SDL_free(clip);
  ASSERT_NE(eng::Toasts::Current(), nullptr);
  EXPECT_EQ(eng::Toasts::Current()->text, platform::DesktopServices::kShareToast);

  float shake = 0;
  // The listener gets the length in seconds: 200 ms arrives as 0.2. It writes to a local variable,
  // so it is removed before the test ends.
  int id = eng::Platform::AddShakeListener([&](float s) { shake = s; });
  services.Vibrate(200);
  eng::Platform::RemoveShakeListener(id);
  EXPECT_FLOAT_EQ(shake, 0.2f);
  // Without a rumble device the buzz is still recorded, with its length.
  ASSERT_EQ(services.Vibrations().size(), 1u);
  EXPECT_EQ(services.Vibrations()[0].milliseconds, 200);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopServices, NotificationsPersistAndShowWhenDue) {
  TempDir dir;
  std::int64_t now = 1000;
  // The clock hook reads the local variable by reference, so adding to now moves time for each
  // service built from these hooks.
  platform::DesktopServices::Hooks hooks{[](const char*) { return 0; }, [&] { return now; }};
  eng::Toasts::Clear();
  {
    // This instance is gone at the end of the block, so the next one can know the two notes only
    // from the file.
    platform::DesktopServices services(dir.path.string(), hooks);
    services.RegisterNotificationChannel(Channel("channel_id"));
    services.ScheduleNotification(Note(1, 1000 + 24 * 3600, "day one"));
    services.ScheduleNotification(Note(2, 1000 + 72 * 3600, "day three"));
  }
  platform::DesktopServices services(dir.path.string(), hooks);
  ASSERT_EQ(services.ScheduledNotifications().size(), 2u);
  // The clock still says 1000, and the notes are due at 87400 and 260200, so nothing shows.
  services.Update(1.0f);
  EXPECT_EQ(eng::Toasts::Current(), nullptr);

  // Now is exactly 87400: a note is due as soon as the clock reaches its fire time, not only after
  // it.
  now += 24 * 3600;
  services.Update(1.0f);
  ASSERT_NE(eng::Toasts::Current(), nullptr);
  EXPECT_EQ(eng::Toasts::Current()->text, "Podium Dash: day one");
  ASSERT_EQ(services.ScheduledNotifications().size(), 1u);
  // A third instance reads the file again: the note already shown has left it, or it would show
  // again at the next start.
  EXPECT_EQ(platform::DesktopServices(dir.path.string(), hooks).ScheduledNotifications().size(),
            1u);
}

TEST(DesktopServices, TheSameNotificationBookIsNotWrittenAgain) {
  TempDir dir;
  const fs::path file = dir.path / platform::DesktopServices::kFileName;
  // The clock stands at 1000, so the note for 5000 never falls due and cannot change the file by
  // being shown.
  platform::DesktopServices::Hooks hooks{[](const char*) { return 0; }, [] { return 1000; }};
  platform::DesktopServices(dir.path.string(), hooks)
      .RegisterNotificationChannel(Channel("channel_id"));
  ASSERT_TRUE(fs::exists(file));
  // Moving the file's time back a whole day makes a new write visible even where file times are
  // coarse.
  const auto old = fs::last_write_time(file) - std::chrono::hours(24);
  fs::last_write_time(file, old);
  {
    // A start registers its channels again and schedules what is already scheduled.
    platform::DesktopServices services(dir.path.string(), hooks);
    services.RegisterNotificationChannel(Channel("channel_id"));
    services.ScheduleNotification(Note(1, 5000, "soon"));
    services.ScheduleNotification(Note(1, 5000, "soon"));
  }
  {
    platform::DesktopServices services(dir.path.string(), hooks);
    EXPECT_NE(fs::last_write_time(file), old) << "a new notification is written";
    // Sets the old time again, so the next checks see only writes made from here on.
    fs::last_write_time(file, old);
    services.ScheduleNotification(Note(1, 5000, "soon"));
    services.RegisterNotificationChannel(Channel("channel_id"));
    EXPECT_EQ(fs::last_write_time(file), old) << "nothing new: nothing written";
    services.CancelNotification(1);
    // The change reaches the file during the call itself, while the services object is still
    // alive.
    EXPECT_NE(fs::last_write_time(file), old);
  }
  EXPECT_TRUE(platform::DesktopServices(dir.path.string(), hooks).ScheduledNotifications().empty());
}

TEST(DesktopServices, DamagedNotificationFileStartsEmpty) {
  TempDir dir;
  // The JSON breaks off inside an array. The unnamed stream closes at the end of this statement,
  // so the text is on disk before the services read it.
  std::ofstream(dir.path / platform::DesktopServices::kFileName) << "{\"channels\": [1, 2";
  int errors = 0;
  int id = eng::Log::AddListener(
      [&](eng::LogLevel l, std::string_view) { errors += l == eng::LogLevel::Error; });
  platform::DesktopServices services(dir.path.string());
  eng::Log::RemoveListener(id);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(services.NotificationChannels().empty());
  // The damage does not last: this registration writes a whole file, from which a new instance
  // reads its one channel.
  services.RegisterNotificationChannel(Channel("channel_id"));
  EXPECT_EQ(platform::DesktopServices(dir.path.string()).NotificationChannels().size(), 1u);
}

TEST(Toasts, ShowOneAfterAnotherOnRealTime) {
  eng::Toasts::Clear();
  eng::Toasts::Show("first", 2.0f);
  eng::Toasts::Show("second", 2.0f);
  // Leaves "first" with 0.5 of its 2 seconds.
  eng::Toasts::Update(1.5f);
  EXPECT_EQ(eng::Toasts::Current()->text, "first");
  EXPECT_FLOAT_EQ(eng::Toasts::All()[1].timeLeft, 2.0f);  // waiting toasts do not count down
  // Time left over is passed on: 0.5 s ends "first" and the other 0.5 s comes off "second",
  // leaving 1.5.
  eng::Toasts::Update(1.0f);
  EXPECT_EQ(eng::Toasts::Current()->text, "second");
  EXPECT_FLOAT_EQ(eng::Toasts::Current()->timeLeft, 1.5f);
  // Far more than the queue holds. It stays at kMaxQueued plus one, and the newest toast, "19", is
  // among those kept.
  for (int i = 0; i < 20; ++i) eng::Toasts::Show(std::to_string(i));
  EXPECT_EQ(eng::Toasts::All().size(), eng::Toasts::kMaxQueued + 1);
  EXPECT_EQ(eng::Toasts::All().back().text, "19");
  // One long update runs through the whole queue, not just the current toast.
  eng::Toasts::Update(100.0f);
  EXPECT_EQ(eng::Toasts::Current(), nullptr);
}
