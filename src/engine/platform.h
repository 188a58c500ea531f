#pragma once
// What a phone gives the game: app identity, the data folder, the screen, and the services
// (vibrator, URL opener, share sheet, local notifications, host message, toasts). The game calls
// eng::Platform::Get(); the program installs the headless or desktop implementation at start.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class ScreenOrientation { Portrait, Landscape };

/// A local-notification channel (id, name, description, importance 0..5 and its switches).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool bypassDoNotDisturb = false;
  bool showBadge = false;
  bool lights = false;
  bool vibration = false;
  int lockScreenVisibility = 0;
};

/// A scheduled local notification; `fireTime` is wall-clock seconds since the Unix epoch.
struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::int64_t fireTime = 0;
};

/// One buzz the game asked for: its length, the frame it was asked in, and whether a device
/// actually vibrated (false: a desktop without a rumble device, or a headless run).
struct VibrationRecord {
  int milliseconds = 0;
  std::uint64_t frame = 0;
  bool felt = false;
};

/// The phone services. Implementations: platform/headless (records every call) and
/// platform/sdl (desktop). All calls come from the main thread.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  virtual void Vibrate(int milliseconds) = 0;
  /// Opens an address in the system browser or store; only http, https and market addresses
  /// are opened (never through a shell). Returns false when refused or when opening failed.
  bool OpenURL(const std::string& url);
  /// The share sheet with a subject and a text.
  virtual void Share(const std::string& subject, const std::string& text) = 0;

  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  /// Deletes a channel and the notifications scheduled on it.
  virtual void DeleteNotificationChannel(const std::string& id) = 0;
  /// Schedules a notification; one already scheduled under the same id is replaced.
  virtual void ScheduleNotification(const LocalNotification& n) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual std::vector<LocalNotification> ScheduledNotifications() const = 0;
  virtual std::vector<NotificationChannel> NotificationChannels() const = 0;

  /// A static message to the host activity (shown on the device; logged on desktop).
  virtual void HostMessage(const std::string& text) = 0;
  /// A short message for the user; lands in the engine's toast queue (see Toasts).
  virtual void ShowToast(const std::string& text, float seconds = 2.0f) = 0;

  /// Once per frame with real seconds: due notifications, controller rumble and the like.
  virtual void Update(float /*realSeconds*/) {}

  /// The latest buzzes asked for (at most kVibrationsKept), oldest first: the state dump shows
  /// them, so a run without a vibrator still shows each buzz and its length.
  const std::vector<VibrationRecord>& Vibrations() const { return vibrations_; }
  static constexpr std::size_t kVibrationsKept = 64;

 protected:
  /// Implementations call this from Vibrate.
  void RecordVibration(int milliseconds, bool felt);
  /// Opens an address that passed the scheme check.
  virtual bool OpenAllowedURL(const std::string& url) = 0;
  /// An address was refused (implementations that record calls note it).
  virtual void URLRefused(const std::string& /*url*/) {}

 private:
  std::vector<VibrationRecord> vibrations_;
};

/// True for http://, https:// and market:// addresses without spaces or control characters.
bool IsAllowedURL(const std::string& url);

class Platform {
 public:
  /// The current services; a logging fallback until the program installs one.
  static PlatformServices& Get();
  /// Installs the services (the platform keeps them); returns them.
  static PlatformServices& Install(std::unique_ptr<PlatformServices> services);
  /// Drops the installed services (back to the logging fallback).
  static void Uninstall();

  // --- app identity -------------------------------------------------------------------------
  static std::string PackageId();    // "com.podiumdash.game"
  static std::string ProductName();  // "Podium Dash"
  static std::string Version();      // the CMake project version

  // --- data folder --------------------------------------------------------------------------
  /// Folder for save data and data files, without a trailing separator.
  static const std::string& DataFolder();
  /// The data folder set so far, or empty; unlike DataFolder() it never picks the per-user one.
  static const std::string& DataFolderIfSet();
  /// Overrides the data folder (--data-dir); creates it when missing. Empty: none chosen again.
  static void SetDataFolder(const std::string& path);
  /// The per-user folder the system suggests (SDL_GetPrefPath), without a trailing separator.
  static std::string DefaultDataFolder();

  // --- screen -------------------------------------------------------------------------------
  static int ScreenWidth();
  static int ScreenHeight();
  static ScreenOrientation Orientation();
  /// Set by the window (or the headless loop) whenever the drawable size changes.
  static void SetScreenSize(int width, int height);

  // --- camera shake (desktop stand-in for vibration) -------------------------------------------
  using ShakeListener = std::function<void(float seconds)>;
  /// Registers a listener of "camera shake" events; returns its id.
  static int AddShakeListener(ShakeListener listener);
  static void RemoveShakeListener(int id);
  /// Raises a "camera shake" of the given length.
  static void RaiseShake(float seconds);
};

}  // namespace eng
