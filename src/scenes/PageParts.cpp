/*
 * Assembles page widgets from PageBuilder primitives and hands back the object or component a
 * caller still has to work with, such as the value text to fill or the coin icon to aim at.
 * Shadows, rims and icons are taken out of raycasts, so they don't catch taps meant for what lies
 * beneath them. IconLabelButton and FitIconLabel find their parts by the child names "Label" and
 * "IconDisc", so those names must stay in step. Animate comes last, once the objects it sorts into
 * tween groups exist.
 */
#include "scenes/PageParts.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "progress/CoinsStatus.h"
#include "ui/BackKeyTarget.h"
#include "ui/ButtonSound.h"
#include "ui/PageBuilder.h"

namespace scenes::parts {

using eng::GameObject;
using PB = PageBuilder;

// Call it once per button, because a second call adds another listener and another ButtonSound.
eng::ui::Button& Bind(eng::ui::Button& button, std::function<void()> action) {
  button.onClick.AddListener(std::move(action));
  button.gameObject().AddComponent<ButtonSound>();
  return button;
}

void OnBack(GameObject& page, std::function<void()> action) {
  page.AddComponent<BackKeyTarget>().onBack = std::move(action);
}

// Sprites are shared between all callers with the same shape, alpha and corner, so changing a
// returned sprite changes every image that shows it. Entries are never dropped; pass a few fixed
// values, not an alpha that changes per frame.
eng::SpriteRef SoftShape(eng::SpriteShape shape, float alpha, float corner) {
  static std::map<std::tuple<eng::SpriteShape, float, float>, eng::SpriteRef> cache;
  // Looking up a new key inserts an empty entry, and the reference lets the block below fill it in
  // place.
  auto& sprite = cache[{shape, alpha, corner}];
  if (!sprite) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = "soft";
    s->shape = shape;
    s->cornerRadius = corner;
    s->thickness = 0.16f;
    s->tint = {1, 1, 1, alpha};
    sprite = std::move(s);
  }
  return sprite;
}

eng::ui::Image& Shape(GameObject& parent, const std::string& name, eng::SpriteShape shape,
                      glm::vec2 pos, glm::vec2 size, glm::vec4 colour) {
  auto& image = PB::AddImage(parent, name, PB::ShapeSprite(shape), pos, size, colour);
  image.SetRaycastTarget(false);
  return image;
}

GameObject& Panel(GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                  glm::vec4 colour) {
  // The panel object carries no picture of its own: the shadow and the face are its first
  // children, so that content added later draws over both and moves with them.
  GameObject& panel = GameObject::Create(name, &parent);
  PB::Place(panel, {0.5f, 0.5f}, pos, size);
  // The shadow has the face's size but sits 18 lower, so just a strip shows below the panel. Its
  // colour is fully opaque and the 0.35 lives in the sprite, or a fade ending at alpha 1 would
  // turn it solid.
  auto& shadow = PB::AddImage(panel, "Shadow", SoftShape(eng::SpriteShape::RoundedRect, 0.35f),
                              {0, -18}, size, {0, 0, 0, 1});
  // Lets the sprite stretch to the panel's size instead of keeping its own proportions.
  shadow.SetPreserveAspect(false);
  shadow.SetRaycastTarget(false);
  GameObject& face = PB::Card(panel, "Face", {0, 0}, size, colour);
  // A light rim along the top edge gives the panel some depth.
  auto& rim = PB::AddImage(face, "Rim", SoftShape(eng::SpriteShape::RoundedRect, 0.5f, 0.5f),
                           {0, size.y / 2 - 26}, {size.x - 80, 16}, PB::kWhite);
  // In a 900 by 1080 panel the rim is 820 wide and centred at y 514, which is 26 below the top
  // edge.
  rim.SetPreserveAspect(false);
  rim.SetRaycastTarget(false);
  return panel;
}

GameObject& Ribbon(GameObject& parent, const std::string& text, glm::vec2 pos, glm::vec4 colour,
                   float width) {
  GameObject& ribbon = PB::Card(parent, "Ribbon", pos, {width, 150}, colour);
  // The shine covers y 27 to 61 of a card that ends at 75, so it stays inside the upper half.
  auto& shine = PB::AddImage(ribbon, "Shine", SoftShape(eng::SpriteShape::RoundedRect, 0.14f, 0.5f),
                             {0, 44}, {width - 60, 34}, PB::kWhite);
  shine.SetPreserveAspect(false);
  shine.SetRaycastTarget(false);
  auto& title = PB::AddText(ribbon, "Title", text, {0, 0}, {width, 150}, 78);
  title.SetOutline(true);
  return ribbon;
}

// Label and value are placed from opposite ends of the row. At width 760 the label box spans -270
// to 30 and the value box 60 to 360; below 730 the two boxes would overlap.
eng::ui::Text& StatRow(GameObject& parent, const std::string& name, eng::SpriteShape icon,
                       glm::vec4 iconColour, const std::string& label, glm::vec2 pos, float width) {
  GameObject& row = PB::Card(parent, name, pos, {width, 104}, kRowFill);
  Shape(row, "Icon", icon, {-width / 2 + 70, 0}, {76, 76}, iconColour);
  auto& caption = PB::AddText(row, "Label", label, {-width / 2 + 260, 0}, {300, 90}, 50, kPanelInk);
  caption.SetAlignment(eng::ui::TextAlign::Left);
  auto& value = PB::AddText(row, "Value", "0", {width / 2 - 170, 0}, {300, 100}, 64, kPanelInk);
  value.SetAlignment(eng::ui::TextAlign::Right);
  return value;
}

eng::ui::Button& IconLabelButton(GameObject& parent, const std::string& name,
                                 const std::string& label, eng::SpriteShape icon, glm::vec2 pos,
                                 glm::vec2 size, glm::vec4 colour) {
  eng::ui::Button& button = PB::AddButton(parent, name, label, pos, size, colour);
  GameObject& obj = button.gameObject();
  // For a 620 by 140 button the disc is 95.2 across and centred at x -238.4, which leaves 24
  // between it and the left edge.
  const float disc = size.y * 0.68f;
  auto& back = Shape(obj, "IconDisc", eng::SpriteShape::Circle, {-size.x / 2 + disc * 0.5f + 24, 0},
                     {disc, disc}, {1, 1, 1, 1});
  back.SetSprite(SoftShape(eng::SpriteShape::Circle, 0.28f));
  Shape(back.gameObject(), "Icon", icon, {0, 0}, {disc * 0.6f, disc * 0.6f}, PB::kWhite);
  // Runs after the disc is placed, because the room for the label is measured from the disc's
  // rectangle.
  FitIconLabel(obj, {label});
  return button;
}

// The font can shrink here but never grow: it is measured at its current size, so a later call
// with shorter labels leaves it small. Pass all the texts together.
void FitIconLabel(GameObject& button, std::initializer_list<std::string_view> labels) {
  GameObject* label = button.FindChild("Label");
  GameObject* disc = button.FindChild("IconDisc");
  auto* text = label ? label->GetComponent<eng::ui::Text>() : nullptr;
  if (!text || !disc) return;
  const auto& discRect = eng::ui::RectTransform::Of(*disc);
  // With the 620 by 140 button, left is -184.8 and right is 296, so the label is centred at 55.6
  // with 480.8 of room. A text 600 wide at size 50 then gets size 40.
  const float left = discRect.anchoredPosition().x + discRect.sizeDelta().x / 2 + 6;
  const float right = eng::ui::RectTransform::Of(button).sizeDelta().x / 2 - 14;
  eng::ui::RectTransform::Of(*label).SetAnchoredPosition({(left + right) / 2, 0});
  eng::Font* font = eng::Font::Default();
  // The label is already centred by now; without a font or any room its size stays as it was,
  // which also keeps a zero or negative size from being set.
  if (!font || right <= left) return;
  float widest = 0;
  for (std::string_view l : labels)
    widest = std::max(widest, font->Measure(l, static_cast<float>(text->fontSize())).x);
  if (widest > right - left)
    text->SetFontSize(
        static_cast<int>(static_cast<float>(text->fontSize()) * (right - left) / widest));
}

eng::ui::Button& VideoButton(GameObject& parent, const std::string& name, const std::string& label,
                             glm::vec2 pos, glm::vec2 size, glm::vec4 colour) {
  eng::ui::Button& button =
      IconLabelButton(parent, name, label, eng::SpriteShape::Play, pos, size, colour);
  // The tag straddles the corner whatever the button's size: it reaches 12 past the right edge and
  // 17 above the top.
  GameObject& tag = PB::Card(button.gameObject(), "AdTag", {size.x / 2 - 30, size.y / 2 - 8},
                             {84, 50}, PB::kGold);
  PB::AddText(tag, "Text", "AD", {0, 0}, {84, 50}, 32, kPanelInk);
  if (auto* image = tag.GetComponent<eng::ui::Image>()) image->SetRaycastTarget(false);
  return button;
}

GameObject& Wallet(GameObject& page) {
  GameObject& pill = PB::Card(page, "Wallet", {0, 0}, {330, 110}, kPanelInk);
  // Card places the pill from the centre, so it is placed again from the top right corner, 200 to
  // the left and 110 down.
  PB::Place(pill, {1, 1}, {-200, -110}, {330, 110});
  auto& icon = Shape(pill, "CoinIcon", eng::SpriteShape::Coin, {-120, 0}, {96, 96}, PB::kGold);
  auto& total = PB::AddText(pill, "Total", "0", {40, 0}, {220, 100}, 60);
  total.SetOutline(true);
  pill.AddComponent<CoinsStatus>().txt = &total;
  return icon.gameObject();
}

namespace {
// Null entries are skipped, so a page may list an object it did not build.
void Fill(UiElementSet& set, const std::vector<GameObject*>& objs, float delay, float stagger) {
  for (GameObject* obj : objs)
    if (obj) set.elements.push_back(&obj->transform());
  set.Delay = delay;
  set.elementsDelay = stagger;
}
}  // namespace

// Adds a UIBase on every call, so use it once per page. ClosePopup looks for this component to
// choose between tweening out and switching off.
BaseGame::UIBase& Animate(GameObject& page, const Motion& motion) {
  auto& tween = page.AddComponent<BaseGame::UIBase>();
  Fill(tween.topElements, motion.top, 0, 0.05f);
  Fill(tween.bottomElements, motion.bottom, 0.15f, 0.08f);
  Fill(tween.leftElements, motion.left, 0.1f, 0.06f);
  Fill(tween.rightElements, motion.right, 0.1f, 0.06f);
  Fill(tween.onlyFadeElements, motion.fade, 0.05f, 0.02f);
  Fill(tween.scaleElements, motion.scale, 0.2f, 0.08f);
  tween.leftElements.distance = tween.rightElements.distance = 1100;
  tween.topElements.distance = 700;
  tween.bottomElements.distance = 900;
  // The loop at the end leaves this group out, so growing keeps 0.45 while the other five groups
  // get 0.3.
  tween.scaleElements.time = 0.45f;
  for (eng::ui::Button* b : motion.buttons)
    if (b) tween.buttons.push_back(b);
  // Closing is quick: the groups go out together and the page switches off after them.
  for (UiElementSet* set : {&tween.topElements, &tween.bottomElements, &tween.leftElements,
                            &tween.rightElements, &tween.onlyFadeElements})
    set->time = 0.3f;
  return tween;
}

}  // namespace scenes::parts
