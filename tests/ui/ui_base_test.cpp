// Page element tweening: settle and close times, the slide offsets, and the fade switches.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/UIBase.h"

using BaseGame::UIBase;

namespace {
// Activating a page slides and fades its element groups in and blocks its buttons until they
// settle; TweenOutAllElements() plays the reverse and then deactivates the page. The tests fill
// the groups and set the switches first, activate the page, and step game time to just before and
// just after each expected moment.
class UIBaseTest : public test::EngineFixture {
 protected:
  UIBaseTest() {
    page = &eng::GameObject::Create("Page");
    // The page stays inactive while it is built, since activation starts the opening and must find
    // the elements and switches in place.
    page->SetActive(false);
    ui = &page->AddComponent<UIBase>();
  }
  // The position given here is the resting place that the slides start from or return to. The
  // Image supplies the colour whose alpha the fades change, and the set holds only a pointer to
  // the transform.
  eng::Transform& Element(UiElementSet& set, const char* name, eng::Vec3 pos = {}) {
    auto& obj = eng::GameObject::Create(name, page);
    obj.AddComponent<eng::ui::Image>();
    obj.transform().SetLocalPosition(pos);
    set.elements.push_back(&obj.transform());
    return obj.transform();
  }
  /// Runs frames of 1/100 s for `seconds` of game time.
  void Run(float seconds) { RunSeconds(seconds, 0.01f); }
  // Needs an element with an Image, as Element() makes.
  static float Alpha(eng::Transform& t) {
    return t.gameObject().GetComponent<eng::ui::Image>()->color().a;
  }

  eng::GameObject* page = nullptr;
  UIBase* ui = nullptr;
};
}  // namespace

TEST_F(UIBaseTest, ButtonsUnblockAfterTheSettleTimeOfTheSlidingAndFadingGroups) {
  ui->topElements.Delay = 0.1f;
  Element(ui->topElements, "a");
  Element(ui->topElements, "b");
  Element(ui->onlyFadeElements, "c");
  Element(ui->scaleElements, "d");  // the scale group does not count
  ui->needBtnOpenSound = false;     // the top group still counts
  auto& button = eng::GameObject::Create("Btn", page).AddComponent<eng::ui::Button>();
  ui->buttons.push_back(&button);

  page->SetActive(true);
  // (0.4 + 0.1 + 2 x 0.01) + (0.4 + 0 + 1 x 0.01)
  EXPECT_NEAR(ui->totalDelay, 0.93f, 1e-5);
  EXPECT_FALSE(button.interactable());
  // 0.90 s falls short of the 0.93 s total and 0.95 s passes it, so the two checks bracket the
  // unblocking.
  Run(0.9f);
  EXPECT_FALSE(button.interactable());
  Run(0.05f);
  EXPECT_TRUE(button.interactable());
}

TEST_F(UIBaseTest, GroupsSlideInFromTheirEdgeAndTheTopOnlyWhileAllowed) {
  auto& top = Element(ui->topElements, "top", {0, 10, 0});
  auto& left = Element(ui->leftElements, "left", {5, 0, 0});
  auto& bottom = Element(ui->bottomElements, "bottom");
  ui->bottomElements.distance = 300;
  // Despite its name, this switch also gates the opening tween of the top group.
  ui->needBtnOpenSound = false;

  page->SetActive(true);
  // The offsets apply during activation, before any frame runs. The left group uses the default
  // distance of 500, so 5 - 500 = -495, while the bottom group uses its own 300.
  EXPECT_EQ(left.localPosition(), eng::Vec3(-495, 0, 0));
  EXPECT_EQ(bottom.localPosition(), eng::Vec3(0, -300, 0));
  EXPECT_EQ(top.localPosition(), eng::Vec3(0, 10, 0));  // neither moves nor fades
  EXPECT_FLOAT_EQ(Alpha(top), 1);
  EXPECT_FLOAT_EQ(Alpha(left), 0);
  Run(0.5f);
  EXPECT_NEAR(left.localPosition().x, 5, 1e-3);
  EXPECT_NEAR(bottom.localPosition().y, 0, 1e-3);
  EXPECT_NEAR(Alpha(left), 1, 1e-3);
}

TEST_F(UIBaseTest, ClosingWaitsForTheSumOfTheGroupTimesThenRestoresTheLayout) {
  UiElementSet* sets[] = {&ui->topElements, &ui->bottomElements, &ui->leftElements,
                          &ui->rightElements, &ui->onlyFadeElements};
  std::vector<eng::Transform*> elements;
  for (auto* set : sets) elements.push_back(&Element(*set, "e", {1, 2, 0}));
  page->SetActive(true);
  Run(1.0f);

  ui->TweenOutAllElements();
  // Five groups at 0.4 s each plus the 0.2 s an empty page takes make 2.2 s. The groups still
  // leave together: the left one is fully out after 0.5 s, while the page waits for the whole sum.
  EXPECT_FLOAT_EQ(ui->CloseTime(), 2.2f);
  ui->TweenOutAllElements();  // a second close while the first runs changes nothing
  Run(0.5f);
  EXPECT_NEAR(elements[2]->localPosition().x, 1 - 500, 1e-3);  // the left group left
  // This reaches 2.15 s, just short of the close time, and the next 0.1 s passes it.
  Run(1.65f);
  EXPECT_TRUE(page->activeSelf());
  Run(0.1f);
  EXPECT_FALSE(page->activeSelf());
  for (auto* e : elements)
    EXPECT_NEAR(glm::length(e->localPosition() - eng::Vec3(1, 2, 0)), 0, 1e-3);

  page->SetActive(true);  // the next opening starts from the resting layout again
  Run(1.0f);
  EXPECT_NEAR(elements[3]->localPosition().x, 1, 1e-3);
}

TEST_F(UIBaseTest, AnEmptyPageSettlesAtOnceAndClosesAfterTwoTenthsOrAtOnceWithoutTweenOut) {
  auto& button = eng::GameObject::Create("Btn", page).AddComponent<eng::ui::Button>();
  ui->buttons.push_back(&button);
  page->SetActive(true);
  // Even with a zero settle time, the test gives the page one frame before expecting the button to
  // be unblocked.
  engine.Frame(0.01f);
  EXPECT_TRUE(button.interactable());
  ui->TweenOutAllElements();
  Run(0.19f);
  EXPECT_TRUE(page->activeSelf());
  Run(0.02f);
  EXPECT_FALSE(page->activeSelf());

  page->SetActive(true);
  ui->needTweenOut = false;
  // No frame runs before the check, so without the tween the page must deactivate inside this
  // call.
  ui->TweenOutAllElements();
  EXPECT_FALSE(page->activeSelf());
}

TEST_F(UIBaseTest, WithoutPageFadesAFadedOutGroupStaysTransparentWhenReopened) {
  auto& e = Element(ui->rightElements, "right");
  // With this off, opening leaves alpha as it finds it, but closing still fades the group to 0.
  // Closing puts positions back but not alpha, so the second opening finds 0 and keeps it.
  ui->needFade = false;
  page->SetActive(true);
  EXPECT_FLOAT_EQ(Alpha(e), 1);
  Run(0.5f);
  ui->TweenOutAllElements();
  Run(0.7f);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_NEAR(Alpha(e), 0, 1e-3);
  page->SetActive(true);
  Run(0.5f);
  EXPECT_NEAR(Alpha(e), 0, 1e-3);
}
