// The publisher services object: its components and the overlay canvas (the big advert in both
// orientations, the toast and the more-games page, built fresh each time it opens).

#include "scenes/PublisherServices.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameData.h"
#include "scenes/PageParts.h"
#include "services/ServiceSettings.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/DontDestroyOnLoad.h"
#include "services/publisher/NotificationManager.h"
#include "services/publisher/QorGames.h"
#include "services/publisher/QorInHouseAds.h"
#include "services/publisher/QorMoreGames.h"
#include "services/publisher/QorSettings.h"
#include "services/publisher/QorShare.h"
#include "services/publisher/QorUI.h"
#include "ui/BackKeyTarget.h"
#include "ui/PageBuilder.h"

namespace scenes {

using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

// The fields not set here keep the defaults of their type.
QorBasicGameSettingsData DefaultSettings() {
  QorBasicGameSettingsData d;
  d.adsVisibility = 1;
  d.packageName = eng::Platform::PackageId();
  d.delayInAds = 30;
  return d;
}

// The developer link is the store host joined directly to a path that begins with a slash, so
// storeHost must not end in one.
QorSitesDataScriptable SiteTable() {
  const std::string store = ServiceSettings::Get().storeHost;
  QorSitesDataScriptable t;
  t.listOfSitesData.push_back({"podiumdash", "https://podiumdash.example",
                               "https://podiumdash.example/privacy",
                               "https://podiumdash.example/terms",
                               store + "/store/apps/developer?id=Podium+Dash+Games", ""});
  return t;
}

std::vector<Notification> Reminders() {
  return {{"Your podium is waiting! Jump back in and race.", 24},
          {"The runners are warming up. Can you beat them today?", 72},
          {"New levels and chests are waiting for you.", 168}};
}

// One big-advert variant: a dark cover, the picture (a button too), a download button and the
// close button at the top right.
MoreGamesContent BigAdVariant(GameObject& canvas, QorUI& ui, const std::string& name,
                              glm::vec2 pictureSize, glm::vec2 downloadPos) {
  GameObject& page = PB::Page(canvas, name, {0.02f, 0.03f, 0.08f, 0.92f});
  MoreGamesContent c;
  // The struct hands QorUI the parts it works with. Neither the picture nor the download button
  // gets a listener here, unlike the close button.
  c.rect = &eng::ui::RectTransform::Of(page);
  // Starts without a sprite. With the aspect kept, a picture of other proportions fits inside
  // pictureSize instead of being stretched.
  auto& picture = PB::AddImage(page, "Picture", nullptr, {0, 60}, pictureSize);
  picture.SetPreserveAspect(true);
  picture.gameObject().AddComponent<eng::ui::Button>();
  c.img = &picture;
  auto& download = IconLabelButton(page, "DownloadBtn", "DOWNLOAD", SpriteShape::Play, downloadPos,
                                   {560, 150}, PB::kGreen);
  c.btnDownload = &download;
  auto& close = PB::AddIconButton(page, "CloseBtn", SpriteShape::Cross, {0, 0}, 120, PB::kGrey);
  // Anchors the cross to the page's top right corner, so it stays there whatever the screen's
  // shape; 40 remain to its right and 50 above it.
  PB::Place(close.gameObject(), {1, 1}, {-100, -110}, {120, 120});
  eng::Ref<QorUI> ref = &ui;
  Bind(close, [ref] {
    if (ref) ref->ButtonCloseBigAd();
  });
  // The cross and the back key call the same QorUI method, so both leave the advert in the same
  // state.
  page.AddComponent<BackKeyTarget>().onBack = [ref] {
    if (ref) ref->ButtonCloseBigAd();
  };
  PB::AddText(page, "AdTag", "AD", {-440, 870}, {120, 60}, 40, PB::kGrey);
  return c;
}

void BuildToast(GameObject& canvas, QorUI& ui) {
  // Where and how the engine draws the platform's toasts, so both kinds look alike.
  GameObject& toast = PB::Card(canvas, "Toast", {0, 0}, {940, 130}, {0.10f, 0.10f, 0.12f, 0.88f});
  // Anchored to the middle of the bottom edge with its centre 307 up, so the toast covers 242 to
  // 372 above that edge.
  PB::Place(toast, {0.5f, 0}, {0, 307}, {940, 130});
  auto& text = PB::AddText(toast, "Text", "", {0, 0}, {900, 140}, 42);
  // It lies over the pages' way on (NEXT, PLAY): a toast only tells, taps go through it.
  if (auto* card = toast.GetComponent<eng::ui::Image>()) card->SetRaycastTarget(false);
  text.SetRaycastTarget(false);
  toast.SetActive(false);
  ui.objToastMsg = &toast;
  ui.textToastMsg = &text;
}

// Lays the more-games icons out in a row that scrolls sideways by dragging or by the arrows;
// only icons wholly inside the panel show (the UI has no clipping). Says so when the row is empty.
class MoreGamesRow : public eng::ComponentT<MoreGamesRow> {
 public:
  // The object that slides; its active children are taken as the icons.
  eng::Ref<eng::ui::RectTransform> row;
  eng::Ref<eng::ui::Text> emptyText;
  // Distance between icon centres. Icons are 260 wide, so 40 stay free between them.
  static constexpr float kPitch = 300.0f;
  // Must equal the width given to the viewport and row when the page is built, as the showing and
  // hiding of icons is worked out from it.
  static constexpr float kVisible = 920.0f;

  void OnUpdate() override {
    if (!row) return;
    // Happens once, on the first update that has a row. Icons added to the row after that are
    // neither placed nor scrolled.
    if (!laidOut_) LayOut();
    // The press is not tested against the panel, so a drag may start anywhere on the screen.
    if (eng::Input::GetMouseButtonDown(0)) {
      last_ = eng::Input::mousePosition();
      dragging_ = true;
    }
    if (!eng::Input::GetMouseButton(0)) dragging_ = false;
    if (!dragging_) return;
    const eng::Vec2 now = eng::Input::mousePosition();
    const eng::ui::Canvas* canvas = eng::ui::Canvas::RootCanvasOf(row->gameObject());
    // The pointer moves in screen pixels and the row in reference units: at a scale of 0.5, 60
    // pixels move the row by 120. The lower limit of 0.01 prevents a division by zero.
    const float scale = canvas ? std::max(canvas->scaleFactor(), 0.01f) : 1.0f;
    Scroll((now.x - last_.x) / scale);
    // Kept up to date even when the row is at its end, so turning the drag around moves it back at
    // once.
    last_ = now;
  }

  /// Moves the row by `dx` reference units, kept in range.
  void Scroll(float dx) {
    if (!row) return;
    // Offset 0 shows the start of the row and -travel_ its end. Before LayOut travel_ is 0, so
    // nothing can move yet.
    offset_ = std::clamp(offset_ + dx, -travel_, 0.0f);
    row->SetAnchoredPosition({offset_, 0});
    for (std::size_t i = 0; i < icons_.size(); ++i) {
      // An icon that is gone is skipped but keeps its index, so the others hold their places.
      if (!icons_[i]) continue;
      const float x = Slot(i) + offset_;
      // At offset 0 the icons at -300, 0 and 300 show, while the fourth at 600 would reach 750 and
      // is hidden. At -100 just two fit, now at -100 and 200. The extra 1 on each side absorbs
      // rounding.
      icons_[i]->SetActive(x - kPitch / 2 >= -kVisible / 2 - 1 &&
                           x + kPitch / 2 <= kVisible / 2 + 1);
    }
  }

 private:
  // Centre of icon `i` before scrolling, with a margin of 10 at the left: -300, 0, 300, 600 and so
  // on.
  static float Slot(std::size_t i) {
    return -kVisible / 2 + kPitch / 2 + 10 + kPitch * static_cast<float>(i);
  }
  void LayOut() {
    // Icons are collected once because Scroll switches off those outside the panel; collecting
    // active children again would lose them. The same test leaves out the template, which is
    // switched off.
    laidOut_ = true;
    for (const auto& icon : row->gameObject().children())
      if (icon->activeSelf()) icons_.push_back(icon.get());
    for (std::size_t i = 0; i < icons_.size(); ++i)
      eng::ui::RectTransform::Of(*icons_[i]).SetAnchoredPosition({Slot(i), 20});
    // The 20 stands for both margins. Three icons give 900 - 920 + 20 = 0, so they don't scroll;
    // four give 300, exactly one step of an arrow.
    travel_ = std::max(0.0f, kPitch * static_cast<float>(icons_.size()) - kVisible + 20);
    if (emptyText) emptyText->gameObject().SetActive(icons_.empty());
    // Moves nothing, but hides the icons that lie outside the panel from the start.
    Scroll(0);
  }
  bool laidOut_ = false;
  bool dragging_ = false;
  float travel_ = 0;
  // Stays between -travel_ and 0.
  float offset_ = 0;
  // Pointer position in screen pixels at the last update of a drag; it has no meaning while
  // dragging_ is false.
  eng::Vec2 last_{0};
  std::vector<eng::Ref<GameObject>> icons_;
};

// The icon copied once per game: the picture (first image, with the button) and a shadow.
GameObject& IconTemplate(GameObject& row) {
  GameObject& icon = GameObject::Create("GameIcon", &row);
  PB::Place(icon, {0.5f, 0.5f}, {0, 0}, {260, 260});
  auto& picture = icon.AddComponent<eng::ui::Image>();
  picture.SetPreserveAspect(true);
  icon.AddComponent<eng::ui::Button>().SetTargetGraphic(&picture);
  PB::AddText(icon, "Get", "GET", {0, -170}, {220, 70}, 44, PB::kGreen).SetOutline(true);
  // Switched off so that the template itself is not shown and LayOut does not count it as a game.
  icon.SetActive(false);
  return icon;
}

// Sections for services that do not exist yet are left out, so a reader has to check for
// "inHouse", "bigAdVisible" or "gamesList" before using them. Pictures are reported as true or
// false, by whether a sprite is set.
nlohmann::json PublisherState() {
  const QorBasicGameSettingsData& s = QorSettings::basicSettings;
  nlohmann::json j = {{"settings", data::WriteJson(s)},
                      {"currency", GameData::GetCurrency(eCurrencyType::coins)}};
  if (QorInHouseAds* ads = QorInHouseAds::instance.Get()) {
    nlohmann::json more = nlohmann::json::array();
    for (const auto& d : ads->moregamesAdData)
      more.push_back({{"appId", d->appId}, {"picture", d->sprite != nullptr}});
    j["inHouse"] = {{"disableAds", ads->disableAds},
                    {"bigAdLandscape", ads->bigAdData->sprite != nullptr},
                    {"bigAdPortrait", ads->bigAdDataPortrait->sprite != nullptr},
                    {"smallAd", ads->smallAdData->sprite != nullptr},
                    {"moreGames", more}};
  }
  if (QorUI* ui = QorUI::instance.Get()) {
    // The text is reported just while the toast can be seen; a hidden toast gives an empty string
    // even if its text is still set.
    const bool toast = ui->objToastMsg && ui->objToastMsg->activeInHierarchy();
    j["bigAdVisible"] = ui->IsBigAdActive();
    j["toast"] = toast && ui->textToastMsg ? ui->textToastMsg->text() : "";
    j["toastsShown"] = ui->toastsShown;
  }
  if (QorGames::gamesList) j["gamesList"] = QorGames::gamesList->gamesdata.size();
  return j;
}

}  // namespace

void OpenMoreGames() {
  QorUI* ui = QorUI::instance.Get();
  if (ui) ui->OpenMoreGamesPage();
}

void BuildPublisherServices() {
  // The root survives scene changes, so a later call finds the existing services and must not
  // build a second set.
  if (QorUI::instance) return;
  eng::DebugState::Register("publisher", PublisherState);
  const ServiceSettings& settings = ServiceSettings::Get();
  GameObject& root = PB::Canvas("QorServices", 50);
  root.AddComponent<DontDestroyOnLoad>();

  auto& qorSettings = root.AddComponent<QorSettings>();
  // The in-house picture path is appended to this same base without a separator, so the base has
  // to end in a slash. When it is empty, imglink keeps its own default.
  qorSettings.gameSettingsLink = settings.serviceBase;
  qorSettings.basicGameSettings.basicSettings = DefaultSettings();
  root.AddComponent<QorGames>().sitesBasicData = SiteTable();
  auto& inHouse = root.AddComponent<QorInHouseAds>();
  if (!settings.serviceBase.empty())
    inHouse.imglink = settings.serviceBase + "mobilegames/datagames/imgads/";
  auto& ui = root.AddComponent<QorUI>();
  root.AddComponent<QorShare>();
  auto& notifications = root.AddComponent<NotificationManager>();
  notifications._gameName = eng::Platform::ProductName();
  notifications._notifications = Reminders();

  // The picture areas are 9:16 and 16:9. In portrait the picture ends at y -740 and the download
  // button begins at -745, so a taller picture would run under the button.
  ui.bigAdContentP = BigAdVariant(root, ui, "BigAdPortrait", {900, 1600}, {0, -820});
  ui.bigAdContentL = BigAdVariant(root, ui, "BigAdLandscape", {1040, 585}, {0, -420});
  BuildToast(root, ui);

  eng::Ref<GameObject> rootRef = &root;
  // The function is stored in a component of the root, so it holds a handle to the root and gives
  // up if that is gone.
  ui.openMoreGamesPage = [rootRef] {
    if (!rootRef) return;
    // A page left from an earlier opening is removed first, so that two do not lie on top of each
    // other.
    GameObject* old = rootRef->FindChild("MoreGamesPage");
    if (old) eng::Destroy(old);
    GameObject& page = PB::Page(*rootRef, "MoreGamesPage");
    GameObject& panel = Panel(page, "Panel", {0, 0}, {1000, 1100});
    Ribbon(panel, "MORE GAMES", {0, 470}, PB::kOrange);
    PB::AddText(panel, "Hint", "Tap a game to see it in the store", {0, 330}, {900, 70}, 44,
                kPanelInk);
    // The viewport stays still and the row moves inside it. It cuts nothing off, which is why
    // MoreGamesRow hides icons itself.
    GameObject& viewport = GameObject::Create("Viewport", &panel);
    PB::Place(viewport, {0.5f, 0.5f}, {0, 20}, {920, 420});
    GameObject& row = GameObject::Create("Row", &viewport);
    PB::Place(row, {0.5f, 0.5f}, {0, 0}, {920, 420});
    auto& more = page.AddComponent<QorMoreGames>();
    more.iconTemplate = &IconTemplate(row);
    more.scrollPanelParent = &row.transform();
    auto& scroller = page.AddComponent<MoreGamesRow>();
    scroller.row = &eng::ui::RectTransform::Of(row);
    eng::Ref<MoreGamesRow> scrollRef = &scroller;
    // Both buttons use the same arrow shape; here just the icon is turned, so the button keeps its
    // orientation.
    auto& left = PB::AddIconButton(panel, "LeftBtn", SpriteShape::Arrow, {-330, -230}, 110);
    if (GameObject* arrow = left.gameObject().FindChild("Icon"))
      arrow->transform().SetLocalEulerAngles({0, 0, 180});
    // The left arrow moves the row to the right by one pitch, which brings back the previous icon;
    // Scroll stops it at the start.
    Bind(left, [scrollRef] {
      if (scrollRef) scrollRef->Scroll(MoreGamesRow::kPitch);
    });
    auto& right = PB::AddIconButton(panel, "RightBtn", SpriteShape::Arrow, {330, -230}, 110);
    Bind(right, [scrollRef] {
      if (scrollRef) scrollRef->Scroll(-MoreGamesRow::kPitch);
    });
    auto& empty = PB::AddText(panel, "Empty", "No games to show right now.\nPlease try later.",
                              {0, 0}, {860, 200}, 48, kPanelInk);
    // LayOut decides whether this message shows, once it knows if the row holds any icons.
    page.GetComponent<MoreGamesRow>()->emptyText = &empty;
    auto& close = IconLabelButton(panel, "CloseBtn", "CLOSE", SpriteShape::Cross, {0, -420},
                                  {440, 140}, PB::kPink);
    eng::Ref<GameObject> pageRef = &page;
    // Shared by the CLOSE button and the back key. QorUI is told first, while the page still
    // exists, and the handle test makes a repeated call skip the destroying.
    auto closePage = [pageRef] {
      if (QorUI* overlay = QorUI::instance.Get()) overlay->ButtonCloseMoreGames();
      if (pageRef) eng::Destroy(pageRef.Get());
    };
    Bind(close, closePage);
    page.AddComponent<BackKeyTarget>().onBack = closePage;
    // Comes last, so the components have their row, template and texts before the page goes live.
    page.SetActive(true);
  };
}

}  // namespace scenes
