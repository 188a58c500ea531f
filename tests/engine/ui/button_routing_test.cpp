#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestScene.h"

namespace eng::ui::test {
namespace {

using ButtonRouting = UiScene;

TEST_F(ButtonRouting, AClickIsAPressAndAReleaseOnTheButton) {
  int clicks = 0;
  Button& b = MakeButton("ok", nullptr, {100, 100}, {200, 100}, clicks);
  Press({150, 150});
  EXPECT_EQ(EventSystem::pressed(), &b);
  EXPECT_EQ(clicks, 0);  // not on the press
  Release({160, 140});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::pressed(), nullptr);

  Press({150, 150});
  Release({600, 600});  // slid off before letting go
  EXPECT_EQ(clicks, 1);
  Press({600, 600});
  Release({150, 150});  // pressed elsewhere, released on it
  EXPECT_EQ(clicks, 1);

  b.SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  b.SetInteractable(true);
  Press({150, 150});
  b.SetInteractable(false);  // switched off while held
  Release({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonRouting, ThePressGoesToTheTopmostWidget) {
  int under = 0, over = 0, hidden = 0;
  MakeButton("under", nullptr, {100, 100}, {200, 200}, under);
  MakeButton("over", nullptr, {200, 200}, {200, 200}, over);  // later sibling: on top
  Tap({250, 250});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap({150, 150});  // only the lower one is there
  EXPECT_EQ(under, 1);

  // A canvas of a higher sort order lies over the first, whatever the creation order.
  GameObject& top = GameObject::Create("TopCanvas");
  top.AddComponent<Canvas>().SetSortOrder(5);
  GameObject& low = GameObject::Create("LowCanvas");
  low.AddComponent<Canvas>().SetSortOrder(-5);
  MakeButton("onLow", &low, {100, 100}, {50, 50}, hidden);
  int onTop = 0;
  MakeButton("onTop", &top, {120, 120}, {50, 50}, onTop);
  Tap({130, 130});
  EXPECT_EQ(onTop, 1);
  EXPECT_EQ(under, 1);  // covered by the top canvas' button
  EXPECT_EQ(hidden, 0);
}

TEST_F(ButtonRouting, BlockersAndGroups) {
  int clicks = 0;
  Button& b = MakeButton("btn", nullptr, {100, 100}, {200, 200}, clicks);
  // The button's own label does not block it: the press belongs to the button above it.
  GameObject& label = Box("label", &b.gameObject(), {0, 0}, {200, 200});
  label.AddComponent<Text>().SetText("Play");
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  // An image drawn over it blocks it, unless it does not take presses.
  GameObject& cover = Box("cover", nullptr, {0, 0}, {1080, 1920});
  Image& coverImage = cover.AddComponent<Image>();
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  coverImage.SetRaycastTarget(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  coverImage.SetRaycastTarget(true);

  // A group that does not block lets presses through the cover.
  CanvasGroup& coverGroup = cover.AddComponent<CanvasGroup>();
  coverGroup.SetBlocksRaycasts(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 3);
  cover.SetActive(false);

  // A non-interactable group disables the buttons inside it (they also draw dimmed).
  CanvasGroup& group = b.gameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  EXPECT_FALSE(b.IsInteractable());
  Tap({150, 150});
  EXPECT_EQ(clicks, 3);
  group.SetInteractable(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonRouting, ANonInteractableGroupStillCoversWhatLiesBelow) {
  int below = 0, inside = 0;
  MakeButton("below", nullptr, {100, 100}, {200, 200}, below);
  GameObject& popup = Box("popup", nullptr, {0, 0}, {1080, 1920});
  popup.AddComponent<Image>();
  popup.AddComponent<CanvasGroup>().SetInteractable(false);
  MakeButton("inside", &popup, {100, 100}, {200, 200}, inside);
  Tap({150, 150});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(below, 0);  // the popup's panel keeps the press from falling through
}

TEST_F(ButtonRouting, InactiveWidgetsAreNeitherDrawnNorClickable) {
  int clicks = 0;
  GameObject& page = Box("page", nullptr, {0, 0}, {1080, 1920});
  Button& b = MakeButton("btn", &page, {100, 100}, {200, 200}, clicks);
  Frame();
  EXPECT_EQ(FrameDrawList().size(), 1u);
  page.SetActive(false);
  Frame();
  EXPECT_TRUE(FrameDrawList().empty());
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);

  page.SetActive(true);
  canvas->SetEnabled(false);  // a switched-off canvas hides everything under it
  Frame();
  EXPECT_TRUE(FrameDrawList().empty());
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  canvas->SetEnabled(true);

  Press({150, 150});
  page.SetActive(false);  // the page closes while the button is held
  page.SetActive(true);
  Release({150, 150});
  EXPECT_EQ(clicks, 0);
  (void)b;
}

TEST_F(ButtonRouting, ListenersCanBeRemovedDuringAClick) {
  int clicks = 0, second = 0, added = 0;
  Button& b = MakeButton("btn", nullptr, {100, 100}, {200, 200}, clicks);
  ListenerId secondId = 0;
  ListenerId selfId = b.onClick.AddListener([&] {
    b.onClick.RemoveListener(selfId);    // removes itself
    b.onClick.RemoveListener(secondId);  // and one that has not run yet
    b.onClick.AddListener([&] { ++added; });
  });
  secondId = b.onClick.AddListener([&] { ++second; });
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);  // added during the click: runs from the next click on
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(b.onClick.RemoveListener(selfId));

  b.onClick.AddListener([&] { b.onClick.RemoveAllListeners(); });
  Tap({150, 150});
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(b.onClick.listenerCount(), 0u);
}

TEST_F(ButtonRouting, PressedLookAndPointerOverUi) {
  int clicks = 0;
  Button& b = MakeButton("btn", nullptr, {100, 100}, {200, 200}, clicks);
  Input::QueuePointerMove({700, 700});
  Frame();
  EXPECT_FALSE(IsPointerOverUi());
  Press({200, 200});
  EXPECT_TRUE(IsPointerOverUi());
  EXPECT_TRUE(b.showsPressed());
  ASSERT_EQ(FrameDrawList().size(), 1u);
  EXPECT_NEAR(FrameDrawList()[0].max.x - FrameDrawList()[0].min.x, 190.0f, 0.01f);
  Input::QueuePointerMove({700, 700});
  Frame();
  EXPECT_FALSE(b.showsPressed());  // slid off: back to full size
  EXPECT_NEAR(FrameDrawList()[0].max.x - FrameDrawList()[0].min.x, 200.0f, 0.01f);
  Release({700, 700});
  EXPECT_FALSE(b.isPressed());

  // A press on the button's very edge still clicks, although the button shrinks while held.
  Tap({100.5f, 100.5f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonRouting, ToggleFlipsAndShowsItsCheck) {
  GameObject& o = Box("toggle", nullptr, {100, 100}, {100, 100});
  o.AddComponent<Image>();
  Toggle& t = o.AddComponent<Toggle>();
  GameObject& check = Box("check", &o, {0, 0}, {100, 100});
  Image& mark = check.AddComponent<Image>();
  t.SetGraphic(&mark);
  EXPECT_FALSE(mark.enabled());
  std::vector<bool> seen;
  t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Tap({150, 150});
  Tap({150, 150});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  t.SetIsOn(true, false);
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace eng::ui::test
