// The level map "SetLevel": one button per level along a winding road over bands in the colours
// of the level themes, scrolling sideways (drag and fling, or the arrows), open levels lit and
// locked ones padlocked, bonus and boss levels in their own shapes; play, back, and the
// publisher's other games.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/MenuScript.h"
#include "progress/StoredInts.h"
#include "race/ContentPaths.h"
#include "race/LevelCatalog.h"
#include "race/LevelData.h"
#include "scenes/Backdrop.h"
#include "scenes/FlowScenes.h"
#include "scenes/LevelMapScroll.h"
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

// What the map shows of a level file.
struct MapLevel {
  std::string title;
  std::string theme;
  glm::vec4 colour{PB::kOrange};
  bool bonus = false;
  bool boss = false;
};

std::vector<MapLevel> MapLevels() {
  std::vector<MapLevel> levels;
  for (const race::LevelData& data : *race::CachedLevelFolder(race::LevelsDir()).levels) {
    if (data.level <= 0) continue;
    levels.push_back({data.title, data.theme.name, race::ParseColor(data.theme.mapColor),
                      data.isBonusLevel, data.boss});
  }
  return levels;
}

float NodeX(int i) { return kFirstX + kStep * static_cast<float>(i); }
float NodeY(int i) { return (i % 2 == 0 ? -70.0f : 110.0f); }
float NodeSize(const MapLevel& level) {
  return level.boss ? 270.0f : level.bonus ? 260.0f : 220.0f;
}
SpriteShape NodeShape(const MapLevel& level) {
  return level.bonus ? SpriteShape::Star : SpriteShape::Circle;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A small label card above a node: "BOSS" or "BONUS".
void Tag(GameObject& node, const char* text, float size, float lift, glm::vec4 colour,
         SpriteShape icon) {
  GameObject& tag = PB::Card(node, "Tag", {0, size / 2 + lift}, {196, 60}, colour);
  PB::AddText(tag, "Text", text, {20, 0}, {150, 56}, 34).SetOutline(true);
  Shape(tag, "Icon", icon, {-70, 0}, {44, 44}, PB::kWhite);
}

eng::ui::Button& LevelNode(GameObject& map, int i, const MapLevel& level, int open) {
  const float size = NodeSize(level);
  const SpriteShape shape = NodeShape(level);
  auto& button = PB::AddIconButton(map, "Level" + std::to_string(i + 1), SpriteShape::Circle,
                                   {NodeX(i), NodeY(i)}, size, level.colour);
  GameObject& obj = button.gameObject();
  if (auto* face = obj.GetComponent<eng::ui::Image>()) face->SetSprite(PB::ShapeSprite(shape));
  if (GameObject* icon = obj.FindChild("Icon")) icon->SetActive(false);
  if (level.boss)
    Shape(obj, "BossRing", SpriteShape::Ring, {0, 0}, {size, size}, {0.45f, 0.10f, 0.16f, 1});
  PB::AddText(obj, "Number", std::to_string(i + 1), {0, level.bonus ? -4.0f : 6.0f}, {200, 150},
              level.boss    ? 120
              : level.bonus ? 76
                            : 100)  // inside the star's arms
      .SetOutline(true);
  GameObject& lock = GameObject::Create("lock", &obj);
  PB::Place(lock, {0.5f, 0.5f}, {0, 0}, {size, size});
  // A locked level keeps a dim hint of its theme, so players see what lies ahead.
  Shape(lock, "Shade", shape, {0, 0}, {size, size},
        glm::mix(level.colour, glm::vec4{0.30f, 0.32f, 0.42f, 1}, 0.65f));
  Shape(lock, "Padlock", SpriteShape::Lock, {0, 0}, {110, 110}, PB::kWhite);
  GameObject& select = GameObject::Create("select", &obj);
  PB::Place(select, {0.5f, 0.5f}, {0, 0}, {size, size});
  const bool current = i + 1 == open;
  if (current) {
    // The level the race plays next breathes, so the eye finds it at once.
    auto& halo =
        Shape(select, "Halo", SpriteShape::Ring, {0, 0}, {size + 40, size + 40}, {1, 1, 1, 0.9f});
    eng::Tween::Scale(halo.gameObject().transform(), 1.12f, 0.7f)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutSine);
  }
  Shape(select, "Badge", SpriteShape::Circle, {size * 0.36f, size * 0.36f}, {78, 78},
        current ? PB::kBlue : PB::kGreen);
  Shape(select, current ? "Play" : "Tick", current ? SpriteShape::Play : SpriteShape::Check,
        {size * 0.36f, size * 0.36f}, {46, 46}, PB::kWhite);
  // The name and the tag come last, so they are drawn over the marks (the halo breathes out
  // across them).
  GameObject& names = GameObject::Create("names", &obj);
  PB::Place(names, {0.5f, 0.5f}, {0, -size / 2 - 62}, {360, 120});
  PB::AddText(names, "lName", "Level", {0, 20}, {360, 70}, 46).SetOutline(true);
  PB::AddText(names, "Title", level.title, {0, -32}, {370, 50}, 32).SetOutline(true);
  if (level.boss) Tag(obj, "BOSS", size, 14, kRed, SpriteShape::Trophy);
  // Above the star's top point, not over it.
  if (level.bonus) Tag(obj, "BONUS", size, 30, PB::kGold, SpriteShape::Coin);
  return button;
}

// Dots of the road between two neighbouring nodes.
void RoadDots(GameObject& map, int i) {
  const glm::vec2 a{NodeX(i), NodeY(i)}, b{NodeX(i + 1), NodeY(i + 1)};
  for (int k = 0; k < 3; ++k) {
    const float t = 0.36f + 0.14f * k;
    Shape(map, "Road", SpriteShape::Circle, a + (b - a) * t, {30, 30}, PB::kWhite);
  }
}

// A soft band in the theme's colour behind each run of levels that share a theme, named at its
// top, so the map changes look as the levels do.
void ThemeBands(GameObject& map, const std::vector<MapLevel>& levels) {
  for (std::size_t first = 0; first < levels.size();) {
    std::size_t last = first;
    while (last + 1 < levels.size() && levels[last + 1].theme == levels[first].theme) ++last;
    const float x0 = NodeX(static_cast<int>(first)) - kStep / 2 + 6;
    const float x1 = NodeX(static_cast<int>(last)) + kStep / 2 - 6;
    const glm::vec4 tint = glm::mix(levels[first].colour, PB::kWhite, 0.45f);
    GameObject& band =
        PB::Card(map, "Band " + levels[first].theme, {(x0 + x1) / 2, 0}, {x1 - x0, 580}, tint);
    // The theme's name between its first two levels and in every second gap after, so one is
    // always in sight and never under a node's tag; a band of one level names it below an
    // upper node or above a lower one.
    const glm::vec4 ink = glm::mix(levels[first].colour, glm::vec4{0.1f, 0.1f, 0.2f, 1}, 0.55f);
    const float centre = (x0 + x1) / 2;
    if (first == last) {
      const bool upper = first % 2 == 1;
      PB::AddText(band, "Theme", Upper(levels[first].theme), {0, upper ? -268.0f : 255.0f},
                  {kStep, 60}, 32, ink);
    }
    for (std::size_t k = first; k < last; k += 2)
      PB::AddText(band, "Theme", Upper(levels[first].theme),
                  {NodeX(static_cast<int>(k)) + kStep / 2 - centre, 255}, {kStep, 60}, 32, ink);
    first = last + 1;
  }
}

// What a tap on a level does: the level the race plays next starts; one already done brings
// the map back to that level (the race always plays the highest open level).
void BindLevel(eng::ui::Button& button, int level, eng::Ref<LevelMapScroll> scroll,
               eng::Ref<eng::ui::Button> current) {
  Bind(button, [level, scroll, current] {
    if (scroll && !scroll->AcceptsTap()) return;
    if (level >= LevelSelectionHandler::unlockedLevels) {
      MenuScript::LoadGame();
      return;
    }
    if (scroll)
      scroll->GlideTo(LevelSelectionHandler::SliderX(LevelSelectionHandler::unlockedLevels));
    if (current)
      eng::Tween::PunchScale(current->gameObject().transform(), eng::Vec3(0.18f), 0.5f, 6, 0.6f);
  });
}

}  // namespace

void BuildSetLevelScene(eng::Scene&) {
  BuildBackdrop("Backdrop");
  GameObject& canvas = PB::Canvas("Canvas", 0);
  GameObject& ribbon = Ribbon(canvas, "LEVELS", {0, 0}, kPurple, 560);
  PB::Place(ribbon, {0.5f, 1}, {0, -160}, {560, 150});

  const std::vector<MapLevel> levels = MapLevels();
  const int count = std::max(1, static_cast<int>(levels.size()));
  const int open = std::clamp(StoredInts::Read(GameEnums::levelsCompleted, 1), 1, count);
  GameObject& strip = PB::Card(canvas, "Strip", {0, 110}, {1080, 620}, {0.96f, 0.95f, 1.0f, 0.9f});
  GameObject& map = GameObject::Create("LevelMap", &strip);
  // Opens on the level the race plays next (the handler places it there again after a second).
  PB::Place(map, {0.5f, 0.5f}, {LevelSelectionHandler::SliderX(open), 0},
            {kStep * static_cast<float>(count) + 400, 600});

  auto& handler = GameObject::Create("LevelSelectionHandler").AddComponent<LevelSelectionHandler>();
  handler.levelSlider = &eng::ui::RectTransform::Of(map);
  const ServiceSettings& services = ServiceSettings::Get();
  handler.adLinks =
      LevelSelectionHandler::AdLinksFor(services.StoreDetailsUrl(), services.otherGames);
  ThemeBands(map, levels);
  for (int i = 0; i + 1 < count; ++i) RoadDots(map, i);
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    handler.lvlButtons.push_back(&LevelNode(map, i, levels[static_cast<std::size_t>(i)], open));

  auto& scroll = canvas.AddComponent<LevelMapScroll>();
  scroll.map = handler.levelSlider;
  scroll.area = &eng::ui::RectTransform::Of(strip);
  scroll.minX = LevelSelectionHandler::SliderX(count);
  scroll.maxX = LevelSelectionHandler::SliderX(1);
  eng::Ref<LevelMapScroll> scrollRef = &scroll;
  const eng::Ref<eng::ui::Button> current =
      handler.lvlButtons.empty() ? nullptr : handler.lvlButtons[static_cast<std::size_t>(open - 1)];
  for (std::size_t i = 0; i < handler.lvlButtons.size(); ++i)
    BindLevel(*handler.lvlButtons[i], static_cast<int>(i) + 1, scrollRef, current);

  auto& left =
      PB::AddIconButton(canvas, "LeftBtn", SpriteShape::Arrow, {-440, -330}, 120, PB::kBlue);
  if (GameObject* icon = left.gameObject().FindChild("Icon"))
    icon->transform().SetLocalEulerAngles({0, 0, 180});
  Bind(left, [scrollRef] {
    if (scrollRef) scrollRef->GlideBy(kStep);
  });
  auto& right =
      PB::AddIconButton(canvas, "RightBtn", SpriteShape::Arrow, {440, -330}, 120, PB::kBlue);
  Bind(right, [scrollRef] {
    if (scrollRef) scrollRef->GlideBy(-kStep);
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
  // The same button as the menu's opens the page of all the publisher's games.
  auto& all = IconLabelButton(more, "AllGamesBtn", "MORE GAMES", SpriteShape::Heart, {-248, 0},
                              {440, 110}, PB::kPink);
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
