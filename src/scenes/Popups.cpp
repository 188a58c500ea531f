/*
 * Builds the settings, rating and question popups under a canvas and connects their controls to
 * the code that acts on them. Listeners keep eng::Ref handles to the popup or its component and
 * test them when called, rather than relying on the object still being there. The settings and
 * question popups get a UIBase from Animate, so ClosePopup tweens them out; a popup without one is
 * just switched off. The rating popup instead hands its parts to RatePopHandler and is switched on
 * at the end of its build.
 */
#include "scenes/Popups.h"

#include "engine/anim/Animator.h"
#include "engine/anim/WidgetControllers.h"
#include "engine/core/GameObject.h"
#include "scenes/PageParts.h"
#include "services/ServiceSettings.h"
#include "ui/BackKeyTarget.h"
#include "ui/PageBuilder.h"
#include "ui/RatePopHandler.h"
#include "ui/Settings.h"
#include "ui/UIBase.h"

namespace scenes {

using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// A knob 92 wide centred 52 off the middle of the 220 track stops 12 short of its end, so a change
// to either size calls for a new value here.
constexpr float kKnobTravel = 52;

// Goes through ClosePopup, so the back key gives the same exit as the cross.
void AnswerBackByClosing(GameObject& popup) {
  eng::Ref<GameObject> ref = &popup;
  popup.AddComponent<BackKeyTarget>().onBack = [ref] {
    if (ref) ClosePopup(*ref);
  };
}

// The cross is a child of the panel, so it moves and scales with it, but what it closes is the
// whole popup.
eng::ui::Button& CloseCross(GameObject& panel, GameObject& popup, glm::vec2 pos) {
  auto& close = PB::AddIconButton(panel, "CloseBtn", SpriteShape::Cross, pos, 110, kRed);
  eng::Ref<GameObject> ref = &popup;
  Bind(close, [ref] {
    if (ref) ClosePopup(*ref);
  });
  return close;
}

// An on/off switch: grey track, the green "OnFill" over it, the white "Knob" that slides.
eng::ui::Button& Toggle(GameObject& row, const std::string& name, eng::Ref<eng::Animator>& out) {
  GameObject& obj = GameObject::Create(name, &row);
  PB::Place(obj, {0.5f, 0.5f}, {250, 0}, {220, 110});
  // The track sits on the button's own object and takes the taps; the fill and knob over it are
  // not raycast targets, so a tap on them reaches it too.
  auto& track = obj.AddComponent<eng::ui::Image>();
  track.SetSprite(PB::Rounded(0.5f));
  track.SetColor(kSlot);
  auto& button = obj.AddComponent<eng::ui::Button>();
  button.SetTargetGraphic(&track);
  auto& fill = PB::AddImage(obj, "OnFill", PB::Rounded(0.5f), {0, 0}, {220, 110}, PB::kGreen);
  fill.SetPreserveAspect(false);
  fill.SetRaycastTarget(false);
  auto& knob =
      PB::AddImage(obj, "Knob", PB::ShapeSprite(SpriteShape::Circle), {0, 0}, {92, 92}, PB::kWhite);
  knob.SetRaycastTarget(false);
  // The controller is given the child's name, so renaming "OnFill" means changing it here as well.
  // The handle written to `out` is the caller's, for example Settings::musicBtn.
  out = &obj.AddComponent<eng::Animator>(eng::ToggleController(kKnobTravel, "OnFill"));
  return button;
}

// One settings row: an icon, a label and the toggle; a tap flips it, then applies it.
eng::ui::Button& ToggleRow(GameObject& panel, Settings& settings, const char* name,
                           const char* label, SpriteShape icon, float y,
                           eng::Ref<eng::Animator>& toggle,
                           void (Settings::*apply)(eng::Animator&)) {
  GameObject& row = PB::Card(panel, name, {0, y}, {780, 150}, kRowFill);
  Shape(row, "Icon", icon, {-300, 0}, {90, 90}, kPanelInk);
  auto& text = PB::AddText(row, "Label", label, {-60, 0}, {360, 90}, 54, kPanelInk);
  text.SetAlignment(eng::ui::TextAlign::Left);
  auto& button = Toggle(row, "Toggle", toggle);
  eng::Ref<Settings> ref = &settings;
  // Must be copied after Toggle has filled `toggle`. An earlier copy would be empty, and the
  // listener below would return without doing anything.
  eng::Ref<eng::Animator> anim = toggle;
  Bind(button, [ref, anim, apply] {
    if (!ref || !anim) return;
    ref->OnOrOFF(*anim);
    ((*ref).*apply)(*anim);
  });
  return button;
}

}  // namespace

void OpenPopup(GameObject& popup) { popup.SetActive(true); }

void ClosePopup(GameObject& popup) {
  // A popup that is already off is left alone, so closing it again starts no tween.
  if (!popup.activeSelf()) return;
  if (auto* tweened = popup.GetComponent<BaseGame::UIBase>())
    tweened->TweenOutAllElements();
  else
    popup.SetActive(false);
}

Settings& BuildSettingsPopup(GameObject& canvas) {
  GameObject& popup = PB::Page(canvas, "SettingsPopup");
  auto& settings = popup.AddComponent<Settings>();
  settings.privacyPolicyUrl = ServiceSettings::Get().privacyPolicy;
  GameObject& panel = Panel(popup, "Panel", {0, 0}, {900, 1080});
  // The ribbon belongs to the popup, not the panel, because it slides in from the top while the
  // panel grows; inside the panel it would be scaled along with it.
  GameObject& ribbon = Ribbon(popup, "SETTINGS", {0, 560}, PB::kBlue, 660);
  // The cross starts at x 345 and the 660 wide ribbon ends at 330, so a wider ribbon would soon
  // run into it.
  auto& close = CloseCross(panel, popup, {400, 490});
  // Rows are 180 apart and 150 high, which leaves gaps of 30.
  auto& music = ToggleRow(panel, settings, "MusicRow", "MUSIC", SpriteShape::Note, 300,
                          settings.musicBtn, &Settings::OnOffMuisc);
  auto& sounds = ToggleRow(panel, settings, "SoundsRow", "SOUNDS", SpriteShape::Speaker, 120,
                           settings.soundBtn, &Settings::OnOffSounds);
  auto& buzz = ToggleRow(panel, settings, "VibrationRow", "VIBRATION", SpriteShape::Hand, -60,
                         settings.vibrationBtn, &Settings::OnOffVibration);
  auto& rate = IconLabelButton(panel, "RateBtn", "RATE US", SpriteShape::Heart, {0, -250},
                               {620, 140}, PB::kPink);
  // The handler is looked up at the tap, not now, so the rating popup may be built after this one.
  // Without one the tap does nothing.
  Bind(rate, [] {
    if (RatePopHandler::instance) RatePopHandler::instance->Open();
  });
  auto& privacy =
      PB::AddButton(panel, "PrivacyBtn", "Privacy policy", {0, -420}, {520, 100}, kSlot);
  eng::Ref<Settings> ref = &settings;
  Bind(privacy, [ref] {
    if (ref) ref->Privacypolicyclicked();
  });
  AnswerBackByClosing(popup);
  // A button added to this popup belongs in this list too, or it is left out of the blocking while
  // the page moves.
  Animate(popup, {.top = {&ribbon},
                  .scale = {&panel},
                  .buttons = {&close, &music, &sounds, &buzz, &rate, &privacy}});
  return settings;
}

// The handler's fields are filled while the page is still off, and the page is switched on last,
// so the handler finds its panel, stars and buttons in place.
RatePopHandler& BuildRatePopup(GameObject& canvas) {
  GameObject& popup = PB::Page(canvas, "RatePopup");
  auto& rate = popup.AddComponent<RatePopHandler>();
  GameObject& panel = Panel(popup, "PopUp", {0, 0}, {900, 860});
  rate.PopUp = &panel;
  Ribbon(panel, "RATE US", {0, 430}, PB::kPink, 600);
  CloseCross(panel, popup, {400, 380});
  rate.Desc = &PB::AddText(panel, "Desc", "Enjoying Podium Dash?\nTell us with a rating!", {0, 210},
                           {800, 160}, 50, kPanelInk);
  eng::Ref<RatePopHandler> ref = &rate;
  for (int i = 0; i < 5; ++i) {
    // Gives x -320, -160, 0, 160 and 320; with stars 150 wide the gaps are 10.
    const float x = (static_cast<float>(i) - 2) * 160;
    auto& star = PB::AddIconButton(panel, "Star" + std::to_string(i + 1), SpriteShape::Star,
                                   {x, 20}, 150, kRowFill);
    // The button's own icon becomes the grey, empty star, and the gold "Fill" added next lies over
    // it.
    if (auto* icon = star.gameObject().FindChild("Icon")) {
      icon->GetComponent<eng::ui::Image>()->SetColor(kSlot);
      icon->transform().SetLocalScale(eng::Vec3(1.45f));
    }
    auto& fill = Shape(star.gameObject(), "Fill", SpriteShape::Star, {0, 0}, {124, 124}, PB::kGold);
    fill.SetRaycastTarget(false);
    // Pushed in order, so FillStars[0] belongs to the first star, while StarClick gets numbers
    // from 1 to 5.
    rate.FillStars.push_back(&fill.gameObject());
    Bind(star, [ref, i] {
      if (ref) ref->StarClick(i + 1);
    });
  }
  auto& store = IconLabelButton(panel, "RateBtn", "RATE", SpriteShape::Heart, {0, -230}, {560, 150},
                                PB::kGreen);
  Bind(store, [ref] {
    if (ref) ref->RateClick();
  });
  // Has the same place and size as the RATE button, so the two are not meant to show together; the
  // handler receives both objects below.
  auto& thanks = PB::AddButton(panel, "ThankYouBtn", "THANK YOU", {0, -230}, {560, 150}, PB::kBlue);
  Bind(thanks, [ref] {
    if (ref) ref->ThankYouClick();
  });
  rate.RateBtn = &store.gameObject();
  rate.ThankYouBtn = &thanks.gameObject();
  eng::Ref<GameObject> popupRef = &popup;
  popup.AddComponent<BackKeyTarget>().onBack = [ref] {
    if (ref) ref->Close();
  };
  // Switched on so the popup is created now (and hides itself) like a scene object authored on.
  popup.SetActive(true);
  return rate;
}

GameObject& BuildQuestionPopup(GameObject& canvas, const std::string& name,
                               const std::string& question, const std::string& detail,
                               std::function<void()> yes) {
  GameObject& popup = PB::Page(canvas, name);
  GameObject& panel = Panel(popup, "Panel", {0, 0}, {860, 640});
  auto& title = PB::AddText(panel, "Question", question, {0, 180}, {800, 130}, 96, kPanelInk);
  title.SetOutline(false);
  PB::AddText(panel, "Detail", detail, {0, 50}, {800, 110}, 44, kPanelInk);
  auto& yesBtn = PB::AddButton(panel, "YesBtn", "YES", {-190, -170}, {330, 150}, PB::kGreen);
  eng::Ref<GameObject> ref = &popup;
  // Closes before running `yes`, and touches nothing of the popup afterwards, so `yes` is free to
  // leave the scene. An empty `yes` is allowed and makes the button just close.
  Bind(yesBtn, [ref, yes] {
    if (ref) ClosePopup(*ref);
    if (yes) yes();
  });
  auto& noBtn = PB::AddButton(panel, "NoBtn", "NO", {190, -170}, {330, 150}, kRed);
  Bind(noBtn, [ref] {
    if (ref) ClosePopup(*ref);
  });
  AnswerBackByClosing(popup);
  Animate(popup, {.scale = {&panel}, .buttons = {&yesBtn, &noBtn}});
  return popup;
}

}  // namespace scenes
