/*
 * Assembles UI pages from nested game objects: a canvas at the root, pages under it, and cards,
 * buttons, texts and images inside those. The widget makers create a child object, position it
 * through Place, add their components and hand back a reference the caller can adjust further.
 * Rounded and shape sprites come from caches that last as long as the process, so many widgets
 * share one sprite. What differs between widgets, such as colour, is therefore set on the widget
 * and not on the sprite.
 */
#include "ui/PageBuilder.h"

#include <map>
#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using eng::GameObject;
using eng::ui::RectTransform;

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kShadowColour{0.0f, 0.0f, 0.0f, 1.0f};

// The shadow's transparency lives in the sprite's tint, not in the widget colour: page fades
// bring every widget colour to full alpha.
eng::SpriteRef ShadowSprite() {
  // Built on the first call and then shared by every button's shadow, so a change to it would show
  // under all of them.
  static eng::SpriteRef sprite = [] {
    auto s = std::make_shared<eng::Sprite>();
    s->name = "shadow";
    s->shape = eng::SpriteShape::RoundedRect;
    s->cornerRadius = 0.32f;
    s->tint = {1, 1, 1, 0.28f};
    return s;
  }();
  return sprite;
}
}  // namespace

void PageBuilder::Place(GameObject& obj, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  // Both anchors are the same point, so the object keeps exactly `size` whatever its parent's
  // size, and `pos` runs from that point to the object's centre.
  RectTransform::Of(obj).Set(anchor, anchor, kCentre, pos, size);
}

eng::SpriteRef PageBuilder::Rounded(float cornerRadius) {
  static std::map<float, eng::SpriteRef> cache;
  // The lookup adds an empty entry for a new radius, and the reference lets the block below fill
  // it in place. Cards (0.12) and buttons (0.32) thus end up with one sprite each.
  auto& sprite = cache[cornerRadius];
  if (!sprite) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = "rounded";
    s->shape = eng::SpriteShape::RoundedRect;
    s->cornerRadius = cornerRadius;
    sprite = std::move(s);
  }
  return sprite;
}

eng::SpriteRef PageBuilder::ShapeSprite(eng::SpriteShape shape) {
  static std::map<eng::SpriteShape, eng::SpriteRef> cache;
  auto& sprite = cache[shape];
  if (!sprite) sprite = eng::Sprite::Shape("shape", shape);
  return sprite;
}

GameObject& PageBuilder::Canvas(const std::string& name, int sortOrder) {
  GameObject& obj = GameObject::Create(name);
  obj.AddComponent<eng::ui::Canvas>().SetSortOrder(sortOrder);
  RectTransform::Of(obj);
  return obj;
}

GameObject& PageBuilder::Page(GameObject& canvas, const std::string& name, glm::vec4 backdrop) {
  GameObject& page = GameObject::Create(name, &canvas);
  // Switched off before anything is added, so the caller can fill the page unseen and open it when
  // it is ready.
  page.SetActive(false);
  RectTransform::Of(page);  // stretched over the whole canvas
  // A clear page (the HUD) has no backdrop, so presses reach the game through it.
  if (backdrop.a > 0) page.AddComponent<eng::ui::Image>().SetColor(backdrop);
  return page;
}

eng::ui::Text& PageBuilder::Title(GameObject& page, const std::string& text) {
  auto& title = AddText(page, "Title", text, {0, -230}, {1000, 170}, 104, kGold);
  // AddText anchors to the parent's centre, so the title is placed again from the top edge. With
  // its centre 230 below the edge and a height of 170, it covers 145 to 315 below the top.
  Place(title.gameObject(), {0.5f, 1.0f}, {0, -230}, {1000, 170});
  return title;
}

GameObject& PageBuilder::Card(GameObject& parent, const std::string& name, glm::vec2 pos,
                              glm::vec2 size, glm::vec4 colour) {
  GameObject& card = GameObject::Create(name, &parent);
  Place(card, kCentre, pos, size);
  auto& image = card.AddComponent<eng::ui::Image>();
  image.SetSprite(Rounded(0.12f));
  image.SetColor(colour);
  return card;
}

eng::ui::Button& PageBuilder::AddButton(GameObject& parent, const std::string& name,
                                        const std::string& label, glm::vec2 pos, glm::vec2 size,
                                        glm::vec4 colour) {
  GameObject& obj = GameObject::Create(name, &parent);
  Place(obj, kCentre, pos, size);
  // Children draw in order: the soft drop shadow first, under the face, then the label. The face
  // catches the presses; they belong to the button on the object above it.
  GameObject& shadow = GameObject::Create("Shadow", &obj);
  // Anchored to all four corners with no extra size, the shadow follows the button's size. The
  // offset moves it down by 12, which leaves a strip of that height showing below the face.
  RectTransform::Of(shadow).Set({0, 0}, {1, 1}, kCentre, {0, -12}, {0, 0});
  auto& shadowImage = shadow.AddComponent<eng::ui::Image>();
  shadowImage.SetSprite(ShadowSprite());
  shadowImage.SetColor(kShadowColour);
  // Without this the strip below the face would take presses too.
  shadowImage.SetRaycastTarget(false);

  GameObject& faceObj = GameObject::Create("Face", &obj);
  RectTransform::Of(faceObj);  // stretched over the button
  auto& face = faceObj.AddComponent<eng::ui::Image>();
  face.SetSprite(Rounded());
  face.SetColor(colour);
  auto& button = obj.AddComponent<eng::ui::Button>();
  button.SetTargetGraphic(&face);

  // The font follows the button's height: 160 gives 67.2, cut to 67. Unlike the shadow and the
  // face, the label has a fixed box, so resizing the button later leaves its text area and font as
  // they were.
  auto& text = AddText(obj, "Label", label, {0, 0}, size, static_cast<int>(size.y * 0.42f));
  text.SetOutline(true);
  text.SetRaycastTarget(false);
  return button;
}

eng::ui::Button& PageBuilder::AddIconButton(GameObject& parent, const std::string& name,
                                            eng::SpriteShape shape, glm::vec2 pos, float size,
                                            glm::vec4 colour) {
  GameObject& obj = GameObject::Create(name, &parent);
  Place(obj, kCentre, pos, {size, size});
  // Here the face sits on the button's own object, with no shadow or separate face child as in
  // AddButton.
  auto& face = obj.AddComponent<eng::ui::Image>();
  face.SetSprite(ShapeSprite(eng::SpriteShape::Circle));
  face.SetColor(colour);
  auto& button = obj.AddComponent<eng::ui::Button>();
  button.SetTargetGraphic(&face);
  // The icon takes 56% of the circle's width, about 78 for the default 140, which leaves a
  // coloured rim around it.
  auto& icon = AddImage(obj, "Icon", ShapeSprite(shape), {0, 0}, {size * 0.56f, size * 0.56f});
  // AddImage leaves this setting alone, so it is turned off here to let presses on the icon reach
  // the circle.
  icon.SetRaycastTarget(false);
  return button;
}

eng::ui::Text& PageBuilder::AddText(GameObject& parent, const std::string& name,
                                    const std::string& text, glm::vec2 pos, glm::vec2 size,
                                    int fontSize, glm::vec4 colour) {
  GameObject& obj = GameObject::Create(name, &parent);
  Place(obj, kCentre, pos, size);
  auto& widget = obj.AddComponent<eng::ui::Text>();
  widget.SetText(text);
  widget.SetFontSize(fontSize);
  widget.SetColor(colour);
  widget.SetRaycastTarget(false);
  return widget;
}

eng::ui::Image& PageBuilder::AddImage(GameObject& parent, const std::string& name,
                                      eng::SpriteRef sprite, glm::vec2 pos, glm::vec2 size,
                                      glm::vec4 colour) {
  GameObject& obj = GameObject::Create(name, &parent);
  Place(obj, kCentre, pos, size);
  auto& image = obj.AddComponent<eng::ui::Image>();
  image.SetSprite(std::move(sprite));
  image.SetColor(colour);
  // `size` is a box to fit into: a sprite of other proportions is not stretched to fill it.
  image.SetPreserveAspect(true);
  return image;
}
