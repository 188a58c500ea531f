// The race scene's character pages: the character page inside page 3 (the showcase of the
// centred runner, the scrolling row of entries with their prices and video buttons), and page 6,
// the store that also serves as the character-unlock page (the offered runner turning on a stand).

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/FishesHandler.h"
#include "race/GameManager.h"
#include "scenes/BuiltOnFirstShow.h"
#include "scenes/CharacterPages.h"
#include "scenes/CharacterPortrait.h"
#include "scenes/PageParts.h"
#include "ui/PageAds.h"
#include "ui/PageBuilder.h"
#include "ui/UiHandler.h"
#include "ui/UpgradeHandler.h"
#include "ui/WatchVideoCoins.h"

namespace scenes {

using BaseGame::UiHandler;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

constexpr glm::vec4 kCardFill{0.93f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 kSelectedGreen{0.25f, 0.80f, 0.35f, 1.0f};
constexpr glm::vec4 kStage{0.80f, 0.86f, 1.0f, 1.0f};

// A flat oval (stands and floors under the runners).
eng::ui::Image& Ellipse(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                        glm::vec4 colour) {
  // A fully rounded rectangle: the circle sprite keeps its aspect.
  auto& image = PB::AddImage(parent, name, PB::Rounded(0.5f), pos, size, colour);
  image.SetPreserveAspect(false);
  image.SetRaycastTarget(false);
  return image;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The price button's look follows its text: a price in gold with a coin, "Select" in green,
// "Selected" in the quiet blue of a chosen runner.
class PriceBadge : public eng::ComponentT<PriceBadge> {
 public:
  eng::Ref<eng::ui::Text> label;
  eng::Ref<eng::ui::Image> face, coin;
  void OnUpdate() override {
    if (!label) return;
    const std::string& text = label->text();
    const bool price = IsNumber(text);
    if (coin) coin->SetEnabled(price);
    if (face) face->SetColor(price ? PB::kOrange : text == "Selected" ? PB::kBlue : kSelectedGreen);
    if (auto* rect = &eng::ui::RectTransform::Of(label->gameObject()))
      rect->SetAnchoredPosition({price ? 26.0f : 0.0f, 0});
  }
};

// The row of entries reads as a carousel: the centred entry full size, its neighbours smaller
// and fading toward the panel's edges, entries beyond them hidden and untouchable.
class RowCarousel : public eng::ComponentT<RowCarousel> {
 public:
  eng::Ref<GameObject> row, prev, next;
  eng::Ref<UpgradeHandler> page;
  std::vector<eng::Ref<GameObject>> entries;
  void OnUpdate() override {
    if (!row) return;
    if (page) {
      const int centred = page->CentredEntry();
      if (prev) prev->SetActive(centred > 0);
      if (next) next->SetActive(centred + 1 < static_cast<int>(entries.size()));
    }
    const float rowX = row->transform().localPosition().x;
    for (auto& entry : entries) {
      if (!entry) continue;
      const float d =
          std::fabs(rowX + entry->transform().localPosition().x) / UpgradeHandler::kEntryStep;
      const float alpha = std::clamp((1.6f - d) * 2.5f, 0.0f, 1.0f);
      entry->transform().SetLocalScale(eng::Vec3(1.0f - 0.14f * std::min(d, 1.5f)));
      if (auto* group = entry->GetComponent<eng::ui::CanvasGroup>()) {
        group->SetAlpha(alpha);
        group->SetBlocksRaycasts(alpha > 0.5f);
        group->SetInteractable(alpha > 0.5f);
      }
    }
  }
};

// The big runner above the row: the portrait and name of the centred entry.
class Showcase : public eng::ComponentT<Showcase> {
 public:
  eng::Ref<UpgradeHandler> page;
  std::vector<eng::Ref<GameObject>> portraits;
  std::vector<std::string> names;
  eng::Ref<eng::ui::Text> name;
  int shown = -1;
  void OnEnable() override { shown = -1; }
  void OnUpdate() override {
    const int centred = page ? page->CentredEntry() : 0;
    if (centred == shown) return;
    shown = centred;
    for (std::size_t i = 0; i < portraits.size(); ++i)
      if (portraits[i]) portraits[i]->SetActive(static_cast<int>(i) == centred);
    if (name && centred < static_cast<int>(names.size())) name->SetText(names[centred]);
    if (centred < static_cast<int>(portraits.size()) && portraits[centred])
      eng::Tween::PunchScale(portraits[centred]->transform(), eng::Vec3(0.08f), 0.3f, 4, 1);
  }
};

eng::ui::Button& PriceButton(GameObject& entry, glm::vec2 pos) {
  auto& button = PB::AddButton(entry, "priceBtn", "0", pos, {236, 84}, PB::kOrange);
  auto& coin = Shape(button.gameObject(), "Coin", SpriteShape::Coin, {-84, 0}, {50, 50}, PB::kGold);
  auto& badge = button.gameObject().AddComponent<PriceBadge>();
  badge.label = button.gameObject().FindChild("Label")->GetComponent<eng::ui::Text>();
  badge.label->SetFontSize(40);
  badge.face = button.gameObject().FindChild("Face")->GetComponent<eng::ui::Image>();
  badge.coin = &coin;
  return button;
}

GameObject& BuildEntry(GameObject& row, int i, const race::CharacterDef& def,
                       UpgradeHandler& page) {
  eng::Ref<UpgradeHandler> handler = &page;
  GameObject& entry = GameObject::Create("Entry" + std::to_string(i), &row);
  PB::Place(entry, {0.5f, 0.5f}, {UpgradeHandler::kEntryStep * static_cast<float>(i) + 360, 0},
            {270, 380});
  entry.AddComponent<eng::ui::CanvasGroup>();
  GameObject& mark = PB::Card(entry, "SelectedMark", {0, 0}, {286, 396}, kSelectedGreen);
  auto& card = PB::AddButton(entry, "Card", "", {0, 0}, {266, 376}, kCardFill);
  if (GameObject* shadow = card.gameObject().FindChild("Shadow")) shadow->SetActive(false);
  eng::Ref<eng::Transform> tr = &entry.transform();
  Bind(card, [handler, tr, i] {
    if (!handler || !tr) return;
    handler->SelectFish(*tr);
    handler->ScrollRow(i - handler->CentredEntry());
  });
  Ellipse(entry, "Floor", {0, -38}, {170, 26}, kStage);
  BuildPortrait(entry, def, {0, 60}, 200);
  auto& name = PB::AddText(entry, "Name", def.name, {0, -70}, {260, 50}, 34, kPanelInk);
  name.SetRaycastTarget(false);
  auto& price = PriceButton(entry, {0, -134});
  Bind(price, [handler, i] {
    if (handler) handler->BuyChar(i);
  });
  auto& video = VideoButton(entry, "VideoBtn", "FREE", {0, 152}, {210, 70}, PB::kBlue);
  Bind(video, [handler, tr] {
    if (handler && tr) handler->WatchToUnlockMe(*tr);
  });
  GameObject& check = PB::Card(mark, "Check", {-112, 166}, {64, 64}, kSelectedGreen);
  Shape(check, "Tick", SpriteShape::Check, {0, 0}, {40, 40}, PB::kWhite);
  mark.SetActive(false);
  return entry;
}

// The character page comes in like the other pages (the ribbon drops, the panel grows, the
// buttons rise) but closes at once, as the try-again panel that shares its page needs.
class FrameIntro : public eng::ComponentT<FrameIntro> {
 public:
  static constexpr float kSettle = 0.45f;
  eng::Ref<GameObject> ribbon, panel;
  std::vector<eng::Ref<GameObject>> rising;
  /// Blocked while they move, so a tap cannot miss a button sliding under the finger.
  std::vector<eng::Ref<eng::ui::Button>> buttons;
  void OnEnable() override {
    Block();
    Invoke(&FrameIntro::Settled, kSettle);
    if (panel) {
      eng::Tween::Kill(panel->transform(), true);
      eng::Tween::Scale(panel->transform(), eng::Vec3(0.6f), 0.4f)
          .From()
          .SetEase(eng::Ease::OutBack);
    }
    Slide(ribbon, 500);
    for (auto& obj : rising) Slide(obj, -600);
  }
  void OnDisable() override { Settled(); }
  // Only the buttons this intro blocked come back (a spent offer stays off).
  void Settled() {
    for (auto& b : blocked_)
      if (b) b->SetInteractable(true);
    blocked_.clear();
  }

 private:
  void Block() {
    Settled();
    for (auto& b : buttons)
      if (b && b->interactable()) {
        b->SetInteractable(false);
        blocked_.push_back(b);
      }
  }
  std::vector<eng::Ref<eng::ui::Button>> blocked_;
  static void Slide(const eng::Ref<GameObject>& obj, float by) {
    if (!obj) return;
    eng::Transform& t = obj->transform();
    eng::Tween::Kill(t, true);
    eng::Tween::LocalMoveY(t, t.localPosition().y + by, 0.4f).From().SetEase(eng::Ease::OutBack);
  }
};

// Page 3's play and back buttons: back to the race when the page was opened over it, on to the
// next race after a level.
class CharacterFrameExits : public eng::ComponentT<CharacterFrameExits> {
 public:
  eng::Ref<UiHandler> controller;
  eng::Ref<GameObject> playBtn, backBtn;
  bool overRace = false;
  void OnEnable() override {
    if (controller) {
      const int below = controller->lastPageIndex;
      if (below == 0)
        overRace = true;
      else if (below != 6)
        overRace = false;  // the store returns to whatever was there
      if (BaseGame::UIHandlerBase::showFishUnlockOnLc) overRace = true;
    }
    if (playBtn) playBtn->SetActive(!overRace);
    if (backBtn) backBtn->SetActive(overRace);
  }
};

// Switches its pages on and off again when its own object is created with the scene. That is
// no showing: contents built on first show stay unbuilt.
class CreatePagesWithScene : public eng::ComponentT<CreatePagesWithScene> {
 public:
  std::vector<eng::Ref<GameObject>> pages;
  void OnCreate() override {
    const bool paused = BaseGame::GameManager::isPause;
    for (auto& page : pages) {
      if (!page || page->activeSelf()) continue;
      const auto lazy = page->GetComponentsInChildren<BuiltOnFirstShow>(true);
      for (BuiltOnFirstShow* part : lazy) part->held = true;
      page->SetActive(true);
      page->SetActive(false);
      for (BuiltOnFirstShow* part : lazy) part->held = false;
    }
    BaseGame::GameManager::isPause = paused;
  }
};

}  // namespace

void CreateWithScene(GameObject& host, GameObject& page) {
  auto* creator = host.GetComponent<CreatePagesWithScene>();
  if (!creator) creator = &host.AddComponent<CreatePagesWithScene>();
  creator->pages.push_back(&page);
}

GameObject& BuildCharacterFrame(GameObject& page, UiHandler& c,
                                const std::vector<race::CharacterDef>& roster) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& frame = GameObject::Create("CharacterFrame", &page);
  eng::ui::RectTransform::Of(frame);
  frame.SetActive(false);  // the page is created on its first opening, with its entries in place
  GameObject& wallet = Wallet(frame);
  auto& shop = PB::AddIconButton(frame, "ShopBtn", SpriteShape::Chest, {0, 0}, 120, kPurple);
  PB::Place(shop.gameObject(), {0, 1}, {110, -110}, {120, 120});
  Bind(shop, [ref] {
    if (ref) ref->OpenStore(3);
  });
  GameObject& panel = Panel(frame, "Panel", {0, 10}, {980, 1200});
  Ribbon(frame, "RUNNERS", {0, 640}, PB::kPink, 700);

  auto& handler = frame.AddComponent<UpgradeHandler>();
  // The showcase: the centred runner large on its stage.
  Shape(panel, "Glow", SpriteShape::Circle, {0, 290}, {520, 520}, kRowFill);
  Ellipse(panel, "Stage", {0, 62}, {400, 70}, kPurple);
  Ellipse(panel, "StageTop", {0, 74}, {370, 48}, kStage);
  GameObject& show = GameObject::Create("Showcase", &panel);
  PB::Place(show, {0.5f, 0.5f}, {0, 290}, {500, 500});
  auto& showcase = show.AddComponent<Showcase>();
  showcase.page = &handler;
  for (const race::CharacterDef& def : roster) {
    GameObject& portrait = BuildPortrait(show, def, {0, 0}, 440);
    if (auto* turn = portrait.GetComponent<PortraitTurn>()) turn->SetEnabled(true);
    showcase.portraits.push_back(&portrait);
    showcase.names.push_back(def.name);
  }
  showcase.name = &PB::AddText(panel, "Name", "", {0, -10}, {700, 90}, 70, kPanelInk);

  // The row of entries, one per character; positions match MoveToLatestVideoChar.
  GameObject& row = GameObject::Create("UpgradePanel", &panel);
  PB::Place(row, {0.5f, 0.5f}, {UpgradeHandler::RowPositionFor(1), -330}, {0, 0});
  auto& carousel = panel.AddComponent<RowCarousel>();
  carousel.row = &row;
  const int count = std::min<int>(static_cast<int>(roster.size()), 20);
  for (int i = 0; i < count; ++i) {
    GameObject& entry = BuildEntry(row, i, roster[i], handler);
    handler.upgrades.push_back(&entry);
    carousel.entries.push_back(&entry);
  }
  handler._upgradePanel = &row;
  auto& left = PB::AddIconButton(panel, "PrevBtn", SpriteShape::Arrow, {-430, -330}, 100, kPurple);
  left.transform().SetLocalEulerAngles({0, 0, 180});
  Bind(left, [ref = eng::Ref<UpgradeHandler>(&handler)] {
    if (ref) ref->ScrollRow(-1);
  });
  auto& right =
      PB::AddIconButton(panel, "NextRunnerBtn", SpriteShape::Arrow, {430, -330}, 100, kPurple);
  Bind(right, [ref = eng::Ref<UpgradeHandler>(&handler)] {
    if (ref) ref->ScrollRow(1);
  });
  carousel.page = &handler;
  carousel.prev = &left.gameObject();
  carousel.next = &right.gameObject();

  // Free coins for a video (reward type 3), once per visit to the race.
  auto& coinsOffer = VideoButton(frame, "CoinsVideoBtn", "+1000", {0, 0}, {320, 100}, PB::kBlue);
  PB::Place(coinsOffer.gameObject(), {0.5f, 1}, {0, -110}, {320, 100});
  Bind(coinsOffer, [] { PageAds::RequestRewarded(3); });
  handler.resultBtn = &coinsOffer;

  // The page's coin flight starts at a hidden coin over the showcase and ends at the wallet.
  auto& coin = Shape(frame, "FlyingCoin", SpriteShape::Coin, {0, 300}, {80, 80}, PB::kGold);
  coin.gameObject().SetActive(false);
  handler.coinRef = &coin.gameObject();
  handler.destinatioPoint = &wallet;

  auto& play = IconLabelButton(frame, "PlayBtn", "PLAY", SpriteShape::Play, {0, -700}, {640, 170},
                               PB::kGreen);
  Bind(play, [ref] {
    if (ref) ref->OnNextFun();
  });
  auto& back = IconLabelButton(frame, "BackBtn", "BACK", SpriteShape::Arrow, {0, -700}, {640, 170},
                               PB::kBlue);
  Bind(back, [ref] {
    if (ref) ref->CloseFishSelection();
  });
  auto& intro = frame.AddComponent<FrameIntro>();
  intro.ribbon = frame.FindChild("Ribbon");
  intro.panel = &panel;
  intro.rising = {&play.gameObject(), &back.gameObject()};
  for (auto* b : frame.GetComponentsInChildren<eng::ui::Button>(true)) intro.buttons.push_back(b);
  auto& exits = frame.AddComponent<CharacterFrameExits>();
  exits.controller = &c;
  exits.playBtn = &play.gameObject();
  exits.backBtn = &back.gameObject();
  return frame;
}

namespace {

// Page 6 in its two roles: opened as a page it is the store (its back button returns to the page
// recorded for it); switched on over the level-complete page it offers the next runner.
class StoreRole : public eng::ComponentT<StoreRole> {
 public:
  eng::Ref<UiHandler> controller;
  eng::Ref<race::FishesHandler> fishes;
  eng::Ref<eng::ui::Text> title, offerName, offerHint;
  eng::Ref<eng::ui::Button> unlockBtn;
  eng::Ref<GameObject> storeBack, unlockLater, allRunners, offer, allUnlocked;
  std::vector<std::string> names;

  bool AsStore() const { return controller && controller->currentPageIndex == 6; }

  void OnEnable() override {
    const bool store = AsStore();
    if (title) title->SetText(store ? "STORE" : "NEW RUNNER!");
    if (storeBack) storeBack->SetActive(store);
    if (unlockLater) unlockLater->SetActive(!store);
    if (allRunners) allRunners->SetActive(!store);
    const int next = race::FishesHandler::FirstLocked();
    if (offer) offer->SetActive(next >= 0);
    if (allUnlocked) allUnlocked->SetActive(next < 0);
    if (offerName && next >= 0 && next < static_cast<int>(names.size()))
      offerName->SetText(names[next]);
    if (unlockBtn) {
      unlockBtn->SetInteractable(next >= 0);
      if (auto* label = unlockBtn->gameObject().FindChild("Label"))
        label->GetComponent<eng::ui::Text>()->SetText("UNLOCK");
    }
  }
};

}  // namespace

GameObject& BuildStorePage(GameObject& canvas, UiHandler& c,
                           const std::vector<race::CharacterDef>& roster) {
  eng::Ref<UiHandler> ref = &c;
  GameObject& page = PB::Page(canvas, "StorePage");
  GameObject& walletIcon = Wallet(page);
  GameObject& wallet = *walletIcon.parent();
  GameObject& panel = Panel(page, "Panel", {0, 20}, {960, 1200});
  GameObject& ribbon = Ribbon(page, "STORE", {0, 640}, kPurple, 720);
  auto& role = page.AddComponent<StoreRole>();
  role.controller = &c;
  role.title = ribbon.FindChild("Title")->GetComponent<eng::ui::Text>();

  // The runner on offer: the lowest locked one, turning on its stand.
  GameObject& offer = GameObject::Create("Offer", &panel);
  PB::Place(offer, {0.5f, 0.5f}, {0, 0}, {960, 1200});
  Shape(offer, "Glow", SpriteShape::Circle, {0, 300}, {540, 540}, kRowFill);
  auto& rays =
      Shape(offer, "Rays", SpriteShape::Star, {0, 300}, {640, 640}, {1, 0.82f, 0.25f, 0.3f});
  eng::Tween::LocalRotate(rays.transform(), {0, 0, 360}, 24)
      .SetLoops(-1)
      .SetEase(eng::Ease::Linear);
  Ellipse(offer, "Stand", {0, 70}, {420, 74}, kPurple);
  Ellipse(offer, "StandTop", {0, 84}, {390, 50}, kStage);
  GameObject& models = GameObject::Create("Fishes", &offer);
  PB::Place(models, {0.5f, 0.5f}, {0, 300}, {500, 500});
  auto& fishes = models.AddComponent<race::FishesHandler>();
  fishes.fishUnlockPage = true;
  for (const race::CharacterDef& def : roster) {
    GameObject& portrait = BuildPortrait(models, def, {0, 0}, 440);
    if (auto* turn = portrait.GetComponent<PortraitTurn>()) turn->SetEnabled(true);
    portrait.SetActive(false);
    fishes.fishes.push_back(&portrait);
    role.names.push_back(def.name);
  }
  role.fishes = &fishes;
  role.offer = &offer;
  role.offerName = &PB::AddText(offer, "Name", "", {0, 10}, {800, 90}, 74, kPanelInk);
  role.offerHint =
      &PB::AddText(offer, "Hint", "Watch a video to unlock!", {0, -60}, {860, 60}, 44, kPanelInk);
  auto& unlock = VideoButton(offer, "UnlockBtn", "UNLOCK", {0, -170}, {600, 140}, PB::kGreen);
  eng::Ref<eng::ui::Button> unlockRef = &unlock;
  Bind(unlock, [unlockRef] {
    UpgradeHandler* upgrades = UpgradeHandler::Instance.Get();
    if (upgrades && unlockRef) upgrades->WatchToUnlockChar(*unlockRef);
  });
  role.unlockBtn = &unlock;
  GameObject& done = GameObject::Create("AllUnlocked", &panel);
  PB::Place(done, {0.5f, 0.5f}, {0, 0}, {960, 1200});
  Shape(done, "Trophy", SpriteShape::Trophy, {0, 280}, {300, 300}, PB::kGold);
  PB::AddText(done, "Text", "Every runner is yours!", {0, 60}, {860, 80}, 60, kPanelInk);
  role.allUnlocked = &done;

  // Free coins for a video.
  GameObject& coins = PB::Card(panel, "FreeCoins", {0, -390}, {820, 220}, PB::kGold);
  Shape(coins, "Coins", SpriteShape::Coin, {-300, 0}, {150, 150}, {1.0f, 0.66f, 0.1f, 1});
  PB::AddText(coins, "Amount", "+1000", {-95, 0}, {260, 110}, 70, kPanelInk);
  auto& free = VideoButton(coins, "FreeCoinsBtn", "FREE", {235, 0}, {270, 120}, PB::kBlue);
  auto& offerCoins = coins.AddComponent<WatchVideoCoins>();
  auto& flying = Shape(page, "FlyingCoin", SpriteShape::Coin, {0, 0}, {80, 80}, PB::kGold);
  flying.gameObject().SetActive(false);
  offerCoins.coinRef = &flying.gameObject();
  offerCoins.genPoint = &coins.FindChild("Coins")->transform();
  offerCoins.destinPoint = &walletIcon.transform();
  eng::Ref<WatchVideoCoins> offerRef = &offerCoins;
  Bind(free, [offerRef] {
    if (offerRef) offerRef->WatchVideoToGetCoins();
  });

  auto& back = IconLabelButton(page, "CloseBtn", "BACK", SpriteShape::Arrow, {0, -700}, {600, 160},
                               PB::kBlue);
  Bind(back, [ref] {
    if (ref) ref->CloseStore();
  });
  auto& later = PB::AddButton(page, "LaterBtn", "Later", {-270, -700}, {340, 150}, kSlot);
  Bind(later, [ref] {
    if (ref) ref->HideFishUnlock();
  });
  auto& all = IconLabelButton(page, "AllRunnersBtn", "RUNNERS", SpriteShape::Star, {180, -700},
                              {520, 150}, PB::kPink);
  Bind(all, [ref] {
    if (ref) ref->ShowFishSelectionFromFishUnlock();
  });
  // The back key leaves the page the way its visible button does.
  eng::Ref<StoreRole> roleRef = &role;
  OnBack(page, [ref, roleRef] {
    if (!ref || !roleRef) return;
    if (roleRef->AsStore())
      ref->CloseStore();
    else
      ref->HideFishUnlock();
  });
  role.storeBack = &back.gameObject();
  role.unlockLater = &later.gameObject();
  role.allRunners = &all.gameObject();
  Animate(page, {.top = {&ribbon},
                 .bottom = {&back.gameObject(), &later.gameObject(), &all.gameObject()},
                 .fade = {&wallet},
                 .scale = {&panel},
                 .buttons = {&unlock, &free, &back, &later, &all}});
  return page;
}

}  // namespace scenes
