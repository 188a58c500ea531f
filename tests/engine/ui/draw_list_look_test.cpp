// The renderer leaves a frame alone only while the UI would draw the same picture: a change one
// pixel or one colour step big must always count, a drift below half a pixel never.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/DrawListLook.h"

namespace {

using eng::ui::DrawItem;
using eng::ui::LooksTheSame;

// Checks LooksTheSame, which decides whether two draw items, or two lists of them, would give the
// same picture. Panel and Label build fresh sample items, a table of cases changes one aspect at a
// time, and further tests cover bar filling and whole lists.
DrawItem Panel() {
  DrawItem item;
  item.min = {10, 20};
  item.max = {110, 70};
  item.color = {0.2f, 0.4f, 0.6f, 1};
  item.sprite = eng::Sprite::Shape("panel", eng::SpriteShape::RoundedRect);
  return item;
}

DrawItem Label() {
  DrawItem item;
  item.kind = DrawItem::Text;
  item.min = {0, 0};
  item.max = {200, 40};
  item.text = "PLAY";
  item.fontPixels = 32;
  return item;
}

// The base is a function, not an item, so that the two sides of a comparison are built separately
// and share only what building them gives both.
struct Case {
  const char* what;
  std::function<DrawItem()> base;
  std::function<void(DrawItem&)> change;
  bool same;
};

TEST(DrawListLook, SmallDriftsLookTheSameAndVisibleChangesDoNot) {
  // Turning is judged by its effect on the picture: one degree moves the ends of the 100 pixel
  // wide panel by about 50 * 0.0175 = 0.87 pixels, a hundredth of a degree by less than 0.01.
  const Case cases[] = {
      {"nothing changed", Panel, [](DrawItem&) {}, true},
      {"moved a third of a pixel", Panel, [](DrawItem& i) { i.min.x += 0.3f, i.max.x += 0.3f; },
       true},
      {"moved one pixel", Panel, [](DrawItem& i) { i.min.y += 1, i.max.y += 1; }, false},
      {"grew one pixel", Panel, [](DrawItem& i) { i.max.x += 1; }, false},
      {"one colour step", Panel, [](DrawItem& i) { i.color.g += 1.0f / 255; }, false},
      {"fading by a step", Panel, [](DrawItem& i) { i.color.a -= 1.0f / 255; }, false},
      {"an equal sprite made anew", Panel,
       [](DrawItem& i) { i.sprite = eng::Sprite::Shape("again", eng::SpriteShape::RoundedRect); },
       true},
      {"another shape", Panel,
       [](DrawItem& i) { i.sprite = eng::Sprite::Shape("star", eng::SpriteShape::Star); }, false},
      {"no sprite any more", Panel, [](DrawItem& i) { i.sprite = nullptr; }, false},
      {"turned a degree", Panel, [](DrawItem& i) { i.rotationDeg += 1; }, false},
      {"turned a hundredth of a degree", Panel, [](DrawItem& i) { i.rotationDeg += 0.01f; }, true},
      {"a bar filling by 1 %", Panel, [](DrawItem& i) { i.fill = eng::ui::FillMethod::Horizontal; },
       false},
      {"new text", Label, [](DrawItem& i) { i.text = "PLAY!"; }, false},
      {"bigger text", Label, [](DrawItem& i) { i.fontPixels += 1; }, false},
      {"outlined text", Label, [](DrawItem& i) { i.outline = true; }, false},
      {"text aligned left", Label, [](DrawItem& i) { i.align = eng::ui::TextAlign::Left; }, false},
  };
  for (const Case& c : cases) {
    DrawItem before = c.base(), after = c.base();
    c.change(after);
    EXPECT_EQ(LooksTheSame(before, after), c.same) << c.what;
    // The answer must not depend on the order of the arguments. A check that looked at the sprite
    // of one side only could miss that the other has none.
    EXPECT_EQ(LooksTheSame(after, before), c.same) << c.what << " (the other way)";
  }
}

TEST(DrawListLook, FillAmountCountsInPixelsOfTheBar) {
  DrawItem bar = Panel();  // 100 pixels wide
  bar.fill = eng::ui::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  DrawItem a = bar, b = bar;
  // The threshold follows the bar's width: 0.003 * 100 is 0.3 pixels, below the half pixel that
  // counts, while 0.01 * 100 is a full pixel.
  b.fillAmount = 0.503f;  // a third of a pixel
  EXPECT_TRUE(LooksTheSame(a, b));
  b.fillAmount = 0.51f;  // one pixel
  EXPECT_FALSE(LooksTheSame(a, b));
  // Copied afresh so that the end it fills from is the only difference. The filled length is
  // equal, but it covers the opposite half.
  b = bar;
  b.fillFromEnd = true;
  EXPECT_FALSE(LooksTheSame(a, b));
}

TEST(DrawListLook, ListsCompareItemByItemInOrder) {
  const std::vector<DrawItem> list = {Panel(), Label()};
  EXPECT_TRUE(LooksTheSame(list, std::vector<DrawItem>{Panel(), Label()}));
  EXPECT_FALSE(LooksTheSame(list, std::vector<DrawItem>{Label(), Panel()}))
      << "order is drawing order";
  // The shorter list matches the start of the longer one, so comparing only the items both have
  // would wrongly call them equal.
  EXPECT_FALSE(LooksTheSame(list, std::vector<DrawItem>{Panel()})) << "an item went away";
  EXPECT_TRUE(LooksTheSame(std::vector<DrawItem>{}, std::vector<DrawItem>{}));
}

}  // namespace
