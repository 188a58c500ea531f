#pragma once
// Builds pages that look alike in every scene: a full-screen page object under a canvas, a title,
// rounded bright buttons with labels, texts, images and cards. Positions are reference pixels
// (1080x1920 portrait) from the centre of the parent unless an anchor is given.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PageBuilder {
 public:
  // The game's palette.
  static constexpr glm::vec4 kBackdrop{0.06f, 0.09f, 0.20f, 0.86f};
  static constexpr glm::vec4 kCard{0.16f, 0.24f, 0.52f, 0.97f};
  static constexpr glm::vec4 kGreen{0.25f, 0.80f, 0.35f, 1.0f};
  static constexpr glm::vec4 kOrange{1.0f, 0.60f, 0.13f, 1.0f};
  static constexpr glm::vec4 kBlue{0.20f, 0.58f, 1.0f, 1.0f};
  static constexpr glm::vec4 kPink{0.95f, 0.33f, 0.55f, 1.0f};
  static constexpr glm::vec4 kGrey{0.55f, 0.60f, 0.70f, 1.0f};
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 kGold{1.0f, 0.84f, 0.22f, 1.0f};
  static constexpr glm::vec2 kButtonSize{620.0f, 160.0f};

  /// A screen-space canvas root (1080x1920 reference) drawn in `sortOrder`.
  static eng::GameObject& Canvas(const std::string& name, int sortOrder = 0);
  /// A full-screen page under `canvas` with a backdrop (none when its alpha is 0), switched off
  /// until it is opened.
  static eng::GameObject& Page(eng::GameObject& canvas, const std::string& name,
                               glm::vec4 backdrop = kBackdrop);
  /// The page's title, large, near the top.
  static eng::ui::Text& Title(eng::GameObject& page, const std::string& text);
  /// A rounded card centred at `pos` (content goes under it).
  static eng::GameObject& Card(eng::GameObject& parent, const std::string& name, glm::vec2 pos,
                               glm::vec2 size, glm::vec4 colour = kCard);
  /// A rounded button with a centred label: children "Shadow", "Face" (the rounded image that
  /// takes presses and dims while not interactable) and "Label" (the Text).
  static eng::ui::Button& AddButton(eng::GameObject& parent, const std::string& name,
                                    const std::string& label, glm::vec2 pos,
                                    glm::vec2 size = kButtonSize, glm::vec4 colour = kGreen);
  /// A round icon button (pause, sound, settings) showing `shape`.
  static eng::ui::Button& AddIconButton(eng::GameObject& parent, const std::string& name,
                                        eng::SpriteShape shape, glm::vec2 pos, float size = 140,
                                        glm::vec4 colour = kBlue);
  static eng::ui::Text& AddText(eng::GameObject& parent, const std::string& name,
                                const std::string& text, glm::vec2 pos, glm::vec2 size = {900, 110},
                                int fontSize = 64, glm::vec4 colour = kWhite);
  static eng::ui::Image& AddImage(eng::GameObject& parent, const std::string& name,
                                  eng::SpriteRef sprite, glm::vec2 pos, glm::vec2 size,
                                  glm::vec4 colour = kWhite);
  /// Anchors `obj` at a point of its parent (0..1 each way) with an offset and a size.
  static void Place(eng::GameObject& obj, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);

  /// The shared rounded-rectangle sprite of buttons and cards.
  static eng::SpriteRef Rounded(float cornerRadius = 0.32f);
  /// A shape sprite (star, key, coin, ...) shared by name.
  static eng::SpriteRef ShapeSprite(eng::SpriteShape shape);
};
