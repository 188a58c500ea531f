// The menu scene: its page controller with the main page (title, play, level map, sound, rate,
// settings), the settings, rate and quit popups, and page 5, the page a retry from the fail page
// comes back to; MenuScript sends a first-time player straight on.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "progress/GameEnums.h"
#include "progress/LaunchLoading.h"
#include "progress/MenuScript.h"
#include "progress/StoredInts.h"
#include "race/ContentPaths.h"
#include "race/LevelCatalog.h"
#include "race/LevelData.h"
#include "scenes/Backdrop.h"
#include "scenes/FlowScenes.h"
#include "scenes/PageParts.h"
#include "scenes/Popups.h"
#include "scenes/PublisherServices.h"
#include "services/ads/AdManager.h"
#include "services/publisher/QorShare.h"
#include "ui/BackKey.h"
#include "ui/GameAudio.h"
#include "ui/PageBuilder.h"
#include "ui/Settings.h"
#include "ui/UIHandlerBase.h"

namespace scenes {

using BaseGame::UIHandlerBase;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// Shows "LEVEL n" for the level the race will play whenever its page opens: the stored counter,
// kept to the levels there are (the race plays the last one for a counter beyond them).
class StoredLevelText : public eng::ComponentT<StoredLevelText> {
 public:
  // Checked before use, as the page can be enabled before the text is assigned or after it is
  // gone.
  eng::Ref<eng::ui::Text> text;
  std::string prefix = "LEVEL ";
  // Must be at least 1, because the clamp below needs an upper bound no smaller than its lower
  // one.
  int levelCount = 1;
  void OnEnable() override {
    // Read again at each enable, so progress made since the page was last open shows up. With 10
    // levels, a stored 14 shows "LEVEL 10" and a stored 0 shows "LEVEL 1".
    const int stored = StoredInts::Read(GameEnums::levelsCompleted, 1);
    if (text) text->SetText(prefix + std::to_string(std::clamp(stored, 1, levelCount)));
  }
};

// An empty level folder still counts as one level, which keeps the clamp range in StoredLevelText
// valid.
int LevelCount() {
  return std::max(1, static_cast<int>(race::CachedLevelFolder(race::LevelsDir()).levels->size()));
}

// The component goes on the page, not on the text, so that opening the page is what refreshes the
// number. The count is taken once, when the page is built.
StoredLevelText& ShowPlayedLevel(GameObject& page, eng::ui::Text& text) {
  auto& shown = page.AddComponent<StoredLevelText>();
  shown.text = &text;
  shown.levelCount = LevelCount();
  return shown;
}

// Builds all the widgets first and passes them to Animate at the end, since that call needs their
// addresses. Only the two sound buttons are stored in the controller; the others act through their
// own callbacks.
GameObject& BuildMainPage(GameObject& canvas, UIHandlerBase& c) {
  eng::Ref<UIHandlerBase> ref = &c;
  GameObject& page = PB::Page(canvas, "MainPage", glm::vec4(0));
  // Wallet returns an inner part, so its parent is taken to have the whole wallet fade as one.
  GameObject& wallet = *Wallet(page).parent();
  GameObject& logo = BuildLogo(page, {0, 560});
  GameObject& podium = BuildPodium(page, {0, 40}, 1.0f);

  GameObject& levelPill = PB::Card(page, "LevelPill", {0, -330}, {420, 100}, kPanelInk);
  auto& level = PB::AddText(levelPill, "Level", "LEVEL 1", {0, 0}, {420, 100}, 60);
  level.SetOutline(true);
  ShowPlayedLevel(page, level);

  auto& play = IconLabelButton(page, "PlayBtn", "PLAY", SpriteShape::Play, {0, -500}, {660, 190},
                               PB::kGreen);
  Bind(play, [] { MenuScript::LoadGame(); });
  // The pulse changes the scale by 0.06 and repeats without end, starting after 1.5 seconds. It
  // works on the play button's own transform, which the page animation below also receives.
  eng::Tween::PunchScale(play.transform(), eng::Vec3(0.06f), 1.0f, 2, 0.5f)
      .SetLoops(-1)
      .SetDelay(1.5f);
  auto& levels = IconLabelButton(page, "LevelsBtn", "LEVELS", SpriteShape::Star, {0, -700},
                                 {480, 140}, PB::kOrange);
  Bind(levels, [] { LaunchLoading::OpenToSetLevel(); });

  auto& soundOn =
      PB::AddIconButton(page, "SoundOnBtn", SpriteShape::Speaker, {0, 0}, 130, PB::kBlue);
  // Same corner, offset and size as the sound-off button below, so the two are meant to be shown
  // one at a time.
  PB::Place(soundOn.gameObject(), {0, 0}, {120, 130}, {130, 130});
  // The button shows the present state and a press reverses it: the speaker turns the sound off,
  // the cross turns it on.
  Bind(soundOn, [ref] {
    if (ref) ref->SoundOff();
  });
  auto& soundOff =
      PB::AddIconButton(page, "SoundOffBtn", SpriteShape::Cross, {0, 0}, 130, PB::kGrey);
  PB::Place(soundOff.gameObject(), {0, 0}, {120, 130}, {130, 130});
  Bind(soundOff, [ref] {
    if (ref) ref->SoundOn();
  });
  // The controller needs both objects to swap them when the sound setting changes.
  c.sounOn = &soundOn.gameObject();
  c.soundOff = &soundOff.gameObject();
  auto& rate = PB::AddIconButton(page, "RateBtn", SpriteShape::Heart, {0, 0}, 130, PB::kPink);
  PB::Place(rate.gameObject(), {1, 0}, {-120, 130}, {130, 130});
  Bind(rate, [] {
    // Does nothing when there is no ad manager.
    if (AdManager* ads = AdManager::Instance()) ads->RateUS();
  });
  auto& settings = PB::AddIconButton(page, "SettingsBtn", SpriteShape::Gear, {0, 0}, 130, kPurple);
  // Anchored to the top left corner, so y is negative to bring the button down into the page.
  PB::Place(settings.gameObject(), {0, 1}, {120, -130}, {130, 130});
  Bind(settings, [ref] {
    if (ref) ref->OpenSettings();
  });

  // Sharing the game: the phone's share sheet (desktop: the text goes to the clipboard).
  auto& share = PB::AddIconButton(page, "ShareBtn", SpriteShape::Arrow, {0, 0}, 130, PB::kGreen);
  // 150 units right of the sound button's place: with both 130 wide, that leaves a gap of 20.
  PB::Place(share.gameObject(), {0, 0}, {270, 130}, {130, 130});
  Bind(share, [] { QorShare::OnShareNative(); });

  auto& more = IconLabelButton(page, "MoreGamesBtn", "MORE GAMES", SpriteShape::Heart, {40, -860},
                               {440, 110}, PB::kPink);
  Bind(more, [] { OpenMoreGames(); });

  // Play, levels and more games are listed twice, as parts that enter from the bottom and as
  // buttons; the small corner buttons are listed only as buttons. A new widget has to be added
  // here to take part.
  Animate(page,
          {.top = {&logo},
           .bottom = {&levelPill, &play.gameObject(), &levels.gameObject(), &more.gameObject()},
           .fade = {&wallet},
           .scale = {&podium},
           .buttons = {&play, &levels, &soundOn, &soundOff, &rate, &settings, &share, &more}});
  return page;
}

// Where a retry from the fail page lands: straight back into the race, or home.
GameObject& BuildRetryPage(GameObject& canvas, UIHandlerBase& c) {
  eng::Ref<UIHandlerBase> ref = &c;
  GameObject& page = PB::Page(canvas, "RetryPage", glm::vec4(0));
  GameObject& wallet = *Wallet(page).parent();
  GameObject& panel = Panel(page, "Panel", {0, 0}, {900, 980});
  GameObject& ribbon = Ribbon(page, "READY?", {0, 500}, PB::kOrange, 600);
  Shape(panel, "Icon", SpriteShape::Trophy, {0, 230}, {230, 230}, PB::kGold);
  PB::AddText(panel, "Text", "Another go at", {0, 40}, {800, 80}, 56, kPanelInk);
  auto& level = PB::AddText(panel, "Level", "LEVEL 1", {0, -50}, {800, 110}, 100, kPanelInk);
  // Given the page rather than the panel, so that the number is refreshed when this page opens.
  ShowPlayedLevel(page, level);
  auto& retry = IconLabelButton(panel, "RetryBtn", "RETRY", SpriteShape::Arrow, {0, -230},
                                {620, 170}, PB::kGreen);
  // The same call as the play button on the main page, so a retry starts the race in the same way.
  Bind(retry, [] { MenuScript::LoadGame(); });
  auto& home = IconLabelButton(panel, "HomeBtn", "HOME", SpriteShape::Triangle, {0, -400},
                               {420, 130}, PB::kBlue);
  // Page 0 is the main page; the back key below leads to the same place.
  Bind(home, [ref] {
    if (ref) ref->ShowPage(0);
  });
  OnBack(page, [ref] {
    if (ref) ref->ShowPage(0);
  });
  // The text, icon and buttons are children of the panel and scale with it, so only the panel is
  // listed there.
  Animate(page,
          {.top = {&ribbon}, .fade = {&wallet}, .scale = {&panel}, .buttons = {&retry, &home}});
  return page;
}

}  // namespace

// Assembles the menu around a controller that stays switched off until its pages and popups are in
// place. Sound and canvas come first because the controller and its pages need them, and
// MenuScript comes last, when there is a complete menu for it to act on.
void BuildMenuScene(eng::Scene&) {
  BuildBackdrop("Backdrop");
  GameObject& audio = GameObject::Create("Audio");
  SoundManager& sound = AddGameSoundManager(audio);

  GameObject& canvas = PB::Canvas("Canvas", 0);
  GameObject& holder = GameObject::Create("UIHandler");
  // Kept off while it is wired, so that the controller does not come alive with an empty page
  // list; it is switched on once the back key is added.
  holder.SetActive(false);
  auto& controller = holder.AddComponent<UIHandlerBase>();
  controller._soundManager = &sound;
  // Pages are found by index, so the list is sized for the retry page to sit at 5; slots 1 to 4
  // stay null in this scene.
  controller.pages.resize(6);
  controller.pages[0] = &BuildMainPage(canvas, controller);
  controller.pages[5] = &BuildRetryPage(canvas, controller);
  controller.settingsPopup = &BuildSettingsPopup(canvas).gameObject();
  BuildRatePopup(canvas);
  // The back key on the main page asks before the game closes.
  GameObject& quit = BuildQuestionPopup(canvas, "QuitPopup", "Quit?", "See you on the podium!",
                                        [] { eng::Engine::Current().Quit(); });
  eng::Ref<GameObject> quitRef = &quit;
  // Needs pages[0] to be set already, as it is dereferenced here. The popup is captured as a
  // reference and tested, since the key may be pressed at any later time.
  OnBack(*controller.pages[0], [quitRef] {
    if (quitRef) OpenPopup(*quitRef);
  });
  holder.AddComponent<BackKey>();
  holder.SetActive(true);

  GameObject::Create("MenuScript").AddComponent<MenuScript>();
}

}  // namespace scenes
