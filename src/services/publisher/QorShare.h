#pragma once
// QorShare: sharing the game through the share sheet and subscribing to the publisher's video
// channel, each with a one-time reward into the publisher-services currency. Whether the user
// really shared or subscribed is judged by how long the app was away when focus comes back.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"

class QorShare : public eng::ComponentT<QorShare> {
 public:
  // --- class-wide ------------------------------------------------------------------------------
  static inline eng::Ref<QorShare> instance;
  /// The reward waiting for the next focus return: "WhatsAppShare" + type, or "YouTubeBy".
  static inline std::string freeCreditType;
  /// Game time the quick-return test measures from.
  static inline float nativeOutTime = 0;
  static inline int subscriptionCount = 0;
  /// Invoked when a reward is paid; kept until replaced.
  static inline std::function<void()> callBack;
  static inline std::string youTubeSubUrl =
      "https://www.youtube.com/@podiumdashgames?sub_confirmation=1";
  static void ResetState();

  // --- component -------------------------------------------------------------------------------
  int whatsAppGCount = 0;
  int whatsAppNCount = 0;
  std::string subject = "Install this amazing Game";
  std::string Link;

  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  /// Opens the share sheet with the game's store link.
  void ShareNative();
  static void OnShareNative();
  /// A share that pays the reward of shareType ("G" 25, "N" 200) once.
  void WhatsAppShare(const std::string& shareType, std::function<void()> callback);
  static bool IsWhatAppShared(const std::string& shareType);
  static void SetIsWhatAppShare(const std::string& shareType, const std::string& val);
  /// Opens the channel page; the return pays 1000 once.
  void OnYoutubeSubscribeBy(std::function<void()> callback);
  static bool IsSubscribeChannel();
  static void SetIsSubscribeChannelTo(const std::string& val);
  static void SetSubscriptionOnOverCount();

  eng::Routine ShareSequence();

  static constexpr float kQuickReturn = 3.0f;

 private:
  void ShareReturn(const std::string& type, int& count, int amount);
  void SubscribeReturn();
  static void Pay(int amount);
};
