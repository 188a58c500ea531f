// The level map as a player uses it: a button for every level file with its title, theme colour
// and bonus or boss mark; dragging, flinging and the arrows keep the first and last level in
// reach; a tap starts the next level, a locked one does nothing, and a drag never taps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "race/LevelData.h"
#include "race/ThemeRegistry.h"
#include "scenes/LevelMapScroll.h"
#include "scenes/PublisherServices.h"
#include "scenes/Scenes.h"
#include "support/ClassWideState.h"
#include "support/LevelFolder.h"

namespace {

constexpr int kLevels = 24;
constexpr int kBonus = 11, kBoss = 12;  // 1-based

std::string ThemeOf(int level) {
  const char* themes[] = {"meadow", "beach", "snow", "volcano"};
  return level == kBonus ? "candy" : themes[(level - 1) / 6];
}

class LevelMap : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    eng::Prefs::OpenInMemory();
    eng::Platform::SetScreenSize(1080, 1920);
    app::RunOptions options;
    options.headless = true;
    app::InstallPlatformServices(options);
    engine_ = std::make_unique<eng::Engine>();
    app::InstallEngineSystems(*engine_, options);
    scenes::RegisterAll(*engine_);
    for (int n = 1; n <= kLevels; ++n) {
      std::ofstream(folder_.root() / "levels" / ("level" + std::to_string(n) + ".json"))
          << R"({"level": )" << n << R"(, "title": "Course )" << n << R"(", "theme": ")"
          << ThemeOf(n) << R"(", "isBonusLevel": )" << (n == kBonus ? "true" : "false")
          << R"(, "boss": )" << (n == kBoss ? "true" : "false")
          << R"(, "route": [{"length": 4}, {"length": 4}]})";
    }
  }
  void TearDown() override {
    engine_.reset();
    test::ResetClassWideState();
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }

  void Open(int unlocked) {
    eng::Prefs::SetInt(GameEnums::levelsCompleted, unlocked);
    engine_->LoadSceneNow("SetLevel");
    RunSeconds(1.2f);  // past the handler's centring
  }
  void RunSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) Frame();
  }
  LevelSelectionHandler& Handler() { return *LevelSelectionHandler::Instance; }
  scenes::LevelMapScroll& Scroll() {
    return *eng::GameObject::Find("Canvas")->GetComponent<scenes::LevelMapScroll>();
  }
  float MapX() { return Handler().levelSlider->anchoredPosition().x; }
  eng::Vec2 Centre(int level) {
    return Handler()
        .lvlButtons[static_cast<std::size_t>(level - 1)]
        ->gameObject()
        .GetComponent<eng::ui::RectTransform>()
        ->ScreenRect()
        .center();
  }
  std::string Scene() { return engine_->activeScene()->name(); }
  void Frame() { app::RunFrame(*engine_, 1.0f / 60.0f); }

  /// Presses at `from`, moves to `to` in `steps` frames, holds `hold` frames, releases.
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps, int hold = 0) {
    eng::Input::QueuePointer(from, true);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      eng::Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    for (int i = 0; i < hold; ++i) Frame();
    eng::Input::QueuePointer(to, false);
    Frame();
  }

  test::LevelFolder folder_{R"("route": [{"length": 4}, {"length": 4}])", 1};
  std::unique_ptr<eng::Engine> engine_;
};

TEST_F(LevelMap, EveryLevelHasItsTitleThemeColourAndMark) {
  Open(5);
  ASSERT_EQ(Handler().lvlButtons.size(), static_cast<std::size_t>(kLevels));
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE(n);
    eng::GameObject& b = Handler().lvlButtons[static_cast<std::size_t>(n - 1)]->gameObject();
    EXPECT_EQ(b.FindPath("names/Title")->GetComponent<eng::ui::Text>()->text(),
              "Course " + std::to_string(n));
    EXPECT_EQ(b.GetComponent<eng::ui::Image>()->color(),
              race::ParseColor(race::ThemeRegistry::Find(ThemeOf(n))->mapColor));
    const eng::GameObject* tag = b.FindChild("Tag");
    const std::string mark =
        tag ? tag->FindChild("Text")->GetComponent<eng::ui::Text>()->text() : "";
    EXPECT_EQ(mark, n == kBonus ? "BONUS" : n == kBoss ? "BOSS" : "");
  }
  EXPECT_NE(Handler().lvlButtons[kBonus - 1]->GetComponent<eng::ui::Image>()->sprite(),
            Handler().lvlButtons[0]->GetComponent<eng::ui::Image>()->sprite())
      << "a bonus level has its own shape";
}

// The marks of the level the race plays next (the breathing halo, the play badge) are drawn under
// its name and its BOSS or BONUS tag, never over them, whatever size the halo has reached.
TEST_F(LevelMap, TheNextLevelsMarksNeverCoverItsNameOrTag) {
  eng::Font* font = eng::Font::Default();
  ASSERT_NE(font, nullptr);
  for (int next : {5, kBonus, kBoss}) {
    SCOPED_TRACE(next);
    Open(next);
    eng::GameObject& node = Handler().lvlButtons[static_cast<std::size_t>(next - 1)]->gameObject();
    // The node's widgets in drawing order (a parent before its children, children in order).
    std::vector<eng::GameObject*> order;
    std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
      order.push_back(&o);
      for (const auto& c : o.children()) walk(*c);
    };
    walk(node);
    const auto drawnAt = [&](const eng::GameObject* o) {
      return std::find(order.begin(), order.end(), o) - order.begin();
    };
    const auto overlap = [](const eng::ui::UiRect& a, const eng::ui::UiRect& b) {
      return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    int pairs = 0;
    for (int frame = 0; frame < 90; ++frame) {  // the halo's whole breath
      Frame();
      for (eng::GameObject* label : order) {
        auto* text = label->GetComponent<eng::ui::Text>();
        if (!text || text->text().empty() || label->Name() == "Number") continue;
        const eng::ui::UiRect box = label->GetComponent<eng::ui::RectTransform>()->ScreenRect();
        const float half = font->Measure(text->text(), text->fontSize()).x / 2;
        const eng::ui::UiRect ink{{box.center().x - half, box.min.y},
                                  {box.center().x + half, box.max.y}};
        for (eng::GameObject* mark : order) {
          const bool isMark = mark->parent() && (mark->parent()->Name() == "select");
          if (!isMark || !mark->activeInHierarchy() || !mark->GetComponent<eng::ui::Image>())
            continue;
          const eng::ui::UiRect markBox =
              mark->GetComponent<eng::ui::RectTransform>()->ScreenRect();
          if (!overlap(ink, markBox)) continue;
          ++pairs;
          EXPECT_LT(drawnAt(mark), drawnAt(label))
              << mark->Name() << " is drawn over \"" << text->text() << "\" at frame " << frame;
        }
      }
      if (HasFailure()) break;
    }
    EXPECT_GT(pairs, 0) << "the marks and labels never meet: the check saw nothing";
  }
}

TEST_F(LevelMap, DragsAndFlingsStopAtTheFirstAndLastLevel) {
  Open(12);
  EXPECT_FLOAT_EQ(MapX(), LevelSelectionHandler::SliderX(12)) << "opens on the next level";
  const eng::Vec2 mid = Centre(12) + eng::Vec2(0, 140);  // on the strip, off the button
  const float lo = LevelSelectionHandler::SliderX(kLevels), hi = LevelSelectionHandler::SliderX(1);
  // A slow drag follows the finger and stops when it is let go.
  const float before = MapX();
  Drag(mid, mid + eng::Vec2(200, 0), 20, 10);
  const float dragged = MapX();
  EXPECT_GT(dragged, before + 150);
  RunSeconds(1);
  EXPECT_NEAR(MapX(), dragged, 1) << "no fling after the finger rested";
  // A fling carries on after the release, slows down and rests at the end of the map.
  for (const float dir : {-1.0f, 1.0f}) {
    Drag(mid, mid + eng::Vec2(dir * 400, 0), 4);
    const float released = MapX();
    Frame();
    EXPECT_NE(MapX(), released) << "momentum";
    RunSeconds(1);
    const float resting = MapX();
    for (int i = 0; i < 4; ++i) {
      Drag(mid, mid + eng::Vec2(dir * 500, 0), 3);
      RunSeconds(1.5f);
    }
    EXPECT_EQ(Scroll().velocity(), 0.0f);
    EXPECT_FLOAT_EQ(MapX(), dir < 0 ? lo : hi) << "clamped, not past the end";
    EXPECT_NE(resting, MapX());
  }
  // The arrows glide a level at a time and the first level stays reachable.
  ASSERT_FLOAT_EQ(MapX(), hi);
  auto right = eng::ui::FindVisibleButton("RightBtn");
  ASSERT_TRUE(right);
  eng::Input::QueueTap(right->rect.center());
  Frame();
  Frame();
  EXPECT_GT(MapX(), hi - 384 + 1) << "glides, does not jump";
  RunSeconds(1);
  EXPECT_NEAR(MapX(), hi - 384, 0.5f);
  eng::Input::QueueTap(eng::ui::FindVisibleButton("LeftBtn")->rect.center());
  RunSeconds(1);
  eng::Input::QueueTap(eng::ui::FindVisibleButton("LeftBtn")->rect.center());
  RunSeconds(1);
  EXPECT_FLOAT_EQ(MapX(), hi);
}

TEST_F(LevelMap, ATapStartsTheNextLevelAndNothingElseDoes) {
  Open(3);
  // A drag that starts and ends on the next level's button scrolls and starts nothing.
  Drag(Centre(3), Centre(3) + eng::Vec2(60, 0), 6);
  Drag(Centre(3), Centre(3) - eng::Vec2(60, 0), 6);
  RunSeconds(0.5f);
  ASSERT_EQ(Scene(), "SetLevel");
  // A tap that catches the map while it glides only stops it.
  Drag(Centre(3) + eng::Vec2(0, 140), Centre(3) + eng::Vec2(-500, 140), 3);
  Frame();
  ASSERT_NE(Scroll().velocity(), 0.0f);
  const eng::Vec2 under = Centre(3);
  eng::Input::QueueTap(under);
  Frame();
  Frame();
  RunSeconds(0.5f);
  ASSERT_EQ(Scene(), "SetLevel");
  // A locked level does nothing; a level already done brings the map back to the next one.
  Handler().levelSlider->SetAnchoredPosition({LevelSelectionHandler::SliderX(5), 0});
  Frame();
  eng::Input::QueueTap(Centre(5));
  RunSeconds(0.5f);
  ASSERT_EQ(Scene(), "SetLevel");
  EXPECT_FLOAT_EQ(MapX(), LevelSelectionHandler::SliderX(5));
  Handler().levelSlider->SetAnchoredPosition({LevelSelectionHandler::SliderX(1), 0});
  Frame();
  eng::Input::QueueTap(Centre(1));
  RunSeconds(1.5f);
  ASSERT_EQ(Scene(), "SetLevel");
  EXPECT_NEAR(MapX(), LevelSelectionHandler::SliderX(3), 0.5f);
  // The next level's own button starts the race (through the loading scene).
  eng::Input::QueueTap(Centre(3));
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Scene(), "LoadingScene");
}

TEST_F(LevelMap, TheMoreGamesButtonOpensThePublishersGamesPage) {
  scenes::BuildPublisherServices();
  Open(1);
  const auto more = eng::ui::FindVisibleButton("MORE GAMES");
  ASSERT_TRUE(more.has_value()) << "the card's button carries its label";
  EXPECT_EQ(more->name, "AllGamesBtn");
  ASSERT_EQ(eng::GameObject::Find("MoreGamesPage"), nullptr);
  eng::Input::QueueTap(more->rect.center());
  Frame();
  Frame();
  EXPECT_NE(eng::GameObject::Find("MoreGamesPage"), nullptr);
  EXPECT_EQ(Scene(), "SetLevel");
}

}  // namespace
