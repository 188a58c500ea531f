// The level map "SetLevel": one round button per level along a winding road that scrolls
// sideways (drag, or the arrows), open levels lit and locked ones padlocked; play, back, and the
// publisher's other games.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/MenuScript.h"
#include "race/ContentPaths.h"
#include "race/LevelCatalog.h"
#include "race/LevelData.h"
#include "scenes/Backdrop.h"
#include "scenes/FlowScenes.h"
#include "scenes/PageParts.h"
#include "scenes/PublisherServices.h"
#include "services/ServiceSettings.h"
#include "ui/BackKey.h"
#include "ui/PageBuilder.h"
#include "ui/UIHandlerBase.h"

namespace scenes {

using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

constexpr float kStep = 384;      // map units between neighbouring levels
constexpr float kFirstX = -2860;  // level 1, so that SetSlider centres the highest open level
constexpr float kMapWidth = 7000;

// Drags the level map sideways, within the range that keeps the first and last level reachable.
class LevelMapScroll : public eng::ComponentT<LevelMapScroll> {
 public:
  eng::Ref<eng::ui::RectTransform> map;
  int levels = 1;

  void OnUpdate() override {
    if (!map) return;
    if (eng::Input::GetMouseButtonDown(0)) {
      last_ = eng::Input::mousePosition();
      dragging_ = true;
    }
    if (!eng::Input::GetMouseButton(0)) dragging_ = false;
    if (!dragging_) return;
    const eng::Vec2 now = eng::Input::mousePosition();
    const eng::ui::Canvas* canvas = eng::ui::Canvas::RootCanvasOf(map->gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Nudge((now.x - last_.x) / std::max(scale, 0.01f));
    last_ = now;
  }

  /// Moves the map by `dx` reference units, kept in range.
  void Nudge(float dx) {
    if (!map) return;
    eng::Vec2 pos = map->anchoredPosition();
    const float lo = LevelSelectionHandler::SliderX(levels), hi = LevelSelectionHandler::SliderX(1);
    pos.x = std::clamp(pos.x + dx, lo, hi);
    map->SetAnchoredPosition(pos);
  }

 private:
  eng::Vec2 last_{0};
  bool dragging_ = false;
};

float NodeY(int i) { return (i % 2 == 0 ? -90.0f : 110.0f); }

eng::ui::Button& LevelNode(GameObject& map, int i, const std::string& title) {
  const glm::vec2 pos{kFirstX + kStep * static_cast<float>(i), NodeY(i)};
  auto& button = PB::AddIconButton(map, "Level" + std::to_string(i + 1), SpriteShape::Circle, pos,
                                   230, PB::kOrange);
  GameObject& obj = button.gameObject();
  if (GameObject* icon = obj.FindChild("Icon")) icon->SetActive(false);
  PB::AddText(obj, "Number", std::to_string(i + 1), {0, 6}, {200, 150}, 110).SetOutline(true);
  GameObject& names = GameObject::Create("names", &obj);
  PB::Place(names, {0.5f, 0.5f}, {0, -175}, {360, 120});
  PB::AddText(names, "lName", "Level", {0, 20}, {360, 70}, 50).SetOutline(true);
  PB::AddText(names, "Title", title, {0, -34}, {360, 50}, 32).SetOutline(true);
  GameObject& lock = GameObject::Create("lock", &obj);
  PB::Place(lock, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Shape(lock, "Shade", SpriteShape::Circle, {0, 0}, {230, 230}, {0.35f, 0.38f, 0.50f, 1});
  Shape(lock, "Padlock", SpriteShape::Lock, {0, 0}, {120, 120}, PB::kWhite);
  GameObject& select = GameObject::Create("select", &obj);
  PB::Place(select, {0.5f, 0.5f}, {0, 0}, {230, 230});
  Shape(select, "Badge", SpriteShape::Circle, {80, 80}, {80, 80}, PB::kGreen);
  Shape(select, "Tick", SpriteShape::Check, {80, 80}, {48, 48}, PB::kWhite);
  return button;
}

// Dots of the road between two neighbouring nodes.
void RoadDots(GameObject& map, int i) {
  const glm::vec2 a{kFirstX + kStep * i, NodeY(i)}, b{kFirstX + kStep * (i + 1), NodeY(i + 1)};
  for (int k = 0; k < 3; ++k) {
    const float t = 0.36f + 0.14f * k;
    Shape(map, "Road", SpriteShape::Circle, a + (b - a) * t, {34, 34}, PB::kWhite);
  }
}

std::vector<std::string> LevelTitles() {
  std::vector<std::string> titles;
  for (const race::LevelData& data : *race::CachedLevelFolder(race::LevelsDir()).levels)
    if (data.level > 0) titles.push_back(data.title);
  return titles;
}

}  // namespace

void BuildSetLevelScene(eng::Scene&) {
  BuildBackdrop("Backdrop");
  GameObject& canvas = PB::Canvas("Canvas", 0);
  GameObject& ribbon = Ribbon(canvas, "LEVELS", {0, 0}, kPurple, 560);
  PB::Place(ribbon, {0.5f, 1}, {0, -160}, {560, 150});

  const std::vector<std::string> titles = LevelTitles();
  const int count = std::max(1, static_cast<int>(titles.size()));
  GameObject& strip = PB::Card(canvas, "Strip", {0, 110}, {1080, 620}, {0.30f, 0.72f, 0.42f, 1});
  GameObject& map = GameObject::Create("LevelMap", &strip);
  PB::Place(map, {0.5f, 0.5f}, {LevelSelectionHandler::SliderX(1), 0}, {kMapWidth, 600});

  auto& handler = GameObject::Create("LevelSelectionHandler").AddComponent<LevelSelectionHandler>();
  handler.levelSlider = &eng::ui::RectTransform::Of(map);
  const ServiceSettings& services = ServiceSettings::Get();
  handler.adLinks =
      LevelSelectionHandler::AdLinksFor(services.StoreDetailsUrl(), services.otherGames);
  for (int i = 0; i + 1 < count; ++i) RoadDots(map, i);
  for (int i = 0; i < count; ++i)
    handler.lvlButtons.push_back(
        &LevelNode(map, i, i < static_cast<int>(titles.size()) ? titles[i] : ""));

  auto& scroll = canvas.AddComponent<LevelMapScroll>();
  scroll.map = handler.levelSlider;
  scroll.levels = count;
  eng::Ref<LevelMapScroll> scrollRef = &scroll;
  auto& left =
      PB::AddIconButton(canvas, "LeftBtn", SpriteShape::Arrow, {-440, -330}, 120, PB::kBlue);
  if (GameObject* icon = left.gameObject().FindChild("Icon"))
    icon->transform().SetLocalEulerAngles({0, 0, 180});
  Bind(left, [scrollRef] {
    if (scrollRef) scrollRef->Nudge(kStep);
  });
  auto& right =
      PB::AddIconButton(canvas, "RightBtn", SpriteShape::Arrow, {440, -330}, 120, PB::kBlue);
  Bind(right, [scrollRef] {
    if (scrollRef) scrollRef->Nudge(-kStep);
  });

  auto& play = IconLabelButton(canvas, "PlayBtn", "PLAY", SpriteShape::Play, {0, -330}, {560, 170},
                               PB::kGreen);
  Bind(play, [] { MenuScript::LoadGame(); });
  auto& back = IconLabelButton(canvas, "BackBtn", "MENU", SpriteShape::Triangle, {0, -520},
                               {420, 130}, PB::kOrange);
  auto toMenu = [] {
    BaseGame::UIHandlerBase::StartPageIndex = 0;
    eng::Engine::Current().LoadScene("Menu");
  };
  Bind(back, toMenu);
  // The back key goes to the menu as the MENU button does.
  canvas.AddComponent<BackKey>().fallback = toMenu;

  // The publisher's other games.
  GameObject& more = PB::Card(canvas, "MoreGames", {0, -760}, {960, 230}, kPanel);
  PB::AddText(more, "Title", "MORE GAMES", {-250, 0}, {400, 80}, 54, kPanelInk);
  // The whole title side of the card opens the page of all the publisher's games.
  auto& all = PB::AddButton(more, "AllGamesBtn", "", {-250, 0}, {420, 200}, glm::vec4(0));
  Bind(all, [] { OpenMoreGames(); });
  const glm::vec4 colours[] = {PB::kBlue, PB::kOrange, PB::kPink};
  const SpriteShape icons[] = {SpriteShape::Heart, SpriteShape::Star, SpriteShape::Note};
  eng::Ref<LevelSelectionHandler> handlerRef = &handler;
  for (int i = 0; i < 3; ++i) {
    auto& game = PB::AddIconButton(more, "Game" + std::to_string(i + 1), icons[i],
                                   {60.0f + 150 * i, 0}, 140, colours[i]);
    Bind(game, [handlerRef, i] {
      if (handlerRef) handlerRef->AdClick(i);
    });
  }
}

}  // namespace scenes
