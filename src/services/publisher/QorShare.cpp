/*
 * Marks a reward as pending when a share or subscribe action starts and settles it when the app
 * regains focus. The static freeCreditType carries the pending reward to OnApplicationFocus, which
 * hands it to ShareReturn or SubscribeReturn. Both compare the time since nativeOutTime with
 * kQuickReturn: a long enough gap pays at once, a shorter one pays only if an earlier quick return
 * was counted. Flags in the preferences keep a rewarded action from becoming pending again.
 */
#include "services/publisher/QorShare.h"

#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "progress/GameData.h"
#include "services/ads/QorBridge.h"

namespace {
constexpr const char* kShareKey = "IsWhatAppShare";
constexpr const char* kSubscribeKey = "IsSubscribeChannel";
constexpr const char* kRetryShare = "Must Share With Group, Try Again";
constexpr const char* kSubscribed = "You just rewarded 1,000 coins for subscribing our channel";

float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

void QorShare::ResetState() {
  instance = nullptr;
  freeCreditType.clear();
  nativeOutTime = 0;
  subscriptionCount = 0;
  callBack = nullptr;
}

void QorShare::OnCreate() { instance = this; }

void QorShare::OnDestroy() {
  // Cleared only while it still points here, so a newer instance that has registered itself stays
  // registered.
  if (instance.Get() == this) instance = nullptr;
}

void QorShare::ShareNative() { StartRoutine("ShareSequence", ShareSequence()); }

void QorShare::OnShareNative() {
  if (instance) instance->ShareNative();
}

eng::Routine QorShare::ShareSequence() {
  Link = QorBridge::urlPlayStore + eng::Platform::PackageId();
  subject = "Hey! I'm playing this This awesome Game! Try this out \n";
  co_await eng::EndOfFrame();
  eng::Platform::Get().Share(eng::Platform::ProductName(), subject + Link);
}

void QorShare::WhatsAppShare(const std::string& shareType, std::function<void()> callback) {
  callBack = std::move(callback);
  if (IsWhatAppShared(shareType))
    QorBridge::ToastMessage("Already Rewarded for sharing");
  else
    freeCreditType = "WhatsAppShare" + shareType;
  // The sheet opens even for a type already rewarded; only the pending reward depends on the flag.
  ShareNative();
}

bool QorShare::IsWhatAppShared(const std::string& shareType) {
  return eng::Prefs::GetString(kShareKey + shareType) == "true";
}

void QorShare::SetIsWhatAppShare(const std::string& shareType, const std::string& val) {
  eng::Prefs::SetString(kShareKey + shareType, val);
}

void QorShare::OnYoutubeSubscribeBy(std::function<void()> callback) {
  callBack = std::move(callback);
  nativeOutTime = Now();
  // The reward is paid once: a player already rewarded just visits the channel.
  if (IsSubscribeChannel())
    QorBridge::ToastMessage("Already Rewarded for subscribing");
  else
    freeCreditType = "YouTubeBy";
  eng::Platform::Get().OpenURL(youTubeSubUrl);
}

bool QorShare::IsSubscribeChannel() { return eng::Prefs::GetString(kSubscribeKey) == "true"; }

void QorShare::SetIsSubscribeChannelTo(const std::string& val) {
  eng::Prefs::SetString(kSubscribeKey, val);
}

void QorShare::SetSubscriptionOnOverCount() { SetIsSubscribeChannelTo("true"); }

void QorShare::Pay(int amount) {
  GameData::SetCurrency(eCurrencyType::coins, GameData::GetCurrency(eCurrencyType::coins) + amount);
  // The coins are added first, so the callback sees the new balance. It runs from a copy, which
  // stays alive if the callback replaces callBack by starting another action.
  if (auto fn = callBack) fn();
}

void QorShare::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  // Read and cleared in one step: a second focus event finds nothing to pay, and a reward the
  // callback makes pending during Pay is not wiped afterwards.
  const std::string pending = std::exchange(freeCreditType, std::string());
  if (pending == "WhatsAppShareG")
    ShareReturn("G", whatsAppGCount, 25);
  else if (pending == "WhatsAppShareN")
    ShareReturn("N", whatsAppNCount, 200);
  else if (pending == "YouTubeBy" || pending == "YouTube")
    SubscribeReturn();
}

void QorShare::ShareReturn(const std::string& type, int& count, int amount) {
  const std::string paid = "Successfully Rewarded " + std::to_string(amount) + " Coins";
  // The limit is inclusive: with nativeOutTime at 10 s, a return at 13 s counts as long enough and
  // one at 12 s as quick.
  if (Now() - nativeOutTime >= kQuickReturn) {
    nativeOutTime = Now();
    SetIsWhatAppShare(type, "true");
    Pay(amount);
    QorBridge::ToastMessage(paid);
    return;
  }
  // The first quick return finds count 0, asks for another try and raises it to 1; the second
  // finds 1 and pays.
  if (count < 1) {
    QorBridge::ToastMessage(kRetryShare);
  } else {
    SetIsWhatAppShare(type, "true");
    Pay(amount);
    QorBridge::ToastMessage(paid);
  }
  ++count;
}

void QorShare::SubscribeReturn() {
  if (Now() - nativeOutTime >= kQuickReturn) {
    nativeOutTime = Now();
    QorBridge::ToastMessage(kSubscribed);
    // The flag goes first, so a crash between the two never pays twice.
    SetSubscriptionOnOverCount();
    Pay(1000);
    return;
  }
  // Same second-chance rule as in ShareReturn, but the counter is static, so it outlives the
  // component.
  if (subscriptionCount > 0) {
    SetSubscriptionOnOverCount();
    subscriptionCount = 0;
    QorBridge::ToastMessage(kSubscribed);
    Pay(1000);
  } else {
    QorBridge::ToastMessage("Must subscribe to channel, Try Again");
  }
  ++subscriptionCount;
}
