#pragma once
// The pages the sandbox network draws over the game: a full-screen advert (interstitial,
// rewarded video with its countdown, app-open card) and the banner strip at the bottom. Built
// from engine widgets on a canvas above every game canvas, so taps and the driver's clicks reach
// their buttons the same way as the game's own.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "platform/sandbox/SandboxAdArt.h"

namespace platform {

enum class SandboxPageKind { Interstitial, Rewarded, AppOpen, Inspector };

class SandboxAdPage {
 public:
  /// Builds the page (kept across scene loads); `onClose` runs when its close button is clicked.
  SandboxAdPage(SandboxPageKind kind, const SandboxAdCreative& creative,
                std::function<void()> onClose);
  ~SandboxAdPage();
  SandboxAdPage(const SandboxAdPage&) = delete;
  SandboxAdPage& operator=(const SandboxAdPage&) = delete;

  /// Shows the close button or not, and the text over the advert ("Reward in 3 s", ...).
  void Set(bool closeShown, const std::string& timerText);
  /// Lines of text (the inspector's list).
  void SetBody(const std::string& text);

 private:
  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::GameObject> close_;
  eng::Ref<eng::ui::Text> timer_;
  eng::Ref<eng::ui::Text> body_;
};

class SandboxBannerStrip {
 public:
  explicit SandboxBannerStrip(const SandboxAdCreative& creative);
  ~SandboxBannerStrip();
  SandboxBannerStrip(const SandboxBannerStrip&) = delete;
  SandboxBannerStrip& operator=(const SandboxBannerStrip&) = delete;
  /// Bottom or top of the screen.
  void SetAtTop(bool top);

 private:
  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::GameObject> strip_;
};

}  // namespace platform
