// The start scene (the ad facade and the bridge, created once for the process, the splash and
// XMLMenu) and the loading scene (the five-second bar, then the race).

#include <string>

#include "engine/platform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progress/LaunchLoading.h"
#include "scenes/Backdrop.h"
#include "scenes/FlowScenes.h"
#include "scenes/PageParts.h"
#include "scenes/PublisherServices.h"
#include "services/ServiceSettings.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdSettings.h"
#include "services/ads/GoogleAdMobController.h"
#include "services/ads/QorBridge.h"
#include "services/ads/XMLMenu.h"
#include "ui/PageBuilder.h"
#include "ui/UIHandlerBase.h"

namespace scenes {

using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// Has to run before the rest of the start scene, since the mini advert reads the games list while
// it is built. The URLs are copied to the bridge's statics, where button handlers find them later.
void ApplyServiceSettings() {
  ServiceSettings::LoadFromContent();
  const ServiceSettings& settings = ServiceSettings::Get();
  QorBridge::urlPlayStore = settings.StoreDetailsUrl();
  QorBridge::urlChannel = settings.videoChannel;
}

// The mini advert: a small card under the level-complete page promoting one of the publisher's
// other games at a time; each opens that game's store page.
void BuildMiniAd(GameObject& facade, AdManager& ads) {
  // As a child of the facade, the canvas lives as long as the facade does. Sort order 30 puts it
  // above the page canvases built with order 0.
  GameObject& canvas = GameObject::Create("AdCanvas", &facade);
  canvas.AddComponent<eng::ui::Canvas>().SetSortOrder(30);
  eng::ui::RectTransform::Of(canvas);
  GameObject& panel = PB::Card(canvas, "Miniad", {0, 0}, {760, 150}, kPanel);
  // Moves the card from the centre to the bottom edge, 100 units up.
  PB::Place(panel, {0.5f, 0}, {0, 100}, {760, 150});
  const char* titles[] = {"Sky Hopper", "Tiny Track", "Bubble Bounce"};
  const glm::vec4 colours[] = {PB::kBlue, PB::kOrange, PB::kPink};
  const SpriteShape icons[] = {SpriteShape::Heart, SpriteShape::Star, SpriteShape::Note};
  const auto& games = ServiceSettings::Get().otherGames;
  // Pointers to the facade's three button fields let the loop fill them in order.
  eng::Ref<GameObject>* slots[] = {&ads.MiniadButton1, &ads.MiniadButton2, &ads.MiniadButton3};
  for (int i = 0; i < 3; ++i) {
    // All three buttons lie on the same spot, so the facade needs a reference to each to choose
    // which one shows.
    auto& button =
        PB::AddButton(panel, "MiniAd" + std::to_string(i + 1), "", {0, 0}, {740, 130}, kRowFill);
    GameObject& obj = button.gameObject();
    auto& tile = PB::Card(obj, "Icon", {-290, 0}, {110, 110}, colours[i]);
    Shape(tile, "Shape", icons[i], {0, 0}, {70, 70}, PB::kWhite);
    auto& title = PB::AddText(obj, "Title", titles[i], {10, 18}, {440, 64}, 48, kPanelInk);
    title.SetAlignment(eng::ui::TextAlign::Left);
    auto& sub = PB::AddText(obj, "Sub", "Try our other game!", {10, -32}, {440, 50}, 34, kPanelInk);
    sub.SetAlignment(eng::ui::TextAlign::Left);
    GameObject& get = PB::Card(obj, "Get", {270, 0}, {160, 84}, PB::kGreen);
    PB::AddText(get, "Text", "GET", {0, 0}, {160, 84}, 44).SetOutline(true);
    // The list wraps round when it has fewer than three games: with two, the slots take games 0, 1
    // and 0. An empty list gives an empty id, and the modulo is never reached with zero.
    const std::string id =
        games.empty() ? std::string() : games[static_cast<std::size_t>(i) % games.size()];
    // The id is captured by value because the handler outlives this loop. The store URL is read at
    // the tap, and an empty id makes the tap do nothing.
    Bind(button, [id] {
      if (!id.empty()) eng::Platform::Get().OpenURL(QorBridge::urlPlayStore + id);
    });
    *slots[i] = &obj;
  }
  panel.SetActive(false);
  ads.Miniad = &panel;
}

// Returns the popup rather than its canvas. Logo, podium, spinner and text are all its children,
// so hiding it clears the whole splash.
GameObject& BuildSplash() {
  GameObject& canvas = PB::Canvas("Splash", 0);
  GameObject& popup = GameObject::Create("Loadingpopup", &canvas);
  eng::ui::RectTransform::Of(popup);
  BuildLogo(popup, {0, 520});
  BuildPodium(popup, {0, -60}, 1.0f);
  auto& spinner = Shape(popup, "Spinner", SpriteShape::Ring, {0, -560}, {120, 120}, PB::kWhite);
  spinner.SetFillMethod(eng::ui::FillMethod::Radial360);
  // A gap in the ring makes the rotation visible; a full circle would seem to stand still.
  spinner.SetFillAmount(0.7f);
  // Each loop adds a full turn at constant speed, so there is no jerk where one ends and the next
  // begins. It repeats without end.
  eng::Tween::LocalRotate(spinner.transform(), {0, 0, -360}, 1.2f)
      .SetRelative()
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1);
  PB::AddText(popup, "Loading", "Getting the track ready...", {0, -680}, {900, 80}, 50)
      .SetOutline(true);
  return popup;
}

}  // namespace

// The order matters: settings first, then the splash that the facade refers to, then the facade
// with its advert, the ad controller, the publisher services, and XMLMenu last, when the objects
// above exist.
void BuildStartScene(eng::Scene&) {
  ApplyServiceSettings();
  BuildBackdrop("Backdrop");
  GameObject& splash = BuildSplash();

  GameObject& facade = GameObject::Create("AdManager");
  auto& ads = facade.AddComponent<AdManager>();
  facade.AddComponent<QorBridge>();
  ads.Loadingpopup = &splash;
  ads.Ratetext = "Enjoying Podium Dash?\nTell us with a rating!";
  BuildMiniAd(facade, ads);

  // The ad network controller keeps its own object: it lives for the process like the facade.
  GoogleAdMobController::ApplySettings(AdSettings::FromContent());
  // The settings are applied through a static call before the component exists, so it can find
  // them from its first moment.
  GameObject::Create("GoogleAdMobController").AddComponent<GoogleAdMobController>();
  // After the controller and the bridge: the in-house adverts hear the settings last.
  BuildPublisherServices();

  GameObject::Create("XMLMenu").AddComponent<XMLMenu>();
}

void BuildLoadingScene(eng::Scene&) {
  BuildBackdrop("Backdrop");
  GameObject& canvas = PB::Canvas("Canvas", 0);
  BuildLogo(canvas, {0, 560});
  BuildPodium(canvas, {0, 20}, 0.9f);

  GameObject& track = PB::Card(canvas, "BarTrack", {0, -470}, {820, 90}, kPanelInk);
  auto& bar = PB::AddImage(track, "Bar", PB::Rounded(0.5f), {0, 0}, {790, 62}, PB::kGreen);
  // The bar must stretch to the full 790 by 62 instead of keeping the sprite's own proportions.
  bar.SetPreserveAspect(false);
  bar.SetFillMethod(eng::ui::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  // Added after the bar and so drawn over it. It spans the track from the start and doesn't follow
  // the fill.
  auto& shine = PB::AddImage(track, "Shine", SoftShape(SpriteShape::RoundedRect, 0.25f), {0, 12},
                             {780, 18}, PB::kWhite);
  shine.SetPreserveAspect(false);
  auto& text = PB::AddText(canvas, "LoadingText", "Loading 0%", {0, -580}, {800, 90}, 60);
  text.SetOutline(true);
  PB::AddText(canvas, "Tip", "Tip: tap again in the air to double-jump!", {0, -700}, {1000, 70}, 44)
      .SetOutline(true);
  auto& map = IconLabelButton(canvas, "LevelMapBtn", "LEVELS", SpriteShape::Star, {0, -840},
                              {420, 120}, PB::kOrange);
  // A static call, so the button needs no reference to the loader created below.
  Bind(map, [] { LaunchLoading::OpenToSetLevel(); });

  auto& loading = GameObject::Create("LaunchLoading").AddComponent<LaunchLoading>();
  // The loader drives the bar and text built above, so they have to exist before it is wired. The
  // bar starts empty to match "Loading 0%".
  loading.loadingBar = &bar;
  loading.loadingText = &text;
  loading.sceneToLoad = BaseGame::UIHandlerBase::GameSceneName;
}

}  // namespace scenes
