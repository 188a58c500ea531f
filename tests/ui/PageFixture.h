#pragma once
// A small scene for the page controller: seven pages on a canvas built with the page builder
// (page 2 tweened with UIBase), a sound manager on short clips, HUD widgets, and counters of how
// often each page opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "race/GameManager.h"
#include "ui/PageBuilder.h"
#include "ui/SoundFixture.h"
#include "ui/UIBase.h"
#include "ui/UIHandlerBase.h"

namespace test {

class OpenCounter : public eng::ComponentT<OpenCounter> {
 public:
  int opened = 0;
  void OnEnable() override { ++opened; }
};

class PageFixture : public SoundFixture {
 protected:
  using UI = BaseGame::UIHandlerBase;

  PageFixture() {
    eng::Input::Reset();
    eng::ui::SetScreenSize(1080, 1920);
    engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::ui::UiSystem>();
    UI::StartPageIndex = 0;
    UI::Instance.Reset();
    BaseGame::GameManager::isPause = false;
    BaseGame::GameManager::gameActive = false;
    BaseGame::GameManager::alwaysResume = false;
  }
  ~PageFixture() override {
    UI::Instance.Reset();
    BaseGame::GameManager::isPause = false;
    BaseGame::GameManager::gameActive = false;
    eng::Input::Reset();
  }

  /// Builds and loads a scene named `name` holding the fixture's pages and controller.
  void Load(const std::string& name) {
    engine.RegisterScene(name, 0, [this](eng::Scene&) { Build(); });
    engine.LoadSceneNow(name);
  }

  void Build() {
    SoundManager& sm = MakeManager();
    eng::GameObject& canvas = PageBuilder::Canvas("Canvas");
    auto& holder = eng::GameObject::Create("UIHandler");
    holder.SetActive(false);
    ui = &holder.AddComponent<UI>();
    ui->_soundManager = &sm;
    const char* names[] = {"HUD",   "Fail",          "LevelComplete", "TryAgain",
                           "Pause", "BonusComplete", "Store"};
    for (int i = 0; i < 7; ++i) {
      eng::GameObject& page =
          PageBuilder::Page(canvas, names[i], i == 0 ? glm::vec4(0) : PageBuilder::kBackdrop);
      PageBuilder::Title(page, names[i]);
      counters.push_back(&page.AddComponent<OpenCounter>());
      ui->pages.push_back(&page);
    }
    for (int i = 0; i < 7; ++i)
      ui->textfields.push_back(
          &PageBuilder::AddText(*ui->pages[i == 0 ? 0 : (i <= 3 ? 2 : 1)], "Field", "", {0, 0}));
    auto& hud = *ui->pages[0];
    ui->sounOn = &PageBuilder::AddIconButton(hud, "SoundOn", eng::SpriteShape::Speaker, {400, 800})
                      .gameObject();
    ui->soundOff = &PageBuilder::AddIconButton(hud, "SoundOff", eng::SpriteShape::Cross, {400, 800})
                        .gameObject();
    for (int k = 0; k < 3; ++k)
      ui->keys.push_back(&PageBuilder::AddImage(hud, "Key",
                                                PageBuilder::ShapeSprite(eng::SpriteShape::Key),
                                                {-300.0f + 100 * k, 800}, {90, 90})
                              .gameObject());
    // The level-complete page tweens: its title slides in from above.
    auto& tweened = ui->pages[2]->AddComponent<BaseGame::UIBase>();
    tweened.topElements.elements.push_back(&ui->pages[2]->FindChild("Title")->transform());
    holder.SetActive(true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  std::vector<int> OpenPages() const {
    std::vector<int> open;
    for (std::size_t i = 0; i < ui->pages.size(); ++i)
      if (ui->pages[i]->activeSelf()) open.push_back(static_cast<int>(i));
    return open;
  }

  /// Taps the centre of the visible button named or labelled so; false when none is visible.
  bool Tap(const std::string& nameOrLabel) {
    auto button = eng::ui::FindVisibleButton(nameOrLabel);
    if (!button) return false;
    eng::Input::QueueTap(button->rect.center());
    Frames(4);  // press, release (the click), then the page change's one-frame wait
    return true;
  }

  UI* ui = nullptr;
  std::vector<OpenCounter*> counters;
};

}  // namespace test
