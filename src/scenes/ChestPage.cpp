// The race scene's chest page: nine chests that pulse until picked, three key icons that go
// one per opening, the prize of the last chest, the offer of three more keys and the way back to
// the level-complete page.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "scenes/CharacterPages.h"
#include "scenes/PageParts.h"
#include "ui/ChestHandler.h"
#include "ui/GameAudio.h"
#include "ui/PageBuilder.h"
#include "ui/UiHandler.h"
#include "ui/sounds/GameClips.h"

namespace scenes {

using BaseGame::UiHandler;
using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;
using namespace parts;

namespace {

constexpr glm::vec4 kChestWood{0.78f, 0.42f, 0.16f, 1.0f};
constexpr glm::vec4 kGlow{1.0f, 0.93f, 0.55f, 1.0f};

// Pops its object in whenever it is switched on (the coins rising out of an opened chest).
class PopOnEnable : public eng::ComponentT<PopOnEnable> {
 public:
  float rise = 40;
  void OnEnable() override {
    eng::Transform& t = transform();
    eng::Tween::Kill(t, true);
    t.SetLocalScale(eng::Vec3(1));
    eng::Tween::Scale(t, eng::Vec3(0), 0.45f).From().SetEase(eng::Ease::OutBack);
    eng::Tween::LocalMoveY(t, t.localPosition().y - rise, 0.45f).From().SetEase(eng::Ease::OutBack);
  }
};

// A flash of light over an opened chest: grows, turns and fades, then its copy is destroyed.
class UiBurst : public eng::ComponentT<UiBurst> {
 public:
  void OnEnable() override {
    eng::Transform& t = transform();
    t.SetLocalScale(eng::Vec3(0.4f));
    eng::Tween::Scale(t, eng::Vec3(1.8f), 0.8f).SetEase(eng::Ease::OutCubic);
    eng::Tween::LocalRotate(t, {0, 0, 90}, 0.8f);
    if (auto* image = GetComponent<eng::ui::Image>()) eng::Tween::Fade(*image, 0, 0.8f);
  }
};

eng::Transform& BuildChest(GameObject& grid, int i, ChestHandler& handler) {
  const int col = i % 3, row = i / 3;
  auto& button = PB::AddButton(grid, "Chest" + std::to_string(i + 1), "",
                               {(col - 1) * 290.0f, (1 - row) * 270.0f}, {250, 230}, kRowFill);
  GameObject& chest = button.gameObject();
  // "Chest selection" first, so it lights the slot behind the chest drawn over it.
  auto& selection = Shape(chest, "Chest selection", SpriteShape::Circle, {0, 0}, {230, 230}, kGlow);
  Shape(chest, "Body", SpriteShape::Chest, {0, -6}, {190, 170}, kChestWood);
  GameObject& coins = GameObject::Create("coin icon", &chest);
  PB::Place(coins, {0.5f, 0.5f}, {0, 40}, {140, 140});
  Shape(coins, "Rays", SpriteShape::Star, {0, 0}, {150, 150}, {1, 1, 1, 0.8f});
  Shape(coins, "Coin", SpriteShape::Coin, {0, 0}, {100, 100}, PB::kGold);
  coins.AddComponent<PopOnEnable>();
  coins.SetActive(false);
  auto& prize = PB::AddText(chest, "prizeTxt", "", {0, -78}, {240, 70}, 52, PB::kGold);
  prize.SetOutline(true);
  prize.SetRaycastTarget(false);
  selection.gameObject().SetActive(false);
  eng::Ref<ChestHandler> ref = &handler;
  eng::Ref<eng::Transform> tr = &chest.transform();
  Bind(button, [ref, tr] {
    if (ref && tr) ref->OpenChest(*tr);
  });
  return chest.transform();
}

}  // namespace

GameObject& BuildChestPage(GameObject& canvas, UiHandler& c) {
  GameObject& page = PB::Page(canvas, "ChestPage");
  GameObject& walletIcon = Wallet(page);
  GameObject& wallet = *walletIcon.parent();
  GameObject& panel = Panel(page, "Panel", {0, 20}, {980, 1320});
  GameObject& ribbon = Ribbon(page, "TREASURE!", {0, 700}, PB::kOrange, 700);
  auto& handler = page.AddComponent<ChestHandler>();

  GameObject& hint = GameObject::Create("Hint", &panel);
  PB::Place(hint, {0.5f, 0.5f}, {0, 560}, {900, 80});
  PB::AddText(hint, "Text", "Pick 3 chests!", {0, 0}, {900, 80}, 56, kPanelInk);
  handler.toHide = &hint;
  for (int k = 0; k < 3; ++k) {
    const float x = (static_cast<float>(k) - 1) * 110;
    Shape(panel, "KeySlot" + std::to_string(k + 1), SpriteShape::Circle, {x, 455}, {96, 96}, kSlot);
    handler.keys.push_back(&Shape(panel, "Key" + std::to_string(k + 1), SpriteShape::Key, {x, 455},
                                  {80, 80}, PB::kGold));
  }
  GameObject& grid = GameObject::Create("ChestGrid", &panel);
  PB::Place(grid, {0.5f, 0.5f}, {0, -20}, {900, 800});
  handler.chestGrid = &grid;
  for (int i = 0; i < 9; ++i) BuildChest(grid, i, handler);

  // The last prize takes the hint's place once the first chest is open.
  auto& reward = PB::AddText(panel, "RewardTxt", "", {0, 560}, {600, 110}, 96, PB::kGold);
  reward.SetOutline(true);
  handler.rewardTxt = &reward;
  auto& offer = VideoButton(panel, "MoreKeysBtn", "3 MORE KEYS", {0, -520}, {640, 130}, kPurple);
  eng::Ref<ChestHandler> ref = &handler;
  Bind(offer, [ref] {
    if (ref) ref->RequestNewBatch();
  });
  offer.gameObject().SetActive(false);
  handler.watchVideoForKeys = &offer.gameObject();

  auto& flash = Shape(page, "OpenFlash", SpriteShape::Star, {0, 0}, {220, 220}, kGlow);
  flash.gameObject().AddComponent<UiBurst>();
  flash.gameObject().SetActive(false);
  handler.effect = &flash.gameObject();
  auto& coin = Shape(page, "FlyingCoin", SpriteShape::Coin, {0, 0}, {80, 80}, PB::kGold);
  auto& chime = coin.gameObject().AddComponent<eng::AudioSource>();
  chime.SetClip(GameClips::CoinChime());
  chime.SetVolume(kEffectVolume);
  chime.SetPlayOnAwake(false);  // each copy chimes when the flight says, not as it appears
  coin.gameObject().SetActive(false);
  handler.coinRef = &coin.gameObject();
  handler.destinatioPoint = &walletIcon;

  auto& back = IconLabelButton(page, "ContinueBtn", "CONTINUE", SpriteShape::Arrow, {0, -720},
                               {640, 160}, PB::kGreen);
  Bind(back, [ref] {
    if (ref) ref->ShowLC();
  });
  back.gameObject().SetActive(false);
  handler.backBtn = &back.gameObject();
  // The back key leaves only when the page offers the way out (after a prize has been paid).
  eng::Ref<GameObject> backRef = &back.gameObject();
  OnBack(page, [ref, backRef] {
    if (ref && backRef && backRef->activeSelf()) ref->ShowLC();
  });
  Animate(page,
          {.top = {&ribbon}, .fade = {&wallet}, .scale = {&panel}, .buttons = {&offer, &back}});
  (void)c;
  return page;
}

}  // namespace scenes
