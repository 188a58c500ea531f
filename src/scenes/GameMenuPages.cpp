// The race scene's menu pages: pause (page 4) and bonus complete (page 5), the popups over the
// pages (more levels coming soon, level skipped), and the assembly of pages 1-7.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "race/FishesHandler.h"
#include "race/GameManager.h"
#include "scenes/CharacterPages.h"
#include "scenes/GamePages.h"
#include "scenes/PageParts.h"
#include "scenes/Popups.h"
#include "ui/BackKeyTarget.h"
#include "ui/PageBuilder.h"
#include "ui/UiHandler.h"
#include "ui/UpgradeHandler.h"

namespace scenes {

using BaseGame::UiHandler;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// Writes the race's coins into a text whenever its page opens.
class RaceCoinsText : public eng::ComponentT<RaceCoinsText> {
 public:
  eng::Ref<eng::ui::Text> text;
  // The text is a snapshot taken at the switch-on: coins collected while the page stays open would
  // not change it. The builder sets the reference only after AddComponent has returned, so an
  // enable that comes earlier finds it empty and must do nothing.
  void OnEnable() override {
    if (text) text->SetText(std::to_string(BaseGame::GameManager::coinsCollected));
  }
};

}  // namespace

// Lays out the pause page and hands its two sound buttons to the controller. The buttons fire long
// after this function has returned, so each handler keeps its own copy of the controller reference
// and tests it before the call.
GameObject& BuildPausePage(GameObject& canvas, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& page = PB::Page(canvas, "PausePage");
  GameObject& panel = Panel(page, "Panel", {0, 0}, {860, 980});
  GameObject& ribbon = Ribbon(page, "PAUSED", {0, 500}, PB::kBlue, 640);
  Shape(panel, "Icon", SpriteShape::Pause, {0, 270}, {170, 170}, kPanelInk);
  auto& resume = IconLabelButton(panel, "ResumeBtn", "RESUME", SpriteShape::Play, {0, 60},
                                 {620, 160}, PB::kGreen);
  Bind(resume, [ref] {
    if (ref) ref->ResumeGame();
  });
  auto& restart = IconLabelButton(panel, "RestartBtn", "RESTART", SpriteShape::Arrow, {0, -130},
                                  {620, 150}, PB::kOrange);
  // A plain replay of this level (the race scene's own retry may move on to the next one).
  Bind(restart, [ref] {
    // The qualified name picks the base class's OnlyRetry even when the controller overrides it. A
    // plain ref->OnlyRetry() is what the fail page's RETRY uses, and that may move on to the next
    // level.
    if (ref) ref->UIHandlerBase::OnlyRetry();
  });
  auto& home = IconLabelButton(panel, "HomeBtn", "HOME", SpriteShape::Triangle, {-120, -320},
                               {320, 130}, PB::kBlue);
  Bind(home, [ref] {
    if (ref) ref->GoMenu();
  });
  auto& settings =
      PB::AddIconButton(panel, "SettingsBtn", SpriteShape::Gear, {140, -320}, 130, kPurple);
  Bind(settings, [ref] {
    if (ref) ref->OpenSettings();
  });
  // Each sound button shows the present state and a press flips it: the speaker calls SoundOff,
  // the cross calls SoundOn. Both sit at (290, -320), so only one of them should be visible at a
  // time.
  auto& soundOn =
      PB::AddIconButton(panel, "SoundOnBtn", SpriteShape::Speaker, {290, -320}, 130, PB::kGreen);
  Bind(soundOn, [ref] {
    if (ref) ref->SoundOff();
  });
  auto& soundOff =
      PB::AddIconButton(panel, "SoundOffBtn", SpriteShape::Cross, {290, -320}, 130, PB::kGrey);
  Bind(soundOff, [ref] {
    if (ref) ref->SoundOn();
  });
  c.sounOn = &soundOn.gameObject();
  c.soundOff = &soundOff.gameObject();
  // The back key does the same as RESUME, so it never leaves the race from here.
  OnBack(page, [ref] {
    if (ref) ref->ResumeGame();
  });
  Animate(page, {.top = {&ribbon},
                 .scale = {&panel},
                 .buttons = {&resume, &restart, &home, &settings, &soundOn, &soundOff}});
  return page;
}

// Lays out the bonus page. Its coin figure comes from the RaceCoinsText on the panel rather than
// from the controller's textfields, which hold no slot for this page.
GameObject& BuildBonusCompletePage(GameObject& canvas, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& page = PB::Page(canvas, "BonusCompletePage");
  GameObject& wallet = *Wallet(page).parent();
  GameObject& panel = Panel(page, "Panel", {0, 40}, {920, 1000});
  GameObject& ribbon = Ribbon(page, "BONUS COMPLETE!", {0, 560}, PB::kOrange, 820);
  Shape(panel, "Glow", SpriteShape::Circle, {0, 230}, {360, 360}, kRowFill);
  Shape(panel, "Trophy", SpriteShape::Trophy, {0, 230}, {260, 260}, PB::kGold);
  PB::AddText(panel, "Hint", "What a haul!", {0, 10}, {800, 80}, 60, kPanelInk);
  auto& coins = StatRow(panel, "CoinsRow", SpriteShape::Coin, PB::kGold, "COINS", {0, -110});
  panel.AddComponent<RaceCoinsText>().text = &coins;
  auto& store = IconLabelButton(panel, "StoreBtn", "STORE", SpriteShape::Chest, {0, -300},
                                {520, 130}, kPurple);
  Bind(store, [ref] {
    // 5 is this page's own index in the controller's pages, fixed by the order of the calls in
    // BuildRacePages. Change it if that order changes.
    if (ref) ref->OpenStore(5);
  });
  auto& next = IconLabelButton(page, "NextBtn", "NEXT", SpriteShape::Arrow, {0, -640}, {640, 170},
                               PB::kGreen);
  Bind(next, [ref] {
    if (ref) ref->OnNextFun();
  });
  OnBack(page, [ref] {
    if (ref) ref->OnNextFun();
  });
  Animate(page, {.top = {&ribbon},
                 .bottom = {&next.gameObject()},
                 .fade = {&wallet},
                 .scale = {&panel},
                 .buttons = {&store, &next}});
  return page;
}

// Builds the popups after the pages, so that as later children of the canvas they are drawn over
// them. The controller receives the coming-soon popup and the level-skipped notice; the start-over
// question is reached only through the LEVEL 1 button.
void BuildRacePopups(GameObject& canvas, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& soon = PB::Page(canvas, "ComingSoonPopup");
  GameObject& panel = Panel(soon, "Panel", {0, 0}, {860, 900});
  Ribbon(soon, "WELL DONE!", {0, 450}, PB::kGreen, 640);
  Shape(panel, "Trophy", SpriteShape::Trophy, {0, 240}, {200, 200}, PB::kGold);
  PB::AddText(panel, "Text", "You beat every level!", {0, 80}, {800, 80}, 60, kPanelInk);
  PB::AddText(panel, "Soon", "More levels are coming soon.", {0, 0}, {800, 70}, 46, kPanelInk);
  eng::Ref<GameObject> popup = &soon;
  auto& ok = PB::AddButton(panel, "OkBtn", "OK", {-200, -150}, {300, 130}, PB::kGreen);
  Bind(ok, [popup] {
    if (popup) popup->SetActive(false);
  });
  // Like OK, the back key just hides the popup and leaves the page beneath as it was.
  OnBack(soon, [popup] {
    if (popup) popup->SetActive(false);
  });
  // Starting over resets the level counter, so it asks first.
  GameObject& confirm = BuildQuestionPopup(canvas, "StartOverPopup", "Start over?",
                                           "Back to level 1. Your coins stay.", [ref] {
                                             if (ref) ref->ResetGame();
                                           });
  eng::Ref<GameObject> confirmRef = &confirm;
  auto& again =
      PB::AddButton(panel, "StartOverBtn", "LEVEL 1", {200, -150}, {300, 130}, PB::kOrange);
  // Only opens the question; ResetGame runs from the handler given to the question popup above.
  Bind(again, [confirmRef] {
    if (confirmRef) OpenPopup(*confirmRef);
  });
  auto& menu = IconLabelButton(panel, "MenuBtn", "MENU", SpriteShape::Triangle, {0, -320},
                               {420, 120}, PB::kBlue);
  Bind(menu, [ref] {
    if (ref) ref->GoMenu();
  });
  c.comingSoonPopup = &soon;

  GameObject& skipped = GameObject::Create("LevelSkippedInfo", &canvas);
  eng::ui::RectTransform::Of(skipped);
  GameObject& banner = Panel(skipped, "Banner", {0, 200}, {820, 260}, kPurple);
  Shape(banner, "Check", SpriteShape::Check, {-300, 0}, {130, 130}, PB::kWhite);
  PB::AddText(banner, "Text", "LEVEL SKIPPED!", {70, 30}, {600, 110}, 80).SetOutline(true);
  PB::AddText(banner, "Next", "Get ready for the next one", {70, -60}, {600, 60}, 40);
  skipped.AddComponent<BackKeyTarget>();  // the next level is on its way: the key waits
  skipped.SetActive(false);
  c.lvlSkippedInfo = &skipped;
}

// Fills the controller's page list and result fields, then makes the HUD's flying copies. The HUD
// page must already be entry 0 and the controller's keys already filled: the pushes below then
// give fail 1, level complete 2, character 3, pause 4, bonus 5, store 6 and chests 7, and code
// such as pages[3] and ShowPage(cameFrom) relies on these numbers.
void BuildRacePages(GameObject& canvas, GameObject& hud, UiHandler& c) {
  // Must come before the builders, which assign by index and do not grow the list: level complete
  // writes 1 to 3, fail writes 4 to 6.
  c.textfields.resize(7);
  c.pages.push_back(&BuildFailPage(canvas, c));
  c.pages.push_back(&BuildLevelCompletePage(canvas, c));
  // Loaded once, so the character page and the store work from the same list.
  const std::vector<race::CharacterDef> roster = race::CharacterRoster::Load();
  c.pages.push_back(&BuildCharacterAndTryAgainPage(canvas, c, roster));
  c.pages.push_back(&BuildPausePage(canvas, c));
  c.pages.push_back(&BuildBonusCompletePage(canvas, c));
  // Kept in a local because the character page, built earlier, can be linked to the store's
  // handler only once the store exists.
  GameObject& store = BuildStorePage(canvas, c, roster);
  c.pages.push_back(&store);
  c.pages.push_back(&BuildChestPage(canvas, c));
  // The character page's unlock action reads the offer on the unlock page.
  if (auto* upgrades = c.pages[3]->GetComponentInChildren<UpgradeHandler>(true))
    upgrades->_chars = store.GetComponentInChildren<race::FishesHandler>(true);
  BuildRacePopups(canvas, c);

  // The HUD's flights: a coin to the coin counter, a key to its slot in the key row.
  GameObject* coinIcon = hud.FindPath("CoinPill/CoinIcon");
  // Without the icon at this path the coin flight's fields stay as they were and the rest of the
  // setup goes on.
  if (coinIcon) {
    GameObject& coin = eng::Instantiate(*coinIcon, &hud);
    coin.SetName("FlyingCoin");
    coin.transform().SetLocalScale(eng::Vec3(1.8f));
    coin.SetActive(false);
    // Separate from coinRef, which the level-complete page points at its own hidden coin. The copy
    // is what flies; the original icon stays in the counter as the target.
    c.coinRefIngame = &coin;
    c.coinDestin = coinIcon;
  }
  // The empty test has to come first, as keys[0] on an empty list is undefined behaviour.
  if (!c.keys.empty() && c.keys[0]) {
    GameObject& key = eng::Instantiate(*c.keys[0], &hud);
    key.SetName("FlyingKey");
    key.transform().SetLocalScale(eng::Vec3(3));
    // The copy stays hidden as a template, while the first key in the row keeps its own size and
    // state and lends its transform as keyOrgPoint.
    key.SetActive(false);
    c.keyRef = &key;
    c.keyOrgPoint = &c.keys[0]->transform();
  }
}

}  // namespace scenes
