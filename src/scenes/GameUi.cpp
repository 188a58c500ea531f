/*
 * Builds the race interface object by object and leaves it wired to one page controller. Each
 * builder creates widgets and stores pointers to them in the controller's fields, through which
 * the running race reaches them. Button callbacks run long after the builders return, so they
 * capture a checked reference to the controller rather than the controller itself. The order
 * matters: the HUD enters the page list before the other race pages are built, and the race
 * controller receives its two handlers only once everything else is in place.
 */
#include "scenes/GameUi.h"

#include "engine/anim/Animator.h"
#include "engine/anim/WidgetControllers.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameEnums.h"
#include "race/GameManager.h"
#include "race/HelpHandler.h"
#include "race/RaceSoundHook.h"
#include "race/TapHint.h"
#include "race/Timer.h"
#include "scenes/GamePages.h"
#include "scenes/Popups.h"
#include "scenes/RaceUiBridge.h"
#include "scenes/TutorialPanels.h"
#include "services/ads/QorBridge.h"
#include "ui/BackKey.h"
#include "ui/BackKeyTarget.h"
#include "ui/ButtonSound.h"
#include "ui/GameAudio.h"
#include "ui/PageBuilder.h"
#include "ui/Settings.h"
#include "ui/UIHandlerBase.h"
#include "ui/UiHandler.h"

namespace scenes {
namespace {

using BaseGame::UIHandlerBase;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;

// Anchors are fractions of the parent, with x running left to right and y bottom to top. Offsets
// are added to them, so a widget at kTopRight needs negative x and y to lie inside the screen.
constexpr glm::vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0};
constexpr glm::vec4 kPill{0.05f, 0.1f, 0.25f, 0.55f};

// A rounded translucent pill behind HUD texts, anchored at `anchor`.
GameObject& Pill(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                 glm::vec2 size) {
  // The card's own position is provisional; Place then ties it to the anchor, and `pos` counts
  // from there.
  GameObject& pill = PB::Card(parent, name, {0, 0}, size, kPill);
  PB::Place(pill, anchor, pos, size);
  return pill;
}

// Returns the button it was given, so a call can wrap the Add call and still hand the button on
// for placing or storing.
eng::ui::Button& Bind(eng::ui::Button& button, std::function<void()> action) {
  button.onClick.AddListener(std::move(action));
  button.gameObject().AddComponent<ButtonSound>();
  return button;
}

// `c` and `ref` are the same controller: `c` has its fields filled during the build, `ref` is
// copied into the click handlers and tested when they run.
void BuildHud(GameObject& hud, UIHandlerBase& c, eng::Ref<UIHandlerBase> ref) {
  // level and race time, top centre
  GameObject& levelPill = Pill(hud, "LevelPill", kTop, {0, -120}, {400, 120});
  c.levelTxt = &PB::AddText(levelPill, "LevelText", "LEVEL 1", {0, 0}, {400, 120}, 70);
  c.levelTxt->SetOutline(true);
  auto& timerText = PB::AddText(hud, "TimerText", "00:00", {0, 0}, {300, 70}, 46);
  PB::Place(timerText.gameObject(), kTop, {0, -222}, {300, 70});
  timerText.SetOutline(true);
  // The timer sits on the text it writes to, so moving or hiding that object takes both along.
  auto& timer = timerText.gameObject().AddComponent<BaseGame::Timer>();
  timer._timerTxt = &timerText;
  timer.totalseconds = 60;

  // coins, top left
  GameObject& coinPill = Pill(hud, "CoinPill", kTopLeft, {160, -120}, {250, 110});
  PB::AddImage(coinPill, "CoinIcon", PB::ShapeSprite(SpriteShape::Coin), {-72, 0}, {86, 86},
               PB::kGold);
  c.coinsTxt = &PB::AddText(coinPill, "CoinsText", "0", {40, 0}, {150, 100}, 64);
  c.coinsTxt->SetOutline(true);

  // settings, top right, and the keys held below it
  // The gear pauses the race and opens the settings over the pause page.
  c.settingsBtn =
      &Bind(PB::AddIconButton(hud, "SettingsBtn", SpriteShape::Gear, {0, 0}, 130), [ref] {
        // Presses are ignored while no race is active, so the gear can neither pause nor open the
        // settings then.
        if (!ref || !BaseGame::GameManager::gameActive) return;
        ref->PauseGame();
        ref->OpenSettings();
      });
  PB::Place(c.settingsBtn->gameObject(), kTopRight, {-110, -120}, {130, 130});
  for (int i = 0; i < 3; ++i) {
    auto& key = PB::AddImage(hud, "Key" + std::to_string(i + 1), PB::ShapeSprite(SpriteShape::Key),
                             {0, 0}, {70, 70}, PB::kGold);
    // The step equals the icon width, so the icons sit side by side: i = 0, 1, 2 gives x = -200,
    // -130, -60 from the right edge.
    PB::Place(key.gameObject(), kTopRight, {-200 + i * 70.0f, -230}, {70, 70});
    key.gameObject().SetActive(false);
    // Pushed from left to right, so keys[0] is the leftmost icon; all start hidden.
    c.keys.push_back(&key.gameObject());
  }

  // the countdown in the middle
  c.countdownTimer = &PB::AddText(hud, "CountdownText", "", {0, 150}, {900, 420}, 330, PB::kGold);
  c.countdownTimer->SetOutline(true);
  // Starts hidden and empty; the controller's pointer is the way to show it later.
  c.countdownTimer->gameObject().SetActive(false);
  // Each number slams in with its own colour (RaceUiBridge::SetCountdown).
  c.countdownTimer->gameObject().AddComponent<eng::Animator>(eng::PunchInController(0.45f));

  // the character button, bottom left (inside the bottom fifth, so taps there keep it)
  auto& fish =
      Bind(PB::AddIconButton(hud, "FishBtn", SpriteShape::Star, {0, 0}, 150, PB::kPink), [ref] {
        // Not during the countdown: closing the character page lets the race go before "Go".
        auto* race = BaseGame::GameManager::Instance.Get();
        // With no race controller alive the button still works; only a running countdown blocks
        // it.
        if (ref && !(race && race->countingDown)) ref->ShowFishSelection();
      });
  PB::Place(fish.gameObject(), kBottomLeft, {120, 150}, {150, 150});
  c.FishBtn = &fish.gameObject();

  // the bonus layout's intro
  GameObject& intro = PB::Card(hud, "BossIntro", {0, 300}, {820, 260}, PB::kOrange);
  PB::AddText(intro, "Title", "BONUS LEVEL!", {0, 40}, {800, 130}, 96).SetOutline(true);
  PB::AddText(intro, "Hint", "Grab every coin!", {0, -70}, {800, 80}, 52);
  // Hidden until the controller shows it through bossIntro.
  intro.SetActive(false);
  c.bossIntro = &intro;
}

void BuildFade(UIHandlerBase& c) {
  // Under the pages: the level-complete page opens over the faded-out race.
  GameObject& canvas = PB::Canvas("FadeCanvas", -5);
  auto& group = canvas.AddComponent<eng::ui::CanvasGroup>();
  // Neither the group nor the image below takes pointer hits, so a screen-wide fade cannot swallow
  // taps meant for the race.
  group.SetBlocksRaycasts(false);
  GameObject& screen = GameObject::Create("FadeScreen", &canvas);
  PB::Place(screen, kCentre, {0, 0}, {0, 0});
  // Replaces the centred zero-size placement: anchors run from corner to corner with no offset or
  // extra size, so the image covers the canvas at any screen shape.
  eng::ui::RectTransform::Of(screen).Set({0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
  auto& image = screen.AddComponent<eng::ui::Image>();
  image.SetColor({0.04f, 0.07f, 0.18f, 1});
  image.SetRaycastTarget(false);
  auto& fade = screen.AddComponent<eng::Animator>(eng::FadeScreenController(0.6f));
  // Disabled here so the fade does not run as soon as the scene opens; it waits for someone to
  // enable it through fadeAnimator.
  fade.SetEnabled(false);
  c.fadeAnimator = &fade;
  c.fadeScreen = &screen;
}

}  // namespace

void BuildGameUi(BaseGame::GameManager& gm) {
  GameObject& audio = GameObject::Create("Audio");
  SoundManager& sound = AddGameSoundManager(audio, true);
  // The hook is shared state that outlives a single scene. It is pointed at this scene's sounds,
  // and the coin streak is cleared so that a streak from an earlier race does not carry over.
  race::RaceSoundHook::play = PlayRaceEffect;
  race::RaceSoundHook::coinStreak.Reset();

  GameObject& canvas = PB::Canvas("Canvas", 0);
  GameObject& holder = GameObject::Create("UiHandler");
  auto& controller = holder.AddComponent<BaseGame::UiHandler>();
  // Taken as the base type, which is what the HUD callbacks and the bridge work with.
  eng::Ref<UIHandlerBase> ref = &controller;
  controller._soundManager = &sound;
  controller.storeDetailsUrl = QorBridge::urlPlayStore;
  auto& bridge = holder.AddComponent<RaceUiBridge>();
  bridge.controller = ref;

  GameObject& hud = PB::Page(canvas, "HUD", glm::vec4(0));
  // Must come before BuildRacePages, which receives the same controller: the HUD has to be page 0.
  controller.pages.push_back(&hud);
  BuildHud(hud, controller, ref);
  // A second reference of the derived type, because the back handler calls OnBackInRace on the
  // UiHandler.
  eng::Ref<BaseGame::UiHandler> race = &controller;
  hud.AddComponent<BackKeyTarget>().onBack = [race] {
    if (race) race->OnBackInRace();
  };
  BuildRacePages(canvas, hud, controller);
  controller.settingsPopup = &BuildSettingsPopup(canvas).gameObject();
  BuildRatePopup(canvas);
  holder.AddComponent<BackKey>();
  BuildFade(controller);

  GameObject& helpHolder = GameObject::Create("HelpHandler");
  auto& help = helpHolder.AddComponent<race::HelpHandler>();
  // The panels are built on the HUD while the handler that runs them lives on its own object.
  BuildTutorialPanels(help, hud);  // switched off
  // the "TAP!" hint of a race that waits for a tap, switched off
  auto& tapText = PB::AddText(hud, "TapHint", "TAP!", {0, -640}, {320, 130}, 86, PB::kGold);
  tapText.SetOutline(true);
  tapText.gameObject().SetActive(false);
  // The hint component sits on the holder and not on the text, since the text itself is switched
  // off and on.
  helpHolder.AddComponent<race::TapHint>().hint = &tapText.gameObject();

  // Handed over last, so the race controller gets handlers whose pages, popups and panels already
  // exist.
  gm._uiHandler = &controller;
  gm._helpHandler = &help;
}

}  // namespace scenes
