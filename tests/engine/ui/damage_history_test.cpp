// A back buffer some frames old is brought up to date by drawing this frame's changes and those
// of every frame presented since it: never less (stale pixels), and the whole screen when the
// buffer's content is not known.
#include <gtest/gtest.h>

#include "engine/ui/DamageHistory.h"

namespace {

using eng::ui::DamageHistory;
using eng::ui::PixelRect;

constexpr glm::ivec2 kScreen{540, 960};
const PixelRect kWhole{{0, 0}, kScreen};

PixelRect Rect(int x, int y, int w = 10, int h = 10) { return {{x, y}, {x + w, y + h}}; }

bool Covers(const std::vector<PixelRect>& rects, const PixelRect& want) {
  for (const PixelRect& r : rects)
    if (r.min.x <= want.min.x && r.min.y <= want.min.y && r.max.x >= want.max.x &&
        r.max.y >= want.max.y)
      return true;
  return false;
}

int Area(const std::vector<PixelRect>& rects) {
  int area = 0;
  for (const PixelRect& r : rects) area += r.area();
  return area;
}

TEST(DamageHistory, ABufferSomeFramesOldRedrawsWhatTheFramesSinceThenDrew) {
  // Presented oldest first: a whole frame, then three frames that each changed one small spot.
  DamageHistory history;
  history.Record({kWhole});
  const PixelRect a = Rect(10, 10), b = Rect(200, 300), c = Rect(400, 900, 20, 20);
  history.Record({a});
  history.Record({b});
  history.Record({c});
  const PixelRect now = Rect(100, 100);
  struct Case {
    int age;
    std::vector<PixelRect> covered, notCovered;
  };
  const Case cases[] = {
      {1, {now}, {a, b, c}},  // holds the last frame: this frame's changes only
      {2, {now, c}, {a, b}},
      {3, {now, c, b}, {a}},
      {4, {now, c, b, a}, {}},  // holds the whole frame: every small change since
  };
  for (const Case& k : cases) {
    const auto rects = history.ToRedraw(k.age, {now}, kScreen);
    for (const PixelRect& r : k.covered) EXPECT_TRUE(Covers(rects, r)) << "age " << k.age;
    for (const PixelRect& r : k.notCovered) EXPECT_FALSE(Covers(rects, r)) << "age " << k.age;
    EXPECT_LT(Area(rects), kWhole.area() / 10) << "age " << k.age << ": small spots only";
  }
}

TEST(DamageHistory, AnUnknownOrTooOldBufferIsDrawnWhole) {
  DamageHistory history;
  const PixelRect now = Rect(100, 100);
  EXPECT_TRUE(Covers(history.ToRedraw(1, {now}, kScreen), kWhole)) << "nothing presented yet";
  for (int i = 0; i < DamageHistory::kFrames + 2; ++i) history.Record({Rect(10 * i, 0)});
  EXPECT_FALSE(Covers(history.ToRedraw(DamageHistory::kFrames, {now}, kScreen), kWhole));
  for (int age : {0, -1, DamageHistory::kFrames + 1, 1000})
    EXPECT_TRUE(Covers(history.ToRedraw(age, {now}, kScreen), kWhole)) << "age " << age;
  history.Clear();
  EXPECT_TRUE(Covers(history.ToRedraw(1, {now}, kScreen), kWhole)) << "forgotten";
}

TEST(DamageHistory, ManyScatteredChangesMergeIntoAsManyRectanglesAsAllowed) {
  DamageHistory history;
  history.Record({kWhole});
  std::vector<PixelRect> drawn;
  for (int i = 0; i < 3; ++i) {
    const std::vector<PixelRect> frame = {Rect(30 * i, 200 * i), Rect(500, 60 * i + 5)};
    history.Record(frame);
    drawn.insert(drawn.end(), frame.begin(), frame.end());
  }
  const std::vector<PixelRect> now = {Rect(300, 700), Rect(250, 400)};
  const auto rects = history.ToRedraw(4, now, kScreen, 4);
  EXPECT_LE(rects.size(), 4u);
  for (const PixelRect& r : drawn) EXPECT_TRUE(Covers(rects, r)) << r.min.x << "," << r.min.y;
  for (const PixelRect& r : now) EXPECT_TRUE(Covers(rects, r)) << r.min.x << "," << r.min.y;
  EXPECT_LT(Area(rects), kWhole.area() / 2) << "merged, not the whole screen";
}

}  // namespace
