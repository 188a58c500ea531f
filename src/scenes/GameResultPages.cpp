// The race scene's result pages: fail (page 1), level complete (page 2) and page 3, which holds
// the character page's frame and the try-again panel with the continue countdown.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/WidgetControllers.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "scenes/CharacterPages.h"
#include "scenes/GamePages.h"
#include "scenes/PageParts.h"
#include "ui/GameAudio.h"
#include "ui/PageBuilder.h"
#include "ui/UiHandler.h"
#include "ui/WatchVideoCoins.h"
#include "ui/sounds/GameClips.h"

namespace scenes {

using BaseGame::UiHandler;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// Page 3 shows either the character frame (after a level, or from the HUD) or, while the fail
// countdown runs, the try-again panel the fail flow switched on.
class Page3Content : public eng::ComponentT<Page3Content> {
 public:
  eng::Ref<UiHandler> controller;
  eng::Ref<GameObject> characterFrame, backBtn;
  int cameFrom = -1;  // the page closed to open this one

  // The back key: the try-again panel says "no thanks", the frame during a race goes back to
  // it, and after a level the frame returns to the result page it came from.
  void Back() {
    if (!controller) return;
    const bool tryAgain = !controller->TryAgainTypes.empty() && controller->TryAgainTypes[0] &&
                          controller->TryAgainTypes[0]->activeSelf();
    if (tryAgain) {
      controller->cancelTimer();
      controller->ExitGame();
    } else if (backBtn && backBtn->activeSelf()) {
      controller->CloseFishSelection();
    } else if (cameFrom == 1 || cameFrom == 2) {
      controller->ShowPage(cameFrom);
    }
  }

  void OnEnable() override {
    cameFrom = controller ? controller->lastPageIndex : -1;
    const bool failFlow = controller && controller->startTimer;
    if (characterFrame) characterFrame->SetActive(!failFlow);
    if (controller && !failFlow)
      for (auto& panel : controller->TryAgainTypes)
        if (panel) panel->SetActive(false);
  }
};

// The fail page's CONTINUE, the way into the fail flow (ShowFail). It shows only when the fail
// page replaces the HUD, i.e. when the race controller's own failure opened it; when the fail
// flow brings the page up with the race's results (from the try-again page) that choice is made.
class FailPageContinue : public eng::ComponentT<FailPageContinue> {
 public:
  eng::Ref<UiHandler> controller;
  eng::Ref<GameObject> continueBtn;

  void OnEnable() override {
    if (continueBtn) continueBtn->SetActive(controller && controller->lastPageIndex == 0);
  }
};

// RETRY replays only level 1 and the last level; between them it moves on to the next level, so
// the button says so.
class RetryLabel : public eng::ComponentT<RetryLabel> {
 public:
  eng::Ref<eng::ui::Text> text;
  std::string replay = "RETRY";
  std::string moveOn = "NEXT LEVEL";
  void OnEnable() override {
    if (text) text->SetText(UiHandler::RetryMovesOn() ? moveOn : replay);
  }
};

void LabelRetry(eng::ui::Button& button, const std::string& replay, const std::string& moveOn) {
  GameObject* label = button.gameObject().FindChild("Label");
  if (!label) return;
  FitIconLabel(button.gameObject(), {replay, moveOn});
  auto& retry = button.gameObject().AddComponent<RetryLabel>();
  retry.text = label->GetComponent<eng::ui::Text>();
  retry.replay = replay;
  retry.moveOn = moveOn;
}

eng::ui::Text& BigValue(GameObject& parent, const char* name, glm::vec2 pos) {
  auto& value = PB::AddText(parent, name, "0", pos, {600, 130}, 120, PB::kGold);
  value.SetOutline(true);
  return value;
}

// One boss-progress dot: a grey disc with "Green" and "Tick" marks that light it.
eng::Transform& BossDot(GameObject& parent, int i, float x) {
  auto& dot =
      Shape(parent, "Dot" + std::to_string(i + 1), SpriteShape::Circle, {x, 0}, {74, 74}, kSlot);
  auto& green = Shape(dot.gameObject(), "Green", SpriteShape::Circle, {0, 0}, {74, 74}, PB::kGreen);
  auto& tick = Shape(dot.gameObject(), "Tick", SpriteShape::Check, {0, 0}, {44, 44}, PB::kWhite);
  green.SetEnabled(false);
  tick.SetEnabled(false);
  return dot.transform();
}

GameObject& BossSet(GameObject& parent, const char* name, int dots,
                    std::vector<eng::Ref<eng::Transform>>& out) {
  GameObject& set = GameObject::Create(name, &parent);
  PB::Place(set, {0.5f, 0.5f}, {60, 26}, {640, 90});
  const float step = dots == 4 ? 150.0f : 92.0f;
  for (int i = 0; i < dots; ++i)
    out.push_back(&BossDot(set, i, (static_cast<float>(i) - (dots - 1) / 2.0f) * step));
  // The last dot of a cycle is the boss itself.
  Shape(out.back()->gameObject(), "Boss", SpriteShape::Trophy, {0, 0}, {46, 46}, PB::kWhite);
  return set;
}

void BuildBossProgress(GameObject& panel, UiHandler& c) {
  GameObject& box = PB::Card(panel, "BossProgress", {0, -300}, {760, 180}, kRowFill);
  auto& label = PB::AddText(box, "Label", "BOSS", {-318, 26}, {160, 70}, 44, kPanelInk);
  label.SetAlignment(eng::ui::TextAlign::Center);
  Shape(box, "BossIcon", SpriteShape::Trophy, {-318, -38}, {70, 70}, kPurple);
  c.bossSet1 = &BossSet(box, "BossSet1", 4, c.bossProgressDots);
  c.bossSet2 = &BossSet(box, "BossSet2", 7, c.bossProgressDots2);
  c.bossSet2->SetActive(false);
  auto& track = PB::AddImage(box, "BarTrack", PB::Rounded(0.5f), {60, -52}, {600, 34}, kSlot);
  track.SetPreserveAspect(false);
  auto& bar = PB::AddImage(box, "Bar", PB::Rounded(0.5f), {60, -52}, {600, 34}, kPurple);
  bar.SetPreserveAspect(false);
  bar.SetFillMethod(eng::ui::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  c.bossProgressBar = &bar;
  GameObject& badge = PB::Card(box, "BossReady", {250, 112}, {300, 76}, kPurple);
  PB::AddText(badge, "Text", "BOSS READY!", {0, 0}, {300, 76}, 38).SetOutline(true);
  c.bossEffectImg = badge.GetComponent<eng::ui::Image>();
  badge.SetActive(false);
}

// The three stars: grey slots, and over them the stars the result sequence pops in one by one.
void BuildStars(GameObject& panel, UiHandler& c) {
  const glm::vec2 spots[] = {{-240, 440}, {0, 465}, {240, 440}};
  const float sizes[] = {180, 220, 180};
  for (int i = 0; i < 3; ++i) {
    Shape(panel, "StarSlot" + std::to_string(i + 1), SpriteShape::Star, spots[i],
          {sizes[i], sizes[i]}, kSlot);
    auto& star = Shape(panel, "Star" + std::to_string(i + 1), SpriteShape::Star, spots[i],
                       {sizes[i], sizes[i]}, PB::kGold);
    auto& pop = star.gameObject().AddComponent<eng::Animator>(eng::PopInController(0.45f));
    // Each star lands a whole tone above the one before: three stars climb to a finish.
    auto& sound = star.gameObject().AddComponent<eng::AudioSource>();
    sound.SetClip(GameClips::StarReveal());
    sound.SetVolume(kEffectVolume);
    sound.SetPlayOnAwake(false);  // the reveal plays it, not the page opening
    sound.SetPitch(std::exp2(2.0f * static_cast<float>(i) / 12.0f));
    star.SetEnabled(false);
    pop.SetEnabled(false);
    c.starAnimators.push_back(&pop);
  }
}

// A video-coin offer on its button: the reward flies coins from the coins row to the wallet.
void CoinOffer(eng::ui::Button& button, GameObject& coin, GameObject& from, GameObject& wallet,
               bool doubling) {
  auto& offer = button.gameObject().AddComponent<WatchVideoCoins>();
  offer.coinRef = &coin;
  offer.genPoint = &from.transform();
  offer.destinPoint = &wallet.transform();
  offer.is2xCoins = doubling;
  eng::Ref<WatchVideoCoins> ref = &offer;
  Bind(button, [ref] {
    if (ref) ref->WatchVideoToGetCoins();
  });
}

// The runner progress: a bar toward the next runner and its percentage.
void BuildRunnerProgress(GameObject& panel, UiHandler& c) {
  GameObject& box = PB::Card(panel, "RunnerProgress", {0, -150}, {760, 100}, kRowFill);
  Shape(box, "Icon", SpriteShape::Star, {-318, 0}, {70, 70}, PB::kPink);
  auto& label = PB::AddText(box, "Label", "NEW RUNNER", {-150, 22}, {300, 44}, 32, kPanelInk);
  label.SetAlignment(eng::ui::TextAlign::Left);
  auto& track = PB::AddImage(box, "BarTrack", PB::Rounded(0.5f), {20, -20}, {480, 30}, kSlot);
  track.SetPreserveAspect(false);
  auto& bar = PB::AddImage(box, "Bar", PB::Rounded(0.5f), {20, -20}, {480, 30}, PB::kPink);
  bar.SetPreserveAspect(false);
  bar.SetFillMethod(eng::ui::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  c.fishProgressBar = &bar;
  auto& pct = PB::AddText(box, "Percent", "0%", {320, 0}, {140, 70}, 44, kPanelInk);
  c.fishProgressTxt = &pct;
}

}  // namespace

GameObject& BuildLevelCompletePage(GameObject& canvas, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& page = PB::Page(canvas, "LevelCompletePage");
  GameObject& walletIcon = Wallet(page);
  GameObject& panel = Panel(page, "Panel", {0, 90}, {960, 1320});
  GameObject& ribbon = Ribbon(page, "LEVEL COMPLETE!", {0, 735}, PB::kGreen, 900);
  c.lcLevelNumTxt = &PB::AddText(panel, "LevelNum", "LEVEL 1", {0, 318}, {600, 70}, 52, kPanelInk);
  BuildStars(panel, c);

  PB::AddText(panel, "ScoreLabel", "SCORE", {0, 262}, {400, 56}, 42, kPanelInk);
  c.textfields[1] = &BigValue(panel, "Score", {0, 190});
  c.textfields[2] = &StatRow(panel, "CoinsRow", SpriteShape::Coin, PB::kGold, "COINS", {0, 75});
  c.textfields[3] = &StatRow(panel, "TimeRow", SpriteShape::Play, PB::kBlue, "TIME", {0, -38});
  BuildRunnerProgress(panel, c);
  BuildBossProgress(panel, c);

  // The coin flight: ten copies of a hidden coin burst at the coins row and fly to the wallet.
  GameObject& coinRow = *panel.FindChild("CoinsRow");
  auto& coin = Shape(page, "FlyingCoin", SpriteShape::Coin, {0, 0}, {80, 80}, PB::kGold);
  auto& chime = coin.gameObject().AddComponent<eng::AudioSource>();
  chime.SetClip(GameClips::CoinChime());
  chime.SetVolume(kEffectVolume);
  chime.SetPlayOnAwake(false);  // each copy chimes when the flight says, not as it appears
  coin.gameObject().SetActive(false);
  c.coinRef = &coin.gameObject();
  c.creationPoint = coinRow.FindChild("Icon");
  c.destinatioPoint = &walletIcon;

  // Offers the finish switches on and off, then the way on.
  auto& video = VideoButton(panel, "watchVidBtnLc", "+1000", {0, -460}, {560, 120}, PB::kBlue);
  CoinOffer(video, coin.gameObject(), *coinRow.FindChild("Icon"), walletIcon, false);
  auto& x2coins = VideoButton(panel, "x2coinsBtn", "x2 COINS", {-215, -460}, {410, 120}, PB::kBlue);
  CoinOffer(x2coins, coin.gameObject(), *coinRow.FindChild("Icon"), walletIcon, true);
  auto& x2skip = VideoButton(panel, "x2SkipBtn", "SKIP", {215, -460}, {410, 120}, kPurple);
  Bind(x2skip, [ref] {
    if (ref) ref->SkipLevel();
  });
  auto& chest = IconLabelButton(panel, "chestBtn", "CHEST", SpriteShape::Chest, {-215, -585},
                                {400, 100}, PB::kOrange);
  Bind(chest, [ref] {
    if (ref) ref->ShowPage(kChestPage);
  });
  auto& boss = IconLabelButton(panel, "bossLvlBtn", "BOSS", SpriteShape::Trophy, {215, -585},
                               {400, 100}, kPurple);
  Bind(boss, [ref] {
    if (ref) ref->Call_Upgrade();
  });
  auto& next = IconLabelButton(page, "NextBtn", "NEXT", SpriteShape::Arrow, {0, -680}, {640, 150},
                               PB::kGreen);
  Bind(next, [ref] {
    if (ref) ref->Call_Upgrade();
  });
  OnBack(page, [ref] {
    if (ref) ref->Call_Upgrade();
  });
  c.watchVidBtnLc = &video.gameObject();
  c.x2coinsBtn = &x2coins.gameObject();
  c.x2SkipBtn = &x2skip.gameObject();
  c.chestBtn = &chest.gameObject();
  c.bossLvlBtn = &boss.gameObject();
  for (GameObject* b :
       {&x2coins.gameObject(), &x2skip.gameObject(), &chest.gameObject(), &boss.gameObject()})
    b->SetActive(false);

  Animate(page, {.top = {&ribbon},
                 .bottom = {&next.gameObject()},
                 .fade = {walletIcon.parent()},
                 .scale = {&panel},
                 .buttons = {&video, &x2coins, &x2skip, &chest, &boss, &next}});
  return page;
}

GameObject& BuildFailPage(GameObject& canvas, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& page = PB::Page(canvas, "FailPage");
  GameObject& wallet = *Wallet(page).parent();
  GameObject& panel = Panel(page, "Panel", {0, 130}, {940, 900});
  GameObject& ribbon = Ribbon(page, "LEVEL FAILED", {0, 580}, kRed, 780);
  GameObject& face =
      Shape(panel, "Badge", SpriteShape::Circle, {0, 250}, {210, 210}, kRed).gameObject();
  Shape(face, "Cross", SpriteShape::Cross, {0, 0}, {120, 120}, PB::kWhite);
  PB::AddText(panel, "Hint", "So close! Give it another go.", {0, 100}, {860, 70}, 46, kPanelInk);
  c.textfields[4] = &StatRow(panel, "ScoreRow", SpriteShape::Trophy, kPurple, "SCORE", {0, -10});
  c.textfields[5] = &StatRow(panel, "CoinsRow", SpriteShape::Coin, PB::kGold, "COINS", {0, -125});
  c.textfields[6] = &StatRow(panel, "TimeRow", SpriteShape::Play, PB::kBlue, "TIME", {0, -240});
  auto& skip = VideoButton(panel, "SkipLevelBtn", "SKIP LEVEL", {0, -375}, {600, 120}, kPurple);
  Bind(skip, [ref] {
    if (ref) ref->SkipLevel();
  });
  skip.gameObject().SetActive(false);
  c.skipLevel = &skip.gameObject();
  // Same spot as the skip button: that one shows only on the results the fail flow brings.
  // A play icon and no "AD" tag: the fail flow itself shows no advert.
  auto& resume = IconLabelButton(panel, "ContinueBtn", "CONTINUE", SpriteShape::Play, {0, -375},
                                 {600, 120}, PB::kGreen);
  Bind(resume, [ref] {
    if (ref) ref->ShowFail("");
  });
  auto& gate = page.AddComponent<FailPageContinue>();
  gate.controller = &c;
  gate.continueBtn = &resume.gameObject();
  auto& retry = IconLabelButton(page, "RetryBtn", "RETRY", SpriteShape::Arrow, {0, -480},
                                {640, 170}, PB::kOrange);
  Bind(retry, [ref] {
    if (ref) ref->OnlyRetry();
  });
  LabelRetry(retry, "RETRY", "NEXT LEVEL");
  auto& home = IconLabelButton(page, "MenuBtn", "MENU", SpriteShape::Triangle, {0, -680},
                               {440, 130}, PB::kBlue);
  Bind(home, [ref] {
    if (ref) ref->GoMenu();
  });
  OnBack(page, [ref] {
    if (ref) ref->GoMenu();
  });
  Animate(page, {.top = {&ribbon},
                 .bottom = {&retry.gameObject(), &home.gameObject()},
                 .fade = {&wallet},
                 .scale = {&panel},
                 .buttons = {&skip, &resume, &retry, &home}});
  return page;
}

namespace {

GameObject& BuildTryAgainPanel(GameObject& page, UiHandler& c) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& holder = GameObject::Create("TryAgain", &page);
  eng::ui::RectTransform::Of(holder);
  GameObject& panel = Panel(holder, "Panel", {0, 40}, {900, 1100});
  Ribbon(holder, "TRY AGAIN?", {0, 610}, PB::kOrange, 720);
  PB::AddText(panel, "Hint", "Tap before the time runs out!", {0, 420}, {860, 70}, 46, kPanelInk);
  auto& ringBack = PB::AddImage(panel, "RingBack", PB::ShapeSprite(SpriteShape::Ring), {0, 120},
                                {470, 470}, kSlot);
  ringBack.SetRaycastTarget(false);
  auto& inner = PB::AddImage(panel, "Timer2", PB::ShapeSprite(SpriteShape::Circle), {0, 120},
                             {370, 370}, {1.0f, 0.86f, 0.55f, 1});
  inner.SetFillMethod(eng::ui::FillMethod::Radial360);
  inner.SetFillOrigin(eng::ui::FillOrigin::RadialTop);
  auto& ring = PB::AddImage(panel, "Timer", PB::ShapeSprite(SpriteShape::Ring), {0, 120},
                            {470, 470}, PB::kOrange);
  ring.SetFillMethod(eng::ui::FillMethod::Radial360);
  ring.SetFillOrigin(eng::ui::FillOrigin::RadialTop);
  for (auto* image : {&inner, &ring}) image->SetRaycastTarget(false);
  c.failtimer = &ring;
  c.failTimer2 = &inner;
  c.timerTxt = &PB::AddText(panel, "Seconds", "5", {0, 120}, {300, 260}, 220, kPanelInk);

  auto& tap = IconLabelButton(panel, "TapBtn", "TAP TO RETRY", SpriteShape::Arrow, {0, -260},
                              {700, 160}, PB::kGreen);
  Bind(tap, [ref] {
    if (ref) ref->OnlyRetry();
  });
  LabelRetry(tap, "TAP TO RETRY", "NEXT LEVEL");
  c.tapbtn = &tap.gameObject();
  c.continueBtn = &tap;
  auto& resume = VideoButton(panel, "ResumeBtn", "CONTINUE", {0, -260}, {700, 160}, PB::kBlue);
  Bind(resume, [ref] {
    if (ref) ref->VideoContinue();
  });
  resume.gameObject().SetActive(false);
  c.resumeBtn = &resume.gameObject();
  auto& noThanks = PB::AddButton(panel, "NoThanksBtn", "No thanks", {0, -430}, {420, 100}, kSlot);
  Bind(noThanks, [ref] {
    if (!ref) return;
    ref->cancelTimer();
    ref->ExitGame();
  });
  c.TryAgainTypes.push_back(&holder);
  holder.SetActive(false);
  return holder;
}

}  // namespace

GameObject& BuildCharacterAndTryAgainPage(GameObject& canvas, UiHandler& c,
                                          const std::vector<race::CharacterDef>& roster) {
  GameObject& page = PB::Page(canvas, "CharacterPage");
  auto& content = page.AddComponent<Page3Content>();
  content.controller = &c;
  eng::Ref<Page3Content> contentRef = &content;
  OnBack(page, [contentRef] {
    if (contentRef) contentRef->Back();
  });
  content.characterFrame = &BuildCharacterFrame(page, c, roster);
  content.backBtn = content.characterFrame->FindChild("BackBtn");
  BuildTryAgainPanel(page, c);
  CreateWithScene(canvas, page);
  return page;
}

}  // namespace scenes
