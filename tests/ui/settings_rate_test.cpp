// The settings page and the rate-us popup as the scenes build them, driven by taps: fresh toggles
// on, a switch applied at once, stored and kept by the next sound manager, the sample buzz, the
// privacy link, the HUD switch and the settings agreeing; the stars up to the tap and the two
// answers.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Popups.h"
#include "services/ServiceSettings.h"
#include "ui/PageBuilder.h"
#include "ui/RatePopHandler.h"
#include "ui/Settings.h"
#include "ui/SoundFixture.h"
#include "ui/UIHandlerBase.h"

namespace {

using platform::HeadlessPlatform;

// Runs the real popups on a headless platform that records vibrations and opened addresses instead
// of performing them. Tests call Build, open a popup, let it settle, then tap through the input
// queue, and check the stored preferences, the widgets and the recorded calls. The platform, the
// input, the rating state and the controller instance are class-wide, so they are reset both
// before and after each test.
class SettingsRateTest : public test::SoundFixture {
 protected:
  SettingsRateTest() {
    eng::Input::Reset();
    // The UI and the platform each keep a screen size of their own. Both get the same one, so that
    // button rectangles and tap positions share one coordinate space.
    eng::ui::SetScreenSize(1080, 1920);
    eng::Platform::SetScreenSize(1080, 1920);
    eng::Platform::Install(std::make_unique<HeadlessPlatform>());
    engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::ui::UiSystem>();
    engine.AddSystem<eng::TweenSystem>();
    engine.AddSystem<eng::AnimatorSystem>();
    RatePopHandler::ResetState();
    BaseGame::UIHandlerBase::Instance.Reset();
  }
  ~SettingsRateTest() override {
    RatePopHandler::ResetState();
    BaseGame::UIHandlerBase::Instance.Reset();
    eng::Platform::Uninstall();
    eng::Input::Reset();
  }

  void Build() {
    // The sound manager exists before the settings popup is built, as the popup's music and sound
    // switches act on it.
    MakeManager();
    eng::GameObject& canvas = PageBuilder::Canvas("Canvas");
    settings = &scenes::BuildSettingsPopup(canvas);
    rate = &scenes::BuildRatePopup(canvas);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  void OpenSettings() {
    scenes::OpenPopup(settings->gameObject());
    // 90 frames of 1/60 s are 1.5 s. A tap aims at the button's current rectangle, so the popup
    // must have stopped moving.
    Frames(90);  // slid in and settled
  }

  /// Taps the visible button named `name`, or the one whose parent is named so (the toggles).
  bool Tap(const std::string& name) {
    const auto buttons = eng::ui::VisibleButtons();
    // Goes through the list from its end, so if several visible buttons match, the last one listed
    // gets the tap.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
      const eng::GameObject& obj = it->button->gameObject();
      const bool byParent = obj.parent() && obj.parent()->Name() == name;
      // A button matches by its own name, by its label as with "RATE US", or by its parent's name
      // as with "MusicRow".
      if (it->name != name && it->label != name && !byParent) continue;
      eng::Input::QueueTap(it->rect.center());
      // The tap is just queued; these frames let it be handled before the test looks at the
      // result. The result false means that no visible button matched and nothing was queued.
      Frames(3);
      return true;
    }
    return false;
  }

  static int Buzzes() {
    return static_cast<int>(HeadlessPlatform::Current()->CallsNamed("vibrate").size());
  }
  static std::vector<bool> FilledStars(const RatePopHandler& popup) {
    std::vector<bool> shown;
    for (const auto& star : popup.FillStars) shown.push_back(star->activeSelf());
    return shown;
  }

  Settings* settings = nullptr;
  RatePopHandler* rate = nullptr;
};

TEST_F(SettingsRateTest, AFreshInstallShowsEverySwitchOnAndMusicSwitchedOffStaysOffAfterANewScene) {
  Build();
  OpenSettings();
  for (auto* toggle : {&settings->musicBtn, &settings->soundBtn, &settings->vibrationBtn})
    EXPECT_TRUE((*toggle)->GetBool("isOn"));

  ASSERT_TRUE(Tap("MusicRow"));
  EXPECT_FALSE(settings->musicBtn->GetBool("isOn"));
  EXPECT_TRUE(SoundManager::ismutemusic) << "muted at once";
  EXPECT_TRUE(musicSource->mute());
  // The default passed is the opposite of the expected value, so a key that was not stored fails
  // the check. The sounds key below uses default 0 and expects 1 for the same reason.
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kMusicKey, 1), 0);
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kSoundsKey, 0), 1) << "sounds untouched";

  // A later start: the class-wide switch is back on, the stored one is not.
  SoundManager::ismutemusic = false;
  // The new manager reads the stored 0 and mutes the music again, although the class-wide switch
  // was just cleared.
  MakeManager();
  EXPECT_TRUE(SoundManager::ismutemusic);
  EXPECT_FALSE(musicSource->isPlaying());
  scenes::ClosePopup(settings->gameObject());
  Frames(60);
  OpenSettings();
  EXPECT_FALSE(settings->musicBtn->GetBool("isOn")) << "reopened, the page shows it off";
  EXPECT_TRUE(settings->soundBtn->GetBool("isOn"));
}

TEST_F(SettingsRateTest, VibrationOnGivesOneSampleBuzzAndOffStoresZeroWithoutOne) {
  Build();
  OpenSettings();
  // The switch starts on, so the first tap turns it off and stores 0 without a buzz. The second
  // turns it on, stores 1 and gives one buzz of 200 ms.
  ASSERT_TRUE(Tap("VibrationRow"));  // off
  EXPECT_EQ(eng::Prefs::GetInt(Settings::kVibrationKey, 1), 0);
  EXPECT_FALSE(Settings::VibrationOn());
  EXPECT_EQ(Buzzes(), 0);

  ASSERT_TRUE(Tap("VibrationRow"));  // on again
  EXPECT_EQ(eng::Prefs::GetInt(Settings::kVibrationKey, 0), 1);
  const auto buzzes = HeadlessPlatform::Current()->CallsNamed("vibrate");
  ASSERT_EQ(buzzes.size(), 1u);
  EXPECT_EQ(buzzes[0].args["ms"], 200);
  // The same buzz is checked in the platform's own list too, so both records have to agree.
  ASSERT_EQ(eng::Platform::Get().Vibrations().size(), 1u);
  EXPECT_EQ(eng::Platform::Get().Vibrations()[0].milliseconds, 200);
}

TEST_F(SettingsRateTest, ThePrivacyLinkOpensTheConfiguredAddressAndRefusesOthers) {
  Build();
  OpenSettings();
  ASSERT_TRUE(Tap("Privacy policy"));
  auto opened = HeadlessPlatform::Current()->CallsNamed("openURL");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].args["url"], ServiceSettings::Get().privacyPolicy);
  EXPECT_EQ(opened[0].args["allowed"], true);

  // The file address is refused, but the attempt is still recorded, which is why the count rises
  // to 2 and the refusal shows in the "allowed" argument.
  settings->privacyPolicyUrl = "file:///etc/passwd";
  settings->Privacypolicyclicked();
  opened = HeadlessPlatform::Current()->CallsNamed("openURL");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].args["allowed"], false);
}

TEST_F(SettingsRateTest, TheHudSoundSwitchAndTheSettingsAgreeAndBothStore) {
  Build();
  auto& holder = eng::GameObject::Create("UIHandler");
  auto& controller = holder.AddComponent<BaseGame::UIHandlerBase>();
  Frames(1);
  // The single HUD switch covers both settings, so it stores 0 for music and for sounds.
  controller.SoundOff();
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kMusicKey, 1), 0);
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kSoundsKey, 1), 0);
  OpenSettings();
  EXPECT_FALSE(settings->musicBtn->GetBool("isOn"));
  EXPECT_FALSE(settings->soundBtn->GetBool("isOn"));

  // Sounds back on from the settings: the HUD switch shows it (its two states are optional
  // objects; give it some to look at).
  controller.sounOn = &eng::GameObject::Create("On");
  controller.soundOff = &eng::GameObject::Create("Off");
  // Music is not switched back on here, so the HUD switch shows its on state with sounds alone
  // restored.
  ASSERT_TRUE(Tap("SoundsRow"));
  EXPECT_FALSE(SoundManager::ismutesound);
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kSoundsKey, 0), 1);
  EXPECT_TRUE(controller.sounOn->activeSelf());
  EXPECT_FALSE(controller.soundOff->activeSelf());
}

TEST_F(SettingsRateTest, TheRateControlOpensThePopupEmptyAndTheStarsShowExactlyUpToTheTap) {
  Build();
  EXPECT_FALSE(rate->gameObject().activeSelf()) << "hidden when created";
  EXPECT_EQ(RatePopHandler::instance.Get(), rate);
  OpenSettings();
  ASSERT_TRUE(Tap("RATE US"));
  ASSERT_TRUE(rate->gameObject().activeSelf());
  // A newly opened popup has no star filled and neither answer button showing; the first tap on a
  // star brings up one of the two.
  EXPECT_EQ(FilledStars(*rate), std::vector<bool>(5, false));
  EXPECT_FALSE(rate->RateBtn->activeSelf());
  EXPECT_FALSE(rate->ThankYouBtn->activeSelf());
  Frames(30);

  struct Case {
    std::vector<int> taps;
    int shown;
    bool rateButton;
  };
  // Two stars lead to the thank-you button, four and five to the rate button. A tap on a lower
  // star takes stars away: 5 then 2 leaves two filled and switches the button back.
  const Case cases[] = {{{4}, 4, true}, {{2}, 2, false}, {{5, 2}, 2, false}, {{1, 3, 5}, 5, true}};
  // The popup stays open from case to case, so each one starts from the stars left by the one
  // before: the second case taps star 2 while four are filled.
  for (const Case& c : cases) {
    for (int star : c.taps) ASSERT_TRUE(Tap("Star" + std::to_string(star)));
    std::vector<bool> expected(5, false);
    for (int i = 0; i < c.shown; ++i) expected[static_cast<std::size_t>(i)] = true;
    EXPECT_EQ(FilledStars(*rate), expected) << "last tap " << c.taps.back();
    EXPECT_EQ(rate->RateBtn->activeSelf(), c.rateButton);
    EXPECT_EQ(rate->ThankYouBtn->activeSelf(), !c.rateButton);
  }
  EXPECT_FALSE(RatePopHandler::IsRated()) << "no answer yet";
}

TEST_F(SettingsRateTest, BothAnswersStoreIsRatedOnlyTheHighOneOpensTheStoreAndReopeningIsEmpty) {
  Build();
  int raised = 0;
  // The callback refers to a local counter, so it must not be called once this test has ended. It
  // is raised once per answer, whether the rating is low or high.
  RatePopHandler::RateSuccessCallBack.push_back([&raised] { ++raised; });

  rate->Open();
  Frames(30);
  ASSERT_TRUE(Tap("Star2"));
  ASSERT_TRUE(Tap("THANK YOU"));
  EXPECT_TRUE(RatePopHandler::IsRated());
  EXPECT_FALSE(rate->gameObject().activeSelf());
  EXPECT_TRUE(HeadlessPlatform::Current()->CallsNamed("openURL").empty());
  EXPECT_EQ(raised, 1);

  // Removes the first answer, so that IsRated below can turn true just through the second one.
  eng::Prefs::DeleteKey(RatePopHandler::kIsRatedKey);
  rate->Open();
  EXPECT_EQ(FilledStars(*rate), std::vector<bool>(5, false)) << "empty again";
  Frames(30);
  ASSERT_TRUE(Tap("Star5"));
  ASSERT_TRUE(Tap("RATE"));
  EXPECT_TRUE(RatePopHandler::IsRated());
  EXPECT_FALSE(rate->gameObject().activeSelf());
  const auto opened = HeadlessPlatform::Current()->CallsNamed("openURL");
  ASSERT_EQ(opened.size(), 1u);
  // The high answer opens one address, the store page for the running package; the low answer
  // before it opened none.
  EXPECT_EQ(opened[0].args["url"], "market://details?id=" + eng::Platform::PackageId());
  EXPECT_EQ(raised, 2);

  // Closing without an answer stores nothing.
  eng::Prefs::DeleteKey(RatePopHandler::kIsRatedKey);
  rate->Open();
  // Close hides the popup without going through either answer button, so the deleted key is not
  // written again.
  rate->Close();
  EXPECT_FALSE(RatePopHandler::IsRated());
}

}  // namespace
