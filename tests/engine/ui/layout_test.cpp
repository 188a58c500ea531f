#include <gtest/gtest.h>

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

namespace eng::ui::test {
namespace {

using LayoutTest = UiScene;

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f);
  EXPECT_NEAR(r.min.y, min.y, 0.01f);
  EXPECT_NEAR(r.max.x, max.x, 0.01f);
  EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

TEST_F(LayoutTest, AnchoredRectsFollowTheScreenSize) {
  // Bottom-left corner box, a top-right corner box, and a panel stretched with 40-unit margins
  // holding a centred child.
  GameObject& corner = Box("corner", nullptr, {10, 20}, {200, 100});
  GameObject& topRight = GameObject::Create("topRight", canvasObject);
  RectTransform::Of(topRight).Set({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
  GameObject& panel = GameObject::Create("panel", canvasObject);
  RectTransform::Of(panel).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
  GameObject& inner = GameObject::Create("inner", &panel);
  RectTransform::Of(inner).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 50});

  ExpectRect(RectTransform::Of(corner).ScreenRect(), {10, 20}, {210, 120});
  ExpectRect(RectTransform::Of(topRight).ScreenRect(), {970, 1810}, {1070, 1910});
  ExpectRect(RectTransform::Of(panel).ScreenRect(), {40, 40}, {1040, 1880});
  ExpectRect(RectTransform::Of(inner).ScreenRect(), {390, 1035}, {690, 1085});

  // Half the size: every factor halves. Anchored positions stay what they were.
  SetScreenSize(540, 960);
  Frame();
  ExpectRect(RectTransform::Of(corner).ScreenRect(), {5, 10}, {105, 60});
  ExpectRect(RectTransform::Of(topRight).ScreenRect(), {485, 905}, {535, 955});
  ExpectRect(RectTransform::Of(inner).ScreenRect(), {195, 517.5f}, {345, 542.5f});
  EXPECT_EQ(RectTransform::Of(topRight).anchoredPosition(), glm::vec2(-10, -10));

  // Twice as wide as the reference but the same height: matching half and half gives sqrt(2).
  SetScreenSize(2160, 1920);
  Frame();
  float f = std::sqrt(2.0f);
  EXPECT_NEAR(canvas->scaleFactor(), f, 1e-5f);
  ExpectRect(RectTransform::Of(topRight).ScreenRect(), {2160 - 110 * f, 1920 - 110 * f},
             {2160 - 10 * f, 1920 - 10 * f});
  ExpectRect(RectTransform::Of(panel).ScreenRect(), {40 * f, 40 * f},
             {2160 - 40 * f, 1920 - 40 * f});
}

TEST_F(LayoutTest, TransformMovesScalesAndRotatesWidgets) {
  GameObject& box = Box("box", nullptr, {100, 100}, {200, 100});
  RectTransform& rt = RectTransform::Of(box);
  // A tween moving the local position moves the anchored position with it.
  box.transform().SetLocalPosition(box.transform().localPosition() + Vec3(50, 0, 0));
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(150, 100));
  ExpectRect(rt.ScreenRect(), {150, 100}, {350, 200});
  // The world position of a widget is its pivot in screen pixels.
  EXPECT_NEAR(box.transform().position().x, 150, 1e-3f);
  EXPECT_NEAR(box.transform().position().y, 100, 1e-3f);

  box.transform().SetLocalScale({2, 2, 1});
  ExpectRect(rt.ScreenRect(), {150, 100}, {550, 300});
  box.transform().SetLocalScale({1, 1, 1});
  rt.SetPivot({0.5f, 0.5f});  // the rectangle moves around the same anchored point
  box.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt.ScreenRect(), {100, 0}, {200, 200});

  std::vector<UiNode> nodes;
  BuildLayout(nodes);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_TRUE(nodes[1].Contains({150, 190}));   // inside the turned box
  EXPECT_FALSE(nodes[1].Contains({240, 100}));  // inside the unturned one only
}

TEST_F(LayoutTest, ChangingAnchorsKeepsTheAnchoredPosition) {
  GameObject& box = Box("box", nullptr, {0, 0}, {100, 100});
  RectTransform& rt = RectTransform::Of(box);
  rt.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
  ExpectRect(rt.ScreenRect(), {270, 960}, {370, 1060});
  EXPECT_NEAR(box.transform().position().x, 270, 1e-3f);  // at once, before any frame
}

TEST_F(LayoutTest, CopiesKeepTheirAnchoredPositionUnderANewParent) {
  GameObject& left = Box("left", nullptr, {0, 0}, {500, 500});
  GameObject& right = Box("right", nullptr, {500, 0}, {500, 500});
  GameObject& item = GameObject::Create("item", &left);
  RectTransform::Of(item).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});
  GameObject& copy = Instantiate(item, &right);
  EXPECT_EQ(RectTransform::Of(copy).anchoredPosition(), glm::vec2(10, 0));
  ExpectRect(RectTransform::Of(copy).ScreenRect(), {750, 240}, {770, 260});

  // A copy placed at a world position (a coin flying from the runner) stays where it was put.
  GameObject& placed = Instantiate(item, &right);
  placed.transform().SetPosition({600, 100, 0});
  ExpectRect(RectTransform::Of(placed).ScreenRect(), {590, 90}, {610, 110});
  EXPECT_EQ(RectTransform::Of(placed).anchoredPosition(), glm::vec2(-150, -150));
}

}  // namespace
}  // namespace eng::ui::test
