/*
 * Checks that changing a widget's rectangle settings gives the same result whether or not the
 * layout is brought up to date around each change. The main test builds two equal trees for every
 * situation and ordered pair of setters, applies the setters back to back on one and with a chain
 * layout around each on the other, then compares them exactly. It also compares the first tree
 * with a rectangle computed here from the settings, so a mistake common to both trees can still
 * show. Two smaller tests cover a rectangle outside a canvas and the canvas root.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

namespace eng::ui::test {
namespace {

// Every rect setter, alone and after any other, must leave the tree exactly as laying out the
// whole chain before and after the change does: the rectangle keeps its anchored position while
// anchors, pivot or size change, whatever went stale since the last layout (a new screen size,
// a resized parent, a new parent, a fresh copy).
using RectSetterTest = UiScene;

// setsAnchored marks a setter that replaces the anchored position, and anchored is then the value
// to expect. The other setters must leave that position as it was.
struct Setter {
  const char* name;
  std::function<void(RectTransform&)> apply;
  bool setsAnchored = false;
  Vec2 anchored{0.0f};
};

const std::vector<Setter>& Setters() {
  static const std::vector<Setter> setters = {
      {"anchorMin",
       [](RectTransform& r) {
         r.SetAnchorMin({0.2f, 0.1f});
       }},
      {"anchorMax",
       [](RectTransform& r) {
         r.SetAnchorMax({0.9f, 0.7f});
       }},
      {"anchors",
       [](RectTransform& r) {
         r.SetAnchors({0.1f, 0.6f}, {0.3f, 0.9f});
       }},
      {"pivot",
       [](RectTransform& r) {
         r.SetPivot({0.0f, 1.0f});
       }},
      {"sizeDelta",
       [](RectTransform& r) {
         // The negative width matters when the anchors coincide: after "set" their span is 0, so
         // the width would be -30 and ExpectedRect holds it at 0.
         r.SetSizeDelta({-30.0f, 45.0f});
       }},
      {"anchoredPosition",
       [](RectTransform& r) {
         r.SetAnchoredPosition({17.5f, -33.25f});
       },
       true,
       {17.5f, -33.25f}},
      {"set",
       [](RectTransform& r) {
         r.Set({1, 0}, {1, 0}, {0.3f, 0.7f}, {-12.0f, 8.0f}, {64, 48});
       },
       true,
       {-12.0f, 8.0f}},
  };
  return setters;
}

// outer (stretched, with margins) > panel and panel2 (anchored boxes) > item under panel.
struct Tree {
  GameObject* outer;
  GameObject* panel;
  GameObject* panel2;
  GameObject* item;
};

Tree MakeTree(GameObject& canvas) {
  Tree t{};
  t.outer = &GameObject::Create("outer", &canvas);
  RectTransform::Of(*t.outer).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -7}, {-60, -90});
  t.panel = &GameObject::Create("panel", t.outer);
  RectTransform::Of(*t.panel).Set({0.3f, 0.6f}, {0.3f, 0.6f}, {0.25f, 0.75f}, {40, 30}, {400, 300});
  t.panel2 = &GameObject::Create("panel2", t.outer);
  RectTransform::Of(*t.panel2).Set({0, 0}, {0.5f, 0.4f}, {0.5f, 0.5f}, {-20, 10}, {0, 0});
  t.item = &GameObject::Create("item", t.panel);
  t.item->transform().SetLocalPosition({11, 13, 0});  // an anchored position before any layout
  return t;
}

// What may have gone stale between the tree's last layout and the setters.
struct Situation {
  const char* name;
  std::function<void(Tree&)> apply;
};

const std::vector<Situation>& Situations() {
  static const std::vector<Situation> situations = {
      {"never laid out", [](Tree&) {}},
      {"laid out", [](Tree& t) { RectTransform::Of(*t.item).ScreenRect(); }},
      {"screen resized",
       [](Tree& t) {
         RectTransform::Of(*t.item).ScreenRect();
         // This shape differs from the 1080 by 1920 reference, so the scale becomes sqrt(900/1080
         // * 1400/1920), about 0.78, and the canvas about 1155 by 1796 units. Anchored places
         // therefore move in canvas units too, not only in pixels.
         SetScreenSize(900, 1400);
       }},
      {"parent resized",
       [](Tree& t) {
         RectTransform::Of(*t.item).ScreenRect();
         RectTransform::Of(*t.panel).SetSizeDelta({250, 520});
         // With the grandparent changed as well, refreshing the direct parent alone would not be
         // enough.
         RectTransform::Of(*t.outer).SetAnchors({0.1f, 0}, {0.8f, 1});
       }},
      {"re-parented",
       [](Tree& t) {
         RectTransform::Of(*t.item).ScreenRect();
         t.item->SetParent(t.panel2, false);
       }},
      {"fresh copy",
       [](Tree& t) {
         RectTransform::Of(*t.item).ScreenRect();
         t.item = &Instantiate(*t.item, t.panel2);
       }},
  };
  return situations;
}

void ExpectSame(const Tree& a, const Tree& b) {
  for (auto [x, y] :
       {std::pair{a.outer, b.outer}, {a.panel, b.panel}, {a.panel2, b.panel2}, {a.item, b.item}}) {
    SCOPED_TRACE(x->Name());
    EXPECT_EQ(x->transform().localPosition(), y->transform().localPosition());
    RectTransform& rx = RectTransform::Of(*x);
    RectTransform& ry = RectTransform::Of(*y);
    EXPECT_EQ(rx.anchorMin(), ry.anchorMin());
    EXPECT_EQ(rx.anchorMax(), ry.anchorMax());
    EXPECT_EQ(rx.pivot(), ry.pivot());
    EXPECT_EQ(rx.sizeDelta(), ry.sizeDelta());
  }
  // The rectangles are read last because asking for one lays the item out, which could hide a
  // difference in the stored values compared above.
  const UiRect ra = RectTransform::Of(*a.item).ScreenRect();
  const UiRect rb = RectTransform::Of(*b.item).ScreenRect();
  EXPECT_EQ(ra.min, rb.min);
  EXPECT_EQ(ra.max, rb.max);
}

// The item's rectangle worked out from its parent's and its own settings.
UiRect ExpectedRect(const RectTransform& item, const UiRect& parent, float scale, Vec2 anchored) {
  // Works in canvas units and goes back to pixels at the end, which holds only while nothing in
  // the chain is scaled or rotated. For panel inside an outer of 1020 by 1830 units, the anchor
  // point is 306,1098; adding the position 40,30 and taking off the pivot's share 100,225 puts its
  // corner at 246,903.
  const Vec2 parentLocal = parent.size() / scale;
  const Vec2 span = item.anchorMax() - item.anchorMin();
  const Vec2 ref = parentLocal * (item.anchorMin() + span * item.pivot());
  const Vec2 size = glm::max(parentLocal * span + item.sizeDelta(), Vec2(0.0f));
  const Vec2 min = ref + anchored - item.pivot() * size;
  return {parent.min + min * scale, parent.min + (min + size) * scale};
}

TEST_F(RectSetterTest, EverySetterPairLaysOutAsTheWholeChainBeforeAndAfter) {
  for (const Situation& situation : Situations())
    for (const Setter& first : Setters())
      for (const Setter& second : Setters()) {
        SCOPED_TRACE(std::string(situation.name) + ": " + first.name + " then " + second.name);
        SetScreenSize(720, 1280);
        Tree a = MakeTree(*canvasObject);
        Tree b = MakeTree(*canvasObject);
        // The order matters for the resized screen: a is laid out at 720 by 1280 and then meets
        // the new size, while b, the reference, is first laid out when the new size is already
        // set.
        situation.apply(a);
        situation.apply(b);

        // The reference: the whole chain laid out around each change.
        UiNode node;
        RectTransform& rb = RectTransform::Of(*b.item);
        const Vec2 anchoredBefore = rb.anchoredPosition();
        for (const Setter* s : {&first, &second}) {
          LayoutChain(*b.item, node);
          s->apply(rb);
          LayoutChain(*b.item, node);
        }
        RectTransform& ra = RectTransform::Of(*a.item);
        // No layout is asked for between the two setters, so the second has to cope with whatever
        // the first left stale.
        first.apply(ra);
        second.apply(ra);
        ExpectSame(a, b);

        // And both are where their settings say, before and after a full layout pass.
        Vec2 anchored = second.setsAnchored  ? second.anchored
                        : first.setsAnchored ? first.anchored
                                             : anchoredBefore;
        const float scale = canvas->scaleFactor();
        for (int pass = 0; pass < 2; ++pass) {
          const UiRect parent = RectTransform::Of(*a.item->parent()).ScreenRect();
          const UiRect want = ExpectedRect(ra, parent, scale, anchored);
          const UiRect got = ra.ScreenRect();
          EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
          EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
          EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
          EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
          EXPECT_NEAR(ra.anchoredPosition().x, anchored.x, 1e-3f);
          EXPECT_NEAR(ra.anchoredPosition().y, anchored.y, 1e-3f);
          std::vector<UiNode> nodes;
          BuildLayout(nodes);
        }
      }
}

TEST_F(RectSetterTest, SettersOutsideACanvasOnlyStoreTheirValues) {
  GameObject& loose = GameObject::Create("loose");
  loose.transform().SetLocalPosition({3, 4, 5});
  RectTransform& r = RectTransform::Of(loose);
  r.Set({0.2f, 0.2f}, {0.8f, 0.8f}, {0, 0}, {7, 9}, {10, 20});
  r.SetPivot({1, 1});
  // With no parent rectangle to resolve anchors against, the anchored position goes straight into
  // x and y while z keeps its 5. The size is the plain size delta, and the later pivot change
  // shifts nothing.
  EXPECT_EQ(loose.transform().localPosition(), Vec3(7, 9, 5));
  EXPECT_EQ(r.anchoredPosition(), Vec2(7, 9));
  EXPECT_EQ(r.pivot(), Vec2(1, 1));
  EXPECT_EQ(r.size(), Vec2(10, 20));
}

TEST_F(RectSetterTest, ACanvasRootKeepsTheScreenAsItsRectangle) {
  SetScreenSize(720, 1280);
  RectTransform& root = RectTransform::Of(*canvasObject);
  root.SetAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
  root.SetSizeDelta({5, 5});
  // The canvas overrides what the setters asked for. Its size is the screen divided by the scale:
  // 720 and 1280 over 2/3 give 1080 and 1920.
  EXPECT_EQ(root.anchorMin(), Vec2(0));
  EXPECT_EQ(root.anchorMax(), Vec2(0));
  EXPECT_EQ(root.sizeDelta(), Vec2(1080, 1920));
  const UiRect screen = root.ScreenRect();
  EXPECT_NEAR(screen.max.x - screen.min.x, 720, 1e-3f);
  EXPECT_NEAR(screen.max.y - screen.min.y, 1280, 1e-3f);
}

}  // namespace
}  // namespace eng::ui::test
