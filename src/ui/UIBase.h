#pragma once
// A page that animates its content: groups slide in from the four edges, fade and grow in, the
// page's buttons stay blocked until it has settled, and closing slides everything out before the
// page switches itself off.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "ui/CommonUIActions.h"
#include "ui/UiElementSet.h"

namespace BaseGame {

class UIBase : public eng::ComponentT<UIBase, CommonUIActions> {
 public:
  UiElementSet topElements;
  UiElementSet bottomElements;
  UiElementSet leftElements;
  UiElementSet rightElements;
  UiElementSet onlyFadeElements;
  UiElementSet AnimElements;  // pulses on request (ScaleLoopObjects)
  UiElementSet scaleElements;
  float startupScale = 1;
  eng::Ease momentEaseIn = eng::Ease::OutBack;
  eng::Ease momentEaseOut = eng::Ease::OutBounce;
  /// The top group slides in only while this is set.
  bool needBtnOpenSound = true;
  /// Seconds until the buttons unblock; the settle time is added to it when the page is created.
  float totalDelay = 0;
  std::vector<eng::Ref<eng::ui::Button>> buttons;
  float outDelay = 0.1f;
  bool needTweenOut = true;
  bool needFade = true;
  bool IsScaleAnim = false;

  void OnCreate() override;
  void OnEnable() override;

  void TweenInAllElements();
  /// Slides the page out and switches it off T + 0.2 s later (T: the non-empty groups' times).
  void TweenOutAllElements();
  /// Grows the scale group from nothing to (1, 1, 1).
  void ScaleAllElements();
  /// Fades every image and text in `gob` and below to transparent, without delay.
  void FadeOut(eng::Transform& gob, float delay, float _time);
  /// End of the out-animation: restores the resting layout and switches the page off.
  virtual void OnCompleteTween();
  /// Pulses the anim group forever (only while IsScaleAnim).
  void ScaleLoopObjects();
  void StopScaleLoopObjects();

  /// The delay between a close request and the page switching off.
  float CloseTime() const;
  /// True between a close request and the end of the out-animation.
  bool closing() const { return closing_; }
  /// True while the page slides in or out: open, and not yet settled or already closing.
  bool sliding() const;

 protected:
  void FadeIn(eng::Transform& gob, float delay, float _time);
  void ActiveButtons();
  void DeActiveButtons();

 private:
  void CalcTotalPageDelayToSettle();
  void SlideIn(const UiElementSet& set, const eng::Vec3& direction);
  void SlideOut(const UiElementSet& set, const eng::Vec3& direction);
  void Restore(const UiElementSet& set, const eng::Vec3& direction);
  bool closing_ = false;
  double settlesAt_ = 0;  // game time at which the last slide-in ends
};

}  // namespace BaseGame
