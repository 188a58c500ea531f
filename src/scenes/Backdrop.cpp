/*
 * Assembles the decorative parts of the menu scenes from UI images, cards and texts. BuildBackdrop
 * makes its own canvas, while BuildPodium and BuildLogo hang their pieces under a parent given by
 * the caller. Movement comes from endless tweens started during building, so nothing here needs an
 * update afterwards.
 */
#include "scenes/Backdrop.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "scenes/PageParts.h"
#include "ui/PageBuilder.h"

namespace scenes {

using eng::GameObject;
using eng::SpriteShape;
using PB = PageBuilder;

GameObject& BuildBackdrop(const char* name) {
  // The negative order puts this canvas behind those of the pages.
  GameObject& canvas = PB::Canvas(name, -10);
  // The sky: deep blue at the top to a warm horizon, one picture of a texel per band, stretched
  // over the screen so the whole gradient is a single quad.
  const glm::vec4 top{0.16f, 0.36f, 0.92f, 1}, bottom{0.55f, 0.82f, 1.0f, 1};
  constexpr int kBands = 32;
  auto sky = std::make_shared<eng::Image>();
  sky->width = 1;
  sky->height = kBands;
  for (int i = 0; i < kBands; ++i) {
    // Dividing by kBands - 1 makes the last band exactly the bottom colour: i = 0 gives `top`, i =
    // 31 gives `bottom`.
    const glm::vec4 c = top + (bottom - top) * (static_cast<float>(i) / (kBands - 1));
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.16 becomes 41.
    for (int k = 0; k < 4; ++k) sky->rgba.push_back(static_cast<std::uint8_t>(c[k] * 255 + 0.5f));
  }
  GameObject& gradient = GameObject::Create("Sky", &canvas);
  // Anchors from corner to corner with no offsets make the sky follow any screen size.
  eng::ui::RectTransform::Of(gradient).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& image = gradient.AddComponent<eng::ui::Image>();
  image.SetSprite(eng::Sprite::Picture("sky", std::move(sky)));
  // The picture covers the whole screen, so it must not catch pointer input.
  image.SetRaycastTarget(false);
  const glm::vec2 clouds[] = {{-330, 700}, {360, 520}, {-250, -60}, {330, -420}, {-380, -760}};
  for (int i = 0; i < 5; ++i) {
    // A cloud: a soft pill with two puffs on top.
    const float w = 340.0f - 30 * i;
    GameObject& cloud = GameObject::Create("Cloud" + std::to_string(i), &canvas);
    PB::Place(cloud, {0.5f, 0.5f}, clouds[i], {w, 200});
    const eng::SpriteRef puff = parts::SoftShape(SpriteShape::Circle, 0.45f);
    auto& base =
        PB::AddImage(cloud, "Base", parts::SoftShape(SpriteShape::RoundedRect, 0.45f, 0.5f),
                     {0, -30}, {w, 90}, PB::kWhite);
    // Lets the pill stretch to its wide, flat box.
    base.SetPreserveAspect(false);
    PB::AddImage(cloud, "Puff1", puff, {-w * 0.18f, 10}, {w * 0.42f, w * 0.42f}, PB::kWhite);
    PB::AddImage(cloud, "Puff2", puff, {w * 0.16f, 0}, {w * 0.34f, w * 0.34f}, PB::kWhite);
    for (auto* image : cloud.GetComponentsInChildren<eng::ui::Image>(true))
      image->SetRaycastTarget(false);
    // Even clouds drift 60 to the right and odd ones to the left, each leg taking 6 to 10 seconds,
    // so they do not move as one.
    eng::Tween::LocalMoveX(cloud.transform(), clouds[i].x + (i % 2 ? -60.0f : 60.0f), 6 + i)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutSine);
  }
  const glm::vec2 sparkles[] = {{420, 820}, {-440, 360}, {460, 100}, {-470, -420}, {440, -700}};
  for (int i = 0; i < 5; ++i) {
    // Odd entries become gold coins and even ones white stars.
    auto& s = parts::Shape(canvas, "Sparkle" + std::to_string(i),
                           i % 2 ? SpriteShape::Coin : SpriteShape::Star, sparkles[i], {70, 70},
                           i % 2 ? PB::kGold : glm::vec4{1, 1, 1, 1});
    // Each bobs 30 up and back, with legs from 1.6 to 2.8 seconds to keep them out of step.
    eng::Tween::LocalMoveY(s.transform(), sparkles[i].y + 30, 1.6f + 0.3f * i)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutSine);
  }
  return canvas;
}

GameObject& BuildPodium(GameObject& parent, glm::vec2 pos, float scale) {
  GameObject& podium = GameObject::Create("Podium", &parent);
  PB::Place(podium, {0.5f, 0.5f}, pos, {700 * scale, 520 * scale});
  // The pieces below use fixed coordinates, so this scale is what resizes them.
  podium.transform().SetLocalScale(eng::Vec3(scale, scale, 1));
  struct Block {
    float x, height;
    glm::vec4 colour;
    const char* label;
  };
  const Block blocks[] = {{-230, 210, {0.78f, 0.82f, 0.90f, 1}, "2"},
                          {0, 300, PB::kGold, "1"},
                          {230, 150, {0.90f, 0.58f, 0.32f, 1}, "3"}};
  for (const Block& b : blocks) {
    // Puts the foot of every block at -260 whatever its height: the winner's, 300 high, is centred
    // at -110 and its top is at 40, just under the trophy.
    GameObject& block = PB::Card(podium, std::string("Block") + b.label, {b.x, -260 + b.height / 2},
                                 {220, b.height}, b.colour);
    PB::AddText(block, "Place", b.label, {0, b.height / 2 - 70}, {200, 120}, 100).SetOutline(true);
  }
  auto& trophy =
      parts::Shape(podium, "Trophy", SpriteShape::Trophy, {0, 160}, {200, 200}, PB::kGold);
  // Looped without end, so the trophy keeps giving a small bounce.
  eng::Tween::PunchScale(trophy.transform(), eng::Vec3(0.12f), 1.2f, 2, 0.5f).SetLoops(-1);
  parts::Shape(podium, "Star", SpriteShape::Star, {-120, 210}, {70, 70}, PB::kWhite);
  parts::Shape(podium, "Star2", SpriteShape::Star, {130, 240}, {50, 50}, PB::kWhite);
  return podium;
}

GameObject& BuildLogo(GameObject& parent, glm::vec2 pos) {
  GameObject& logo = GameObject::Create("Logo", &parent);
  PB::Place(logo, {0.5f, 0.5f}, pos, {1000, 360});
  auto& top = PB::AddText(logo, "Podium", "PODIUM", {0, 80}, {1000, 200}, 190, PB::kGold);
  top.SetOutline(true);
  // Its top edge, -95 + 75 = -20, meets the lower edge of the text box above, 80 - 100 = -20.
  GameObject& dashBack = PB::Card(logo, "DashBack", {0, -95}, {560, 150}, PB::kPink);
  auto& dash = PB::AddText(dashBack, "Dash", "DASH", {0, 0}, {560, 150}, 130);
  dash.SetOutline(true);
  return logo;
}

}  // namespace scenes
