#include "ui/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace BaseGame {

namespace {
const eng::Vec3 kUp(0, 1, 0);
const eng::Vec3 kRight(1, 0, 0);

/// Images first, then texts, on `gob` and below, skipping switched-off children. (Walked by
/// hand: while a page is being switched on, its children's hierarchy flags are not yet updated.)
template <class T, class Fn>
void ForEachOf(eng::GameObject& obj, Fn& fn) {
  for (auto* c : obj.GetComponents<T>()) fn(*c);
  for (auto& child : obj.children())
    if (child->activeSelf()) ForEachOf<T>(*child, fn);
}

template <class Fn>
void ForEachGraphic(eng::Transform& gob, Fn fn) {
  ForEachOf<eng::ui::Image>(gob.gameObject(), fn);
  ForEachOf<eng::ui::Text>(gob.gameObject(), fn);
}
}  // namespace

void UIBase::OnCreate() { CalcTotalPageDelayToSettle(); }

void UIBase::OnEnable() {
  DeActiveButtons();
  TweenInAllElements();
}

void UIBase::CalcTotalPageDelayToSettle() {
  for (const UiElementSet* set :
       {&topElements, &bottomElements, &leftElements, &rightElements, &onlyFadeElements}) {
    if (set->empty()) continue;
    totalDelay +=
        set->time + set->Delay + static_cast<float>(set->elements.size()) * set->elementsDelay;
  }
}

void UIBase::SlideIn(const UiElementSet& set, const eng::Vec3& direction) {
  for (std::size_t i = 0; i < set.elements.size(); ++i) {
    eng::Transform* element = set.elements[i].Get();
    if (!element) continue;
    // A slide still under way (the page was switched off mid-way) ends at its resting place
    // first, so the offsets below never pile up.
    eng::Tween::Kill(*element, true);
    const float delay = set.DelayOf(i);
    if (set.needFade) FadeIn(*element, delay, set.time);
    const eng::Vec3 rest = element->localPosition();
    element->SetLocalPosition(rest + direction * set.distance);
    eng::Tween::LocalMove(*element, rest, set.time).SetDelay(delay).SetEase(momentEaseIn);
  }
}

void UIBase::TweenInAllElements() {
  closing_ = false;
  if (needBtnOpenSound) SlideIn(topElements, kUp);
  SlideIn(bottomElements, -kUp);
  SlideIn(leftElements, -kRight);
  SlideIn(rightElements, kRight);
  for (std::size_t i = 0; i < onlyFadeElements.elements.size(); ++i)
    if (auto* element = onlyFadeElements.elements[i].Get())
      FadeIn(*element, onlyFadeElements.DelayOf(i), onlyFadeElements.time);
  ScaleAllElements();
  Invoke(&UIBase::ActiveButtons, totalDelay);
  settlesAt_ = eng::Time::time() + totalDelay;
}

bool UIBase::sliding() const {
  if (!gameObject().activeInHierarchy()) return false;
  return closing_ || eng::Time::time() < settlesAt_;
}

void UIBase::ScaleAllElements() {
  for (std::size_t i = 0; i < scaleElements.elements.size(); ++i) {
    eng::Transform* element = scaleElements.elements[i].Get();
    if (!element) continue;
    element->SetLocalScale(eng::Vec3(0));
    eng::Tween::Scale(*element, eng::Vec3(1), scaleElements.time)
        .SetDelay(scaleElements.DelayOf(i))
        .SetEase(momentEaseIn);
  }
}

void UIBase::FadeIn(eng::Transform& gob, float delay, float _time) {
  if (!needFade) return;
  ForEachGraphic(gob, [&](eng::ui::Graphic& g) {
    eng::Tween::Kill(g);  // a fade still waiting or running would fight this one
    g.SetAlpha(0);
    eng::Tween::Fade(g, 1, _time).SetDelay(delay).SetEase(momentEaseIn);
  });
}

void UIBase::FadeOut(eng::Transform& gob, float /*delay*/, float _time) {
  ForEachGraphic(gob, [&](eng::ui::Graphic& g) {
    eng::Tween::Kill(g);
    eng::Tween::Fade(g, 0, _time).SetDelay(outDelay - outDelay).SetEase(momentEaseOut);
  });
}

float UIBase::CloseTime() const {
  float t = 0;
  for (const UiElementSet* set :
       {&topElements, &bottomElements, &leftElements, &rightElements, &onlyFadeElements})
    if (!set->empty()) t += set->time;
  return t + 0.2f;
}

void UIBase::SlideOut(const UiElementSet& set, const eng::Vec3& direction) {
  for (const auto& ref : set.elements) {
    eng::Transform* element = ref.Get();
    if (!element) continue;
    eng::Tween::Kill(*element, true);  // an unfinished slide-in ends at rest first
    if (set.needFade) FadeOut(*element, 0, set.time);
    eng::Tween::LocalMove(*element, element->localPosition() + direction * set.distance, set.time)
        .SetEase(momentEaseOut);
  }
}

void UIBase::TweenOutAllElements() {
  if (!needTweenOut) {
    gameObject().SetActive(false);
    return;
  }
  // A second close while the first is still animating would slide the elements out twice and
  // restore them once; the running close already ends with the page off.
  if (closing_) return;
  closing_ = true;
  // A page on its way out takes no more presses: a second tap on NEXT or RETRY would otherwise
  // act twice before the page is gone.
  CancelInvoke(&UIBase::ActiveButtons);
  DeActiveButtons();
  SlideOut(topElements, kUp);
  SlideOut(bottomElements, -kUp);
  SlideOut(leftElements, -kRight);
  SlideOut(rightElements, kRight);
  for (const auto& ref : onlyFadeElements.elements)
    if (auto* element = ref.Get()) FadeOut(*element, 0, onlyFadeElements.time);
  Invoke(&UIBase::OnCompleteTween, CloseTime());
}

void UIBase::Restore(const UiElementSet& set, const eng::Vec3& direction) {
  for (const auto& ref : set.elements) {
    eng::Transform* element = ref.Get();
    if (!element) continue;
    eng::Tween::Kill(*element, true);
    element->SetLocalPosition(element->localPosition() - direction * set.distance);
  }
}

void UIBase::OnCompleteTween() {
  Restore(topElements, kUp);
  Restore(bottomElements, -kUp);
  Restore(leftElements, -kRight);
  Restore(rightElements, kRight);
  closing_ = false;
  gameObject().SetActive(false);
}

void UIBase::ActiveButtons() {
  for (auto& b : buttons)
    if (b) b->SetInteractable(true);
}

void UIBase::DeActiveButtons() {
  for (auto& b : buttons)
    if (b) b->SetInteractable(false);
}

void UIBase::ScaleLoopObjects() {
  if (!IsScaleAnim) return;
  for (auto& ref : AnimElements.elements)
    if (auto* element = ref.Get())
      eng::Tween::PunchScale(*element, eng::Vec3(0.1f), 1, 1, 1).SetLoops(-1, eng::LoopType::Yoyo);
}

void UIBase::StopScaleLoopObjects() {
  for (auto& ref : AnimElements.elements)
    if (auto* element = ref.Get()) eng::Tween::Kill(*element);
}

}  // namespace BaseGame
