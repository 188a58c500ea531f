#pragma once
// A whole race scene in-process, as the program sets it up headless: the platform services, the
// engine systems and the five scenes, save data in memory, fixed 1/60 s frames. Optionally the
// scripted player taps for the user.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "app/RaceBot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "progress/GameEnums.h"
#include "race/ContentPaths.h"
#include "race/GameManager.h"
#include "race/LevelData.h"
#include "race/Player.h"
#include "scenes/Scenes.h"
#include "ui/UIHandlerBase.h"

class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    eng::Random::Seed(7);
    eng::Prefs::OpenInMemory();
    eng::Platform::SetScreenSize(1080, 1920);
    race::SetContentDir(PD_CONTENT_DIR);
    BaseGame::GameManager::totalCompletes = 0;
    BaseGame::UIHandlerBase::StartPageIndex = 0;
    app::RunOptions options;
    options.headless = true;
    app::InstallPlatformServices(options);
    engine_ = std::make_unique<eng::Engine>();
    app::InstallEngineSystems(*engine_, options);
    scenes::RegisterAll(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    eng::Time::SetTimeScale(1);
    race::SetContentDir("");
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }

  /// Loads the race scene at `level` (the stored level counter).
  void StartRace(int level) {
    eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
    engine_->LoadSceneNow("Game");
  }
  void Frame() {
    if (useBot) bot.BeforeFrame();
    app::RunFrame(*engine_, 1.0f / 60.0f);
  }
  /// Runs frames until `done` holds or `seconds` of game time have passed; returns `done`.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      if (done()) return true;
    }
    return done();
  }
  /// Taps the visible button with this object name or label; false when there is none.
  bool TapButton(const std::string& nameOrLabel) {
    auto button = eng::ui::FindVisibleButton(nameOrLabel);
    if (!button) return false;
    eng::Input::QueueTap(button->rect.center());
    Frame();
    Frame();
    return true;
  }
  /// Taps the button once it shows (pages bring their buttons in with a short animation).
  bool TapButtonOnceShown(const std::string& nameOrLabel, float seconds = 3) {
    RunUntil([&] { return eng::ui::FindVisibleButton(nameOrLabel).has_value(); }, seconds);
    return TapButton(nameOrLabel);
  }
  /// How many levels the content folder holds: the race scene builds a layout for each.
  static int ContentLevelCount() {
    std::vector<std::string> errors;
    return static_cast<int>(race::LoadLevelFolder(race::LevelsDir(), errors).size());
  }
  static race::Player& User() { return *BaseGame::GameManager::Instance->_player; }
  /// Whether page `index` of the page controller is open.
  static bool PageOpen(int index) {
    auto* c = BaseGame::UIHandlerBase::Instance.Get();
    return c && index < static_cast<int>(c->pages.size()) && c->pages[index] &&
           c->pages[index]->activeInHierarchy();
  }

  std::unique_ptr<eng::Engine> engine_;
  app::RaceBot bot;
  bool useBot = false;
};
