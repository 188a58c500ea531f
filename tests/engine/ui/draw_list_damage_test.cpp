// A UI-only frame redraws only around what changed: where an item was and where it is now, text
// that runs over its rectangle included, and the whole screen when most of it changed.
#include <gtest/gtest.h>

#include "engine/ui/DrawListDamage.h"

namespace {

using eng::ui::DamageBetween;
using eng::ui::DrawItem;
using eng::ui::PixelRect;

constexpr glm::ivec2 kScreen{540, 960};

DrawItem Box(glm::vec2 min, glm::vec2 max) {
  DrawItem item;
  item.min = min;
  item.max = max;
  item.sprite = eng::Sprite::Shape("box", eng::SpriteShape::Rect);
  return item;
}

bool Covers(const std::vector<PixelRect>& rects, glm::vec2 min, glm::vec2 max) {
  for (const PixelRect& r : rects)
    if (r.min.x <= min.x && r.min.y <= min.y && r.max.x >= max.x && r.max.y >= max.y) return true;
  return false;
}

TEST(DrawListDamage, AMovedItemDamagesWhereItWasAndWhereItIsOnly) {
  const std::vector<DrawItem> drawn = {Box({0, 0}, {540, 960}), Box({10, 10}, {50, 50}),
                                       Box({400, 800}, {440, 840})};
  std::vector<DrawItem> now = drawn;
  EXPECT_TRUE(DamageBetween(drawn, now, kScreen).empty());
  now[1].min += glm::vec2(100, 0);
  now[1].max += glm::vec2(100, 0);
  const auto rects = DamageBetween(drawn, now, kScreen);
  ASSERT_FALSE(rects.empty());
  EXPECT_TRUE(Covers(rects, {10, 10}, {50, 50})) << "where it was";
  EXPECT_TRUE(Covers(rects, {110, 10}, {150, 50})) << "where it is";
  int area = 0;
  for (const PixelRect& r : rects) area += r.area();
  EXPECT_LT(area, 540 * 960 / 10) << "the rest of the screen is kept";
  EXPECT_FALSE(Covers(rects, {400, 800}, {440, 840})) << "the still box is not redrawn";
}

TEST(DrawListDamage, FarApartChangesStaySeparateAndBigOnesTakeTheWholeScreen) {
  std::vector<DrawItem> drawn = {Box({10, 10}, {40, 40}), Box({480, 900}, {520, 940})};
  std::vector<DrawItem> now = drawn;
  for (DrawItem& item : now) item.color.a = 0.5f;
  EXPECT_EQ(DamageBetween(drawn, now, kScreen).size(), 2u) << "two corners, not the screen";

  drawn.push_back(Box({0, 0}, {540, 700}));
  now = drawn;
  now.back().color.r = 0.2f;
  const auto rects = DamageBetween(drawn, now, kScreen);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].min, glm::ivec2(0, 0));
  EXPECT_EQ(rects[0].max, kScreen);
}

// More changed spots than rectangles allowed: the nearest ones are drawn as one, the far ones
// stay apart, and the screen is not drawn whole for it (a menu's icons often come due together).
TEST(DrawListDamage, MoreSpotsThanAllowedMergeTheNearestOnes) {
  std::vector<DrawItem> drawn;
  for (int i = 0; i < 8; ++i)  // down the left side, far apart
    drawn.push_back(Box({10, 10 + 110.0f * i}, {40, 40 + 110.0f * i}));
  drawn.push_back(Box({300, 500}, {330, 530}));
  drawn.push_back(Box({340, 500}, {370, 530}));  // the nearest pair, 10 pixels apart
  std::vector<DrawItem> now = drawn;
  for (DrawItem& item : now) item.color.a = 0.5f;
  struct Case {
    int maxRects;
    std::size_t rects;
  };
  for (const Case& c : {Case{9, 9}, Case{8, 8}, Case{4, 4}, Case{1, 1}}) {
    const auto rects = DamageBetween(drawn, now, kScreen, {}, c.maxRects);
    EXPECT_EQ(rects.size(), c.rects) << "at most " << c.maxRects;
    int area = 0;
    for (const PixelRect& r : rects) area += r.area();
    for (const DrawItem& item : now)
      EXPECT_TRUE(Covers(rects, item.min, item.max))
          << "at most " << c.maxRects << ", box at " << item.min.x << "," << item.min.y;
    if (c.maxRects > 1) {
      EXPECT_LT(area, 540 * 960 / 4) << "at most " << c.maxRects;
    }
    if (c.maxRects == 9) {
      EXPECT_TRUE(Covers(rects, {300, 500}, {370, 530})) << "the nearest pair drawn as one";
    }
  }
}

TEST(DrawListDamage, ItemsThatComeOrGoAndTextOverItsRectangleAreCovered) {
  DrawItem label;
  label.kind = DrawItem::Text;
  label.min = {200, 400};
  label.max = {240, 440};  // narrower than its text
  label.text = "LEVEL 12";
  label.fontPixels = 40;
  const std::vector<DrawItem> drawn = {Box({0, 0}, {20, 20})};
  const std::vector<DrawItem> now = {Box({0, 0}, {20, 20}), label};
  const auto rects = DamageBetween(drawn, now, kScreen);
  // Eight glyphs of 40 pixels centred on the rectangle run well past its sides.
  EXPECT_TRUE(Covers(rects, {120, 400}, {320, 440}));
  EXPECT_TRUE(Covers(DamageBetween(now, drawn, kScreen), {120, 400}, {320, 440}))
      << "a label that went away";

  DrawItem turned = Box({100, 100}, {300, 120});
  turned.rotationDeg = 90;  // now 20 wide and 200 tall about its centre
  const auto r = eng::ui::ItemBounds(turned, kScreen);
  EXPECT_LE(r.min.y, 10);
  EXPECT_GE(r.max.y, 210);
  EXPECT_GE(r.min.x, 180);
  EXPECT_LE(r.max.x, 220);
}

// What the screen shows after a partial redraw: slow drifts left alone add up until they show,
// and a drifted item that a redrawn rectangle touches is drawn again whole, never half.
TEST(DrawListDamage, RedrawingOverTheShownListKeepsTrackOfDriftsNotDrawnYet) {
  const DrawItem slow = Box({100, 100}, {140, 140}), fast = Box({300, 300}, {340, 340});
  std::vector<DrawItem> shown = {slow, fast};
  std::vector<DrawItem> now = shown;
  auto shift = [](DrawItem& item, float dx) {
    item.min.x += dx;
    item.max.x += dx;
  };
  // 0.2 pixels a frame, alone: nothing to draw, and the screen still shows it where it was.
  shift(now[0], 0.2f);
  EXPECT_TRUE(eng::ui::RedrawOver(shown, now, kScreen).empty());
  EXPECT_EQ(shown[0].min, slow.min);
  // The next 0.2 pixels, while the far box moves: the slow one stays as shown...
  shift(now[0], 0.2f);
  shift(now[1], 5);
  auto rects = eng::ui::RedrawOver(shown, now, kScreen);
  EXPECT_TRUE(Covers(rects, {305, 300}, {345, 340}));
  EXPECT_FALSE(Covers(rects, {100, 100}, {140, 140}));
  EXPECT_EQ(shown[0].min, slow.min) << "0.4 pixels from where it is shown: not drawn yet";
  EXPECT_EQ(shown[1].min, now[1].min);
  // ...and drawn once its drift from where it is shown passes half a pixel.
  shift(now[0], 0.2f);
  rects = eng::ui::RedrawOver(shown, now, kScreen);
  EXPECT_TRUE(Covers(rects, {100.6f, 100}, {140.6f, 140}));
  EXPECT_TRUE(eng::ui::LooksTheSame(shown, now, {0, 0})) << "the screen shows the list now";

  // A drifted box under a moving one is taken in whole, where it was and where it is.
  shown = {Box({100, 100}, {200, 200}), Box({150, 150}, {170, 170})};
  now = shown;
  shift(now[0], 0.2f);
  shift(now[1], 4);
  rects = eng::ui::RedrawOver(shown, now, kScreen);
  EXPECT_TRUE(Covers(rects, {100, 100}, {200.2f, 200}));
  EXPECT_TRUE(eng::ui::LooksTheSame(shown, now, {0, 0})) << "the screen shows the list now";
}

}  // namespace
