#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/DebugState.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiTestScene.h"

namespace eng::ui::test {
namespace {

using DrawList = UiScene;

TEST_F(DrawList, WidgetsAreListedInDrawingOrderWithGroupAlpha) {
  GameObject& page = Box("page", nullptr, {0, 0}, {1080, 1920});
  page.AddComponent<Image>().SetColor({0, 0, 1, 1});
  CanvasGroup& group = page.AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  GameObject& icon = Box("icon", &page, {100, 100}, {100, 100});
  Image& iconImage = icon.AddComponent<Image>();
  iconImage.SetAlpha(0.5f);
  GameObject& title = Box("title", nullptr, {0, 1800}, {1080, 100});
  Text& text = title.AddComponent<Text>();
  text.SetText("LEVEL 3");
  text.SetFontSize(60);
  text.SetOutline(true);
  icon.transform().SetLocalEulerAngles({0, 0, 30});

  SetScreenSize(540, 960);
  Frame();
  const auto& list = FrameDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].color, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(list[1].color.a, 0.25f);  // own alpha times the page group's
  EXPECT_NEAR(list[1].rotationDeg, 30.0f, 1e-3f);
  EXPECT_NEAR(list[1].max.x - list[1].min.x, 50.0f, 1e-3f);  // upright size, turned about centre
  EXPECT_EQ(list[2].kind, DrawItem::Text);
  EXPECT_EQ(list[2].text, "LEVEL 3");
  EXPECT_FLOAT_EQ(list[2].fontPixels, 30.0f);  // reference pixels times the canvas scale
  EXPECT_TRUE(list[2].outline);

  group.SetAlpha(0);  // a faded-out page draws nothing, the title stays
  Frame();
  ASSERT_EQ(FrameDrawList().size(), 1u);
  EXPECT_EQ(FrameDrawList()[0].text, "LEVEL 3");
}

TEST_F(DrawList, FillAmountIsClampedAndPassedOn) {
  GameObject& bar = Box("bar", nullptr, {0, 0}, {500, 50});
  Image& img = bar.AddComponent<Image>();
  for (auto [in, out] : std::vector<std::pair<float, float>>{
           {-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {std::nanf(""), 0.0f}}) {
    img.SetFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out) << in;
  }
  img.SetFillMethod(FillMethod::Radial360);
  img.SetFillOrigin(FillOrigin::RadialTop);
  img.SetFillClockwise(false);
  img.SetFillAmount(0.4f);
  Frame();
  ASSERT_EQ(FrameDrawList().size(), 1u);
  const DrawItem& item = FrameDrawList()[0];
  EXPECT_EQ(item.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(item.fillAmount, 0.4f);
  EXPECT_EQ(item.fillOrigin, FillOrigin::RadialTop);
  EXPECT_TRUE(item.fillFromEnd);
  img.SetFillMethod(FillMethod::Horizontal);
  img.SetFillOrigin(FillOrigin::Right);
  Frame();
  EXPECT_TRUE(FrameDrawList()[0].fillFromEnd);
}

TEST_F(DrawList, NonInteractableButtonsDimAndPreserveAspectFits) {
  int clicks = 0;
  Button& b = MakeButton("btn", nullptr, {0, 0}, {400, 200}, clicks);
  auto img = std::make_shared<eng::Image>();
  img->width = 100;
  img->height = 100;
  b.GetComponent<Image>()->SetSprite(Sprite::Picture("square", img));
  b.GetComponent<Image>()->SetPreserveAspect(true);
  b.SetInteractable(false);
  Frame();
  ASSERT_EQ(FrameDrawList().size(), 1u);
  EXPECT_EQ(FrameDrawList()[0].color, Selectable::kDisabledTint);
  EXPECT_EQ(FrameDrawList()[0].min, glm::vec2(100, 0));
  EXPECT_EQ(FrameDrawList()[0].max, glm::vec2(300, 200));
}

// A GUI close button in the top-right corner, as an advert overlay draws it.
class CloseButton : public ComponentT<CloseButton>, public GuiHandler {
 public:
  void OnGUI() override {
    int w = ScreenSize().x;
    float side = float(w / 15);
    if (Gui::Button({float(w - w / 12), 10, side, side}, "", style)) ++pressed;
  }
  GuiStyle style;
  int pressed = 0;
};

TEST_F(DrawList, ImmediateModeButtonDrawsOnTopAndClicks) {
  int below = 0;
  MakeButton("under", nullptr, {0, 0}, {1080, 1920}, below);
  GameObject& o = GameObject::Create("loader");
  CloseButton& close = o.AddComponent<CloseButton>();
  close.style.normal.background = Sprite::Shape("x", SpriteShape::Cross);
  Frame();
  ASSERT_EQ(FrameDrawList().size(), 2u);
  const DrawItem& item = FrameDrawList().back();
  EXPECT_EQ(item.sprite, close.style.normal.background);
  EXPECT_EQ(item.min, glm::vec2(990, 1920 - 10 - 72));  // 72 px square, 10 px from the top
  EXPECT_EQ(item.max, glm::vec2(1062, 1910));

  Tap({1000, 1900});
  EXPECT_EQ(close.pressed, 1);
  EXPECT_EQ(below, 0);  // the canvas button under it does not get the press
  Tap({500, 500});
  EXPECT_EQ(close.pressed, 1);
  EXPECT_EQ(below, 1);

  close.SetEnabled(false);  // a disabled handler draws nothing
  Frame();
  EXPECT_EQ(FrameDrawList().size(), 1u);
}

// An engine nothing draws (a headless run) lists no widgets, yet taps and the debug state find
// every button where a drawn frame would show it, moved or not, and the immediate-mode buttons
// still answer.
TEST_F(DrawList, WithoutAPictureNothingIsListedButEveryButtonAnswers) {
  engine.SetRendering(false);
  int clicks = 0;
  Button& b = MakeButton("ok", nullptr, {100, 100}, {200, 100}, clicks);
  GameObject& o = GameObject::Create("loader");
  CloseButton& close = o.AddComponent<CloseButton>();
  close.style.normal.background = Sprite::Shape("x", SpriteShape::Cross);
  Frame();
  EXPECT_TRUE(FrameDrawList().empty());
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  Tap({1000, 1900});
  EXPECT_EQ(close.pressed, 1);
  // Moved between taps, with idle frames in between that place nothing.
  RectTransform::Of(b.gameObject()).SetAnchoredPosition({600, 1000});
  Frame();
  Frame();
  const auto buttons = ButtonsState();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]["rect"], nlohmann::json::array({600, 1920 - 1100, 200, 100}));
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  Tap({650, 1050});
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(FrameDrawList().empty());

  engine.SetRendering(true);  // a window takes over: the next frame is listed in full
  Frame();
  EXPECT_EQ(FrameDrawList().size(), 2u);
}

TEST_F(DrawList, DebugStateListsVisibleButtonsAndTexts) {
  int clicks = 0;
  Button& play = MakeButton("PlayBtn", nullptr, {100, 200}, {300, 100}, clicks);
  GameObject& label = Box("Label", &play.gameObject(), {0, 0}, {300, 100});
  label.AddComponent<Text>().SetText("PLAY");
  Button& locked = MakeButton("LockedBtn", nullptr, {500, 200}, {100, 100}, clicks);
  locked.SetInteractable(false);
  Button& faded = MakeButton("FadedBtn", nullptr, {700, 200}, {100, 100}, clicks);
  faded.GetComponent<Image>()->SetAlpha(0);
  GameObject& hidden = Box("Hidden", nullptr, {0, 0}, {100, 100});
  hidden.AddComponent<Text>().SetText("secret");
  hidden.SetActive(false);

  SetScreenSize(540, 960);
  auto buttons = DebugState::SectionValue("buttons");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]["name"], "PlayBtn");
  EXPECT_EQ(buttons[0]["label"], "PLAY");
  // Half scale, and y measured from the top: 960 - (200 + 100) / 2.
  EXPECT_EQ(buttons[0]["rect"], nlohmann::json({50, 810, 150, 50}));
  GameObject& popup = Box("Popup", nullptr, {0, 0}, {300, 960});  // covers the left buttons
  popup.AddComponent<Image>();
  EXPECT_EQ(ButtonsState().size(), 0u);
  popup.SetActive(false);
  ASSERT_TRUE(FindVisibleButton("PLAY"));
  EXPECT_EQ(FindVisibleButton("PLAY")->button, &play);
  EXPECT_FALSE(FindVisibleButton("LockedBtn"));
  auto texts = DebugState::SectionValue("texts");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], nlohmann::json({{"name", "Label"}, {"text", "PLAY"}}));
}

}  // namespace
}  // namespace eng::ui::test
