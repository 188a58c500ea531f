// A service toast ("Rewarded ad is not ready yet.") shows over the lower part of the screen where
// the pages keep their way on; while it shows, a tap on a button under it still reaches the
// button (a toast only tells, it never catches a tap).

#include "RaceFixture.h"
#include "engine/ui/UiSystem.h"
#include "scenes/PublisherServices.h"
#include "services/publisher/QorUI.h"

namespace {

using BaseGame::GameManager;
using ToastOverButtons = RaceFixture;

TEST_F(ToastOverButtons, ATapUnderTheToastStillReachesTheButton) {
  scenes::BuildPublisherServices();
  ASSERT_TRUE(QorUI::instance);
  StartRace(4);
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
  GameManager::Instance->LevelComplete();
  ASSERT_TRUE(RunUntil([] { return eng::ui::FindVisibleButton("NextBtn").has_value(); }, 12));
  QorUI::instance->ShowToastMsg("Rewarded ad is not ready yet.");
  Frame();
  ASSERT_TRUE(QorUI::instance->objToastMsg->activeInHierarchy());
  EXPECT_TRUE(eng::ui::FindVisibleButton("NextBtn").has_value()) << "the toast covers NEXT";
  ASSERT_TRUE(TapButton("NextBtn"));
  EXPECT_TRUE(RunUntil([] { return PageOpen(3); }, 2)) << "the tap on NEXT was lost";
}

}  // namespace
