// The tutorial course of levels 1 and 2, played end to end by the scripted good player: taps are
// off until the tap panel; the double-jump panels freeze the game until a tap; the flags are
// stored as the course goes; after the course, later plays hide the tutorial objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "progress/GameEnums.h"
#include "progress/PreferenceFlags.h"
#include "race/GameManager.h"
#include "race/GoodPlayer.h"
#include "race/HelpHandler.h"
#include "race/Level.h"
#include "race/Player.h"
#include "race/RouteHandler.h"
#include "validator_session.h"

namespace {

using BaseGame::GameManager;

const eng::GameObject* FindIn(const eng::GameObject& root, const std::string& name) {
  if (root.Name() == name) return &root;
  for (const auto& c : root.children())
    if (const eng::GameObject* f = FindIn(*c, name)) return f;
  return nullptr;
}

void Load(race_test::RaceSession& s, int level) {
  eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
  s.engine.LoadSceneNow("Game");
  ASSERT_TRUE(GameManager::Instance);
  ASSERT_TRUE(race::HelpHandler::Instance);
}

// What the course shows, in order: "panel N" when a panel comes up, "frozen" when the game stops,
// "flag X=V" when a tutorial flag changes.
struct CourseLog {
  std::vector<std::string> events;
  int lastPanel = -1;
  bool frozen = false;
  std::vector<bool> flags = std::vector<bool>(4, false);

  void Watch() {
    static const char* names[] = {"help1", "help2", "help3", "helpsFinished"};
    const int panel = race::HelpHandler::Instance ? race::HelpHandler::Instance->OpenPanel() : -1;
    if (panel != lastPanel && panel >= 0) events.push_back("panel " + std::to_string(panel));
    lastPanel = panel;
    const bool nowFrozen = eng::Time::timeScale() == 0;
    if (nowFrozen && !frozen) events.push_back("frozen");
    frozen = nowFrozen;
    for (int i = 0; i < 4; ++i) {
      const bool v = PreferenceFlags::GetFlag(names[i]);
      if (v != flags[i]) events.push_back(std::string("flag ") + names[i] + "=" + (v ? "1" : "0"));
      flags[i] = v;
    }
  }
};

bool Finished(const race::Player& user) {
  return user._rHandler && !GameManager::gameActive && !user.playerActive &&
         user.currentPoint + 1 == user._rHandler->Count();
}

}  // namespace

TEST(TutorialCourse, LevelOneTeachesTapThenDoubleTapAndLaterPlaysHideIt) {
  race_test::RaceSession s;
  Load(s, 1);
  GameManager& gm = *GameManager::Instance;
  const race::Player& user = *gm._player;

  // Countdown over: taps do not jump yet, and no panel is up.
  ASSERT_TRUE(s.RunUntil([] { return GameManager::gameActive; }, 10));
  EXPECT_FALSE(gm.helpShown);
  EXPECT_EQ(race::HelpHandler::Instance->OpenPanel(), -1);
  eng::Input::QueueTap({540, 1200});
  s.RunUntil([] { return false; }, 0.3f);
  EXPECT_EQ(user.jumps, 0) << "a tap before the tap panel must not jump";

  // The runner stops at the first step; the tap panel comes up and taps are on.
  ASSERT_TRUE(s.RunUntil([] { return race::HelpHandler::Instance->OpenPanel() == 0; }, 10));
  EXPECT_TRUE(gm.helpShown);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // the tap panel does not freeze

  race::GoodPlayer bot;
  CourseLog log;
  const auto play = [&] {
    log.Watch();
    bot.Step(user, s.clock);
  };
  // The freezing panels hold the game until the good player's tap.
  bool sawFrozenAir = false;
  const auto watchFreeze = [&] {
    if (eng::Time::timeScale() == 0 && race::HelpHandler::Instance->OpenPanel() == 2) {
      sawFrozenAir = true;
      EXPECT_EQ(user.jumps, 1);  // met in the air: the next tap is the double jump
      EXPECT_TRUE(race::HelpHandler::Instance->doubleJumpCollider);
    }
    play();
  };
  ASSERT_TRUE(s.RunUntil([&] { return Finished(user); }, 60, watchFreeze)) << user.currentPoint;
  log.Watch();
  EXPECT_TRUE(sawFrozenAir);
  const std::vector<std::string> course = {
      "panel 0",      "flag help1=1", "panel 1",      "frozen",       "flag help2=1",
      "panel 2",      "frozen",       "flag help3=1", "flag help1=0", "panel 0",
      "flag help1=1", "flag help2=0", "flag help3=0"};
  EXPECT_EQ(log.events, course);
  EXPECT_LT(user.rank, 2);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // the air block was switched off by the double jump
  const eng::GameObject& layout = GameManager::currentLevel->gameObject();
  ASSERT_NE(FindIn(layout, "Help2Obj"), nullptr);
  EXPECT_FALSE(FindIn(layout, "Help2Obj")->activeSelf());

  // Level 2 ends the course.
  Load(s, 2);
  race::GoodPlayer bot2;
  const race::Player& user2 = *GameManager::Instance->_player;
  ASSERT_TRUE(s.RunUntil([&] { return Finished(user2); }, 80, [&] { bot2.Step(user2, s.clock); }));
  EXPECT_TRUE(PreferenceFlags::GetFlag("helpsFinished"));

  // A later play of level 1 hides the tutorial objects and shows no panel.
  for (int level : {1, 2}) {
    Load(s, level);
    const eng::GameObject& again = GameManager::currentLevel->gameObject();
    for (const char* name : {"HelpObj", "Help2Obj", "HelpTriggers"}) {
      const eng::GameObject* obj = FindIn(again, name);
      ASSERT_NE(obj, nullptr) << name;
      EXPECT_FALSE(obj->activeSelf()) << name << " on level " << level;
    }
    EXPECT_TRUE(GameManager::Instance->helpShown);
  }
  ASSERT_NE(FindIn(GameManager::currentLevel->gameObject(), "HelpTriggers"), nullptr);
}

// A player who skipped level 1 meets level 2 with taps off: the first block brings up the tap
// lesson there too, and the tap that answers it jumps.
TEST(TutorialCourse, LevelTwoWithoutTheTapLessonShowsItAtTheFirstBlock) {
  race_test::RaceSession s;
  Load(s, 2);  // help1 was never set
  GameManager& gm = *GameManager::Instance;
  ASSERT_TRUE(s.RunUntil([] { return GameManager::gameActive; }, 10));
  EXPECT_FALSE(gm.helpShown);
  const race::Player& user = *gm._player;
  ASSERT_TRUE(s.RunUntil([] { return race::HelpHandler::Instance->OpenPanel() == 0; }, 8))
      << "the tap lesson comes up at the first step";
  EXPECT_TRUE(gm.helpShown);
  EXPECT_TRUE(user.GetAnimBool("idle")) << "blocked there";
  const int blockedAt = user.currentPoint;
  eng::Input::QueueTap({540, 1200});
  s.RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(race::HelpHandler::Instance->OpenPanel(), -1) << "the tap answers it";
  EXPECT_TRUE(PreferenceFlags::GetFlag("help1"));
  EXPECT_TRUE(s.RunUntil([&] { return user.currentPoint > blockedAt; }, 4)) << "and jumps";
}

namespace {

// Level 1 from the start to the tap lesson, then the good player: returns the frame (counted
// from the tap lesson) at which the double-jump lesson froze the game, or -1.
int FramesToTheFreeze(race_test::RaceSession& s, race::GoodPlayer& bot, int stopAt) {
  Load(s, 1);
  const race::Player& user = *GameManager::Instance->_player;
  if (!s.RunUntil([] { return race::HelpHandler::Instance->OpenPanel() == 0; }, 20)) return -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    if (frame == stopAt) return frame;
    if (eng::Time::timeScale() == 0 && race::HelpHandler::Instance->OpenPanel() == 1) return frame;
    bot.Step(user, s.clock);
    s.engine.Frame(race_test::RaceSession::kFrame);
    s.clock += race_test::RaceSession::kFrame;
  }
  return -1;
}

}  // namespace

// A player who jumps (or double jumps) just before the double-jump lesson's block must still be
// able to tap on: a lesson that freezes the game where no tap answers it would hold it for good.
TEST(TutorialCourse, AJumpJustBeforeTheLessonNeverFreezesTheGameForGood) {
  int freezeAt = -1;
  {
    race_test::RaceSession s;
    race::GoodPlayer bot;
    freezeAt = FramesToTheFreeze(s, bot, -1);
  }
  ASSERT_GT(freezeAt, 40) << "the good player meets the lesson";
  for (int early : {2, 6, 10, 16, 24, 32}) {
    for (bool doubleTap : {false, true}) {
      race_test::RaceSession s;
      race::GoodPlayer bot;
      ASSERT_EQ(FramesToTheFreeze(s, bot, freezeAt - early), freezeAt - early);
      const race::Player& user = *GameManager::Instance->_player;
      const int pointBefore = user.currentPoint;
      eng::Input::QueueTap({540, 1200});
      if (doubleTap) s.RunUntil([] { return false; }, 0.15f);
      if (doubleTap) eng::Input::QueueTap({540, 1200});
      // From here on the player taps whenever the game stands frozen, a third of a second late.
      int frozenFrames = 0, longestFrozen = 0;
      s.RunUntil([&] { return user.currentPoint > pointBefore + 2; }, 15,
                 [&] {
                   frozenFrames = eng::Time::timeScale() == 0 ? frozenFrames + 1 : 0;
                   longestFrozen = std::max(longestFrozen, frozenFrames);
                   if (frozenFrames > 0 && frozenFrames % 20 == 0)
                     eng::Input::QueueTap({540, 1200});
                   if (frozenFrames == 0) bot.Step(user, s.clock);
                 });
      EXPECT_GT(user.currentPoint, pointBefore + 2)
          << "jump " << early << " frames early, double " << doubleTap;
      EXPECT_LT(longestFrozen, 60) << "jump " << early << " frames early, double " << doubleTap
                                   << ": panel " << race::HelpHandler::Instance->OpenPanel()
                                   << ", jumps " << user.jumps << "+" << user.uncountedJumps;
    }
  }
}

// The back key during a frozen lesson pauses and resumes as anywhere else: the pause page slides
// away while the race stays held, the lesson's freeze comes back, and the key works again.
TEST(TutorialCourse, PausingAFrozenLessonResumesIntoItAndTheKeyKeepsWorking) {
  race_test::RaceSession s;
  race::GoodPlayer bot;
  ASSERT_GT(FramesToTheFreeze(s, bot, -1), 0);
  const race::Player& user = *GameManager::Instance->_player;
  const eng::Vec3 frozenAt = user.transform().position();
  const auto back = [&] {
    eng::Input::QueueKey(eng::Key::Escape, true);
    s.RunUntil([] { return false; }, 1.0f / 30);
    eng::Input::QueueKey(eng::Key::Escape, false);
  };
  const auto pausePageShows = [] { return eng::ui::FindVisibleButton("RESUME").has_value(); };
  for (int round = 0; round < 2; ++round) {
    back();
    ASSERT_TRUE(s.RunUntil(pausePageShows, 2)) << "round " << round;
    s.RunUntil([] { return false; }, 0.5f);
    back();
    s.RunUntil([] { return false; }, 1.5f);
    EXPECT_FALSE(pausePageShows()) << "round " << round;
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the lesson holds the game again";
    EXPECT_EQ(race::HelpHandler::Instance->OpenPanel(), 1);
    EXPECT_FALSE(GameManager::isPause);
    EXPECT_LT(glm::distance(user.transform().position(), frozenAt), 0.01f) << "the runner waited";
  }
  eng::Input::QueueTap({540, 1200});
  s.RunUntil([] { return false; }, 0.2f);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "the lesson's tap jumps";
  EXPECT_EQ(race::HelpHandler::Instance->OpenPanel(), -1);
}

namespace {

// Level 1 played by the good player, each lesson before `panel` answered by a tap, until the
// lesson showing `panel` freezes the game; false if it never does.
bool RunToTheLesson(race_test::RaceSession& s, race::GoodPlayer& bot, int panel) {
  Load(s, 1);
  const race::Player& user = *GameManager::Instance->_player;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const int open = race::HelpHandler::Instance->OpenPanel();
    if (eng::Time::timeScale() == 0 && open == panel) return true;
    if (eng::Time::timeScale() == 0 && open > 0 && frame % 10 == 0)
      eng::Input::QueueTap({540, 1200});  // an earlier lesson, answered
    bot.Step(user, s.clock);
    s.engine.Frame(race_test::RaceSession::kFrame);
    s.clock += race_test::RaceSession::kFrame;
  }
  return false;
}

}  // namespace

// The game sent away during a lesson's freeze (focus lost, the pause page over it) and back:
// the tap that answers the lesson jumps as it does without the pause, so the first lesson's runner
// leaves the ground and the second lesson's double jump clears the gap it is taught over.
TEST(TutorialCourse, ALessonAnsweredAfterAPauseJumpsAsWithoutIt) {
  for (int panel : {1, 2}) {
    SCOPED_TRACE(panel);
    race_test::RaceSession s;
    race::GoodPlayer bot;
    ASSERT_TRUE(RunToTheLesson(s, bot, panel));
    const race::Player& user = *GameManager::Instance->_player;
    const float frozenY = user._rBody->transform().position().y;
    const int pointBefore = user.currentPoint;
    s.engine.QueueFocus(false);
    s.RunUntil([] { return false; }, 1);
    s.engine.QueueFocus(true);
    ASSERT_TRUE(s.RunUntil([] { return eng::ui::FindVisibleButton("RESUME").has_value(); }, 2));
    eng::Input::QueueTap(eng::ui::FindVisibleButton("RESUME")->rect.center());
    ASSERT_TRUE(s.RunUntil([] { return eng::Time::timeScale() == 0; }, 2))
        << "the lesson holds the game again";
    eng::Input::QueueTap({540, 1200});
    float highest = frozenY;
    bool reset = false;
    s.RunUntil([] { return false; }, 0.6f,
               [&] {
                 highest = std::max(highest, user._rBody->transform().position().y);
                 reset = reset || !user.playerActive;
               });
    EXPECT_GT(highest, frozenY + 0.5f) << "the lesson's tap did not lift the runner";
    EXPECT_FALSE(reset) << "the runner fell";
    EXPECT_TRUE(s.RunUntil([&] { return user.currentPoint > pointBefore + 1; }, 4,
                           [&] { bot.Step(user, s.clock); }))
        << "the runner did not get on";
  }
}
