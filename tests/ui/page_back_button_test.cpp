// The back button's one-click block, with and without unblocking on enable.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "ui/PageBackButton.h"
#include "ui/SoundFixture.h"

namespace {
class PageBackButtonTest : public test::SoundFixture {
 protected:
  eng::ui::Button& MakeButton(bool activeOnEnable) {
    auto& obj = eng::GameObject::Create("Back");
    auto& button = obj.AddComponent<eng::ui::Button>();
    obj.AddComponent<PageBackButton>().ActiveOnEnable = activeOnEnable;
    // Runs one frame with the new object in the scene before the test clicks its button.
    engine.Frame(0.02f);
    return button;
  }
};
}  // namespace

// One sound manager serves both rounds, while each round makes its own button. Switching the
// object off and on triggers the enable step, which lifts the block just for the button with the
// flag set.
TEST_F(PageBackButtonTest, BlocksAfterOneClickAndUnblocksOnEnableOnlyWhenAsked) {
  MakeManager();
  for (bool activeOnEnable : {true, false}) {
    auto& button = MakeButton(activeOnEnable);
    button.onClick.Invoke();
    EXPECT_FALSE(button.interactable());
    button.gameObject().SetActive(false);
    button.gameObject().SetActive(true);
    EXPECT_EQ(button.interactable(), activeOnEnable);
  }
}

// MakeManager is deliberately left out here. The click then leaves the button usable and with no
// listener on it.
TEST_F(PageBackButtonTest, WithoutASoundManagerTheButtonCanBePressedAgain) {
  auto& button = MakeButton(true);
  button.onClick.Invoke();
  EXPECT_TRUE(button.interactable());
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
}
