// The UI system keeps its layout between frames. Whatever changed since the last frame must be
// drawn and tapped as a layout built from scratch would be.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/UiTestScene.h"

namespace eng::ui::test {
namespace {

// One line per draw item: enough to tell any difference of place, size, look or text.
std::vector<std::string> Describe(const std::vector<DrawItem>& items) {
  // The default stream format keeps six significant digits, so 0.1234567 is written as 0.123457
  // and smaller rounding differences do not count.
  std::vector<std::string> out;
  for (const DrawItem& d : items) {
    std::ostringstream s;
    s << (d.kind == DrawItem::Text ? "text '" + d.text + "'" : std::string("image")) << " ["
      << d.min.x << "," << d.min.y << " .. " << d.max.x << "," << d.max.y << "] rot "
      << d.rotationDeg << " rgba " << d.color.r << "," << d.color.g << "," << d.color.b << ","
      << d.color.a;
    out.push_back(s.str());
  }
  return out;
}

// Lays the scene out again into an empty node list of its own, apart from the list the last frame
// drew. Call it right after Frame() or a tap, with no change in between, or the two lists describe
// different scenes.
std::vector<std::string> FreshDrawList() {
  std::vector<UiNode> nodes;
  BuildLayout(nodes, LayoutOptions{.pressedLook = true});
  std::vector<DrawItem> items;
  AppendDrawItems(nodes, items);
  return Describe(items);
}

// Two pages on the main canvas and a second canvas on top; each page has a button and a label.
class LayoutCache : public UiScene {
 public:
  // Widgets are placed by their lower left corner, so buttonA covers 100,100 to 400,250 and
  // buttonB the same part of its own page, 960 higher on the screen. The taps in the tests below
  // rely on these numbers.
  LayoutCache() {
    pageA = &Box("pageA", nullptr, {0, 0}, {1080, 960});
    pageB = &Box("pageB", nullptr, {0, 960}, {1080, 960});
    buttonA = &MakeButton("buttonA", pageA, {100, 100}, {300, 150}, clicksA);
    buttonB = &MakeButton("buttonB", pageB, {100, 100}, {300, 150}, clicksB);
    label = &Box("label", pageA, {500, 500}, {400, 100});
    label->AddComponent<Text>().SetText("READY");
    overlayObject = &GameObject::Create("Overlay");
    overlay = &overlayObject->AddComponent<Canvas>();
    // The main canvas sorts between -1 and 1, so the overlay starts above it and one of the
    // changes can put it below.
    overlay->SetSortOrder(1);
    GameObject& badge = Box("badge", overlayObject, {880, 1720}, {200, 200});
    badge.AddComponent<Image>().SetColor({1, 0, 0, 1});
    nested = &pageB->AddComponent<Canvas>();
    hidden = &Box("hidden", pageA, {700, 300}, {100, 100});
    hidden->AddComponent<Image>();
    // Starts inactive so that showing it is a change the parameterised test can see.
    hidden->SetActive(false);
  }

  int clicksA = 0, clicksB = 0;
  GameObject* pageA = nullptr;
  GameObject* pageB = nullptr;
  Button* buttonA = nullptr;
  Button* buttonB = nullptr;
  GameObject* label = nullptr;
  GameObject* overlayObject = nullptr;
  Canvas* overlay = nullptr;
  Canvas* nested = nullptr;
  GameObject* hidden = nullptr;
};

// One edit to make between two frames. It has to alter something Describe prints, because the test
// also demands that the list differs from the one before.
struct Change {
  std::string name;
  std::function<void(LayoutCache&)> apply;
  friend void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }
};

class LayoutCacheChange : public LayoutCache, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutCacheChange, IsDrawnAsAFreshLayoutWouldDrawIt) {
  Frame();  // the layout is kept from here on
  const auto before = Describe(FrameDrawList());
  GetParam().apply(*this);
  Frame();
  const auto drawn = Describe(FrameDrawList());
  // Without this check an edit that alters nothing would pass even if the kept layout were never
  // refreshed, since the old list and the fresh one would be equal.
  EXPECT_NE(drawn, before) << "the change should show";
  EXPECT_EQ(drawn, FreshDrawList());
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, LayoutCacheChange,
    ::testing::ValuesIn(std::vector<Change>{
        {"move a button",
         [](LayoutCache& t) {
           RectTransform::Of(t.buttonA->gameObject()).SetAnchoredPosition({7, 9});
         }},
        {"resize a button",
         [](LayoutCache& t) {
           RectTransform::Of(t.buttonA->gameObject()).SetSizeDelta({50, 60});
         }},
        {"new anchors for a page",
         [](LayoutCache& t) {
           // The anchors now span half of the 1080 by 1920 canvas on top of the old size delta, so
           // the page grows to 1620 by 1920 and its corner goes to 540,960, taking the children
           // along.
           RectTransform::Of(*t.pageA).SetAnchors({0.5f, 0.5f}, {1, 1});
         }},
        {"scale a page's transform",
         [](LayoutCache& t) {
           // The scale works about the page's lower left pivot and passes on to its children:
           // buttonA goes from 100,100 .. 400,250 to 50,200 .. 200,500.
           t.pageA->transform().SetLocalScale({0.5f, 2, 1});
         }},
        {"hide a page", [](LayoutCache& t) { t.pageA->SetActive(false); }},
        {"show a hidden widget", [](LayoutCache& t) { t.hidden->SetActive(true); }},
        {"switch off a nested canvas", [](LayoutCache& t) { t.nested->SetEnabled(false); }},
        {"switch off the overlay canvas", [](LayoutCache& t) { t.overlay->SetEnabled(false); }},
        {"put the overlay under the main canvas",
         [](LayoutCache& t) { t.overlay->SetSortOrder(-1); }},
        {"new text", [](LayoutCache& t) { t.label->GetComponent<Text>()->SetText("GO!"); }},
        {"move the label to the other page",
         [](LayoutCache& t) { t.label->SetParent(t.pageB, false); }},
        {"destroy a button", [](LayoutCache& t) { Destroy(&t.buttonA->gameObject()); }},
        {"destroy a button's image",
         [](LayoutCache& t) { Destroy(t.buttonA->GetComponent<Image>()); }},
        {"add a widget",
         [](LayoutCache& t) {
           GameObject& extra = GameObject::Create("extra", t.pageA);
           RectTransform::Of(extra).Set({0, 0}, {0, 0}, {0, 0}, {800, 800}, {100, 100});
           extra.AddComponent<Image>();
         }},
        {"switch off an image",
         [](LayoutCache& t) { t.buttonB->GetComponent<Image>()->SetEnabled(false); }},
        {"fade a page through a new group",
         [](LayoutCache& t) { t.pageB->AddComponent<CanvasGroup>().SetAlpha(0.25f); }},
        {"make a button non-interactable",
         [](LayoutCache& t) { t.buttonA->SetInteractable(false); }},
        {"a smaller screen", [](LayoutCache&) { SetScreenSize(540, 960); }},
    }),
    [](const ::testing::TestParamInfo<Change>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores here, so "destroy a button's
      // image" becomes destroy_a_button_s_image. Names must still differ from each other after
      // that.
      for (char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Moves, shows and hides buttons from the per-frame call of the frame it is armed in, after that
// frame's input was handled.
class Rearranger : public ComponentT<Rearranger> {
 public:
  std::function<void()> onNextUpdate;
  void OnUpdate() override {
    // The function is taken out and the slot cleared before the call, so it runs once and may
    // itself arm another for a later frame. A moved-from std::function has no specified content,
    // hence the explicit nullptr.
    if (auto f = std::move(onNextUpdate)) {
      onNextUpdate = nullptr;
      f();
    }
  }
};

TEST_F(LayoutCache, APressFindsButtonsWhereTheFrameBeforeLeftThem) {
  int clicksC = 0;
  Button& buttonC = MakeButton("buttonC", pageA, {600, 100}, {200, 150}, clicksC);
  buttonB->gameObject().SetParent(pageA, false);  // B, the later sibling, lies over A
  pageB->SetActive(false);
  auto& mover = GameObject::Create("mover").AddComponent<Rearranger>();
  // oldPlace lies in both A and B at 100,100 .. 400,250, newPlace in B once it has moved to
  // 200,700 .. 500,850, and placeOfC in C at 600,100 .. 800,250.
  const glm::vec2 oldPlace(150, 150), newPlace(250, 800), placeOfC(650, 150);
  Frame();
  Tap(oldPlace);
  ASSERT_EQ(clicksB, 1);
  ASSERT_EQ(clicksA, 0);

  mover.onNextUpdate = [&] {
    RectTransform::Of(buttonB->gameObject()).SetAnchoredPosition({200, 700});
    buttonC.gameObject().SetActive(false);
  };
  Frame();
  Tap(newPlace);
  EXPECT_EQ(clicksB, 2);
  Tap(oldPlace);  // B has gone; A, which it covered, takes the press
  EXPECT_EQ(clicksA, 1);
  Tap(placeOfC);  // hidden: never pressed
  EXPECT_EQ(clicksC, 0);

  mover.onNextUpdate = [&] { buttonC.gameObject().SetActive(true); };
  Frame();
  Tap(placeOfC);
  EXPECT_EQ(clicksC, 1);
  // A has one click and B two from before, so the last tap reached C alone.
  EXPECT_EQ(clicksA + clicksB, 3);
}

TEST_F(LayoutCache, AClickThatSwapsPagesSendsTheNextTapToTheNewPage) {
  // B's page lies exactly where A's does; A's click shows B's page instead.
  RectTransform::Of(*pageB).SetAnchoredPosition({0, 0});
  pageB->SetActive(false);
  // The swap happens while A's click is being handled, so the layout that led to A is already out
  // of date for the next tap at the same spot.
  buttonA->onClick.AddListener([&] {
    pageA->SetActive(false);
    pageB->SetActive(true);
  });
  Frame();
  const glm::vec2 spot(150, 150);
  Tap(spot);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);
  Tap(spot);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(Describe(FrameDrawList()), FreshDrawList());
}

}  // namespace
}  // namespace eng::ui::test
