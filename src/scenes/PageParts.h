#pragma once
// Building blocks of the game's result and menu pages on top of PageBuilder: panels with a
// ribbon title, stat rows with an icon, buttons with an icon and a label, the wallet counter and
// the page tweens. Positions are reference pixels from the parent's centre.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

namespace scenes::parts {

inline constexpr glm::vec4 kPanel{0.98f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 kPanelInk{0.20f, 0.24f, 0.45f, 1.0f};
inline constexpr glm::vec4 kRowFill{0.88f, 0.91f, 1.0f, 1.0f};
inline constexpr glm::vec4 kRed{0.93f, 0.27f, 0.33f, 1.0f};
inline constexpr glm::vec4 kPurple{0.55f, 0.36f, 0.95f, 1.0f};
inline constexpr glm::vec4 kSlot{0.78f, 0.80f, 0.88f, 1.0f};

/// Adds a listener and the common click sound.
eng::ui::Button& Bind(eng::ui::Button& button, std::function<void()> action);
/// What the back key does while `page` is the open page on top.
void OnBack(eng::GameObject& page, std::function<void()> action);
/// A rounded panel with a soft shadow; content goes under the returned object.
eng::GameObject& Panel(eng::GameObject& parent, const std::string& name, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 colour = kPanel);
/// A bright banner with an outlined title across the top of a panel.
eng::GameObject& Ribbon(eng::GameObject& parent, const std::string& text, glm::vec2 pos,
                        glm::vec4 colour, float width = 780);
/// A row: icon, label on the left, value on the right; returns the value text.
eng::ui::Text& StatRow(eng::GameObject& parent, const std::string& name, eng::SpriteShape icon,
                       glm::vec4 iconColour, const std::string& label, glm::vec2 pos,
                       float width = 760);
/// A button with an icon in a small disc at its left and a label.
eng::ui::Button& IconLabelButton(eng::GameObject& parent, const std::string& name,
                                 const std::string& label, eng::SpriteShape icon, glm::vec2 pos,
                                 glm::vec2 size, glm::vec4 colour);
/// Places an icon button's label in the room right of its icon, with a font small enough for
/// the widest of `labels` (every text the label will show) to fit there.
void FitIconLabel(eng::GameObject& button, std::initializer_list<std::string_view> labels);
/// A "watch a video" button: the play icon on the left, a label, a small "AD" tag.
eng::ui::Button& VideoButton(eng::GameObject& parent, const std::string& name,
                             const std::string& label, glm::vec2 pos, glm::vec2 size,
                             glm::vec4 colour);
/// The wallet counter (coin icon and total, redrawn on wallet changes) anchored at the top right;
/// returns the coin icon, the target of coin flights.
eng::GameObject& Wallet(eng::GameObject& page);
/// An image of a shape.
eng::ui::Image& Shape(eng::GameObject& parent, const std::string& name, eng::SpriteShape shape,
                      glm::vec2 pos, glm::vec2 size, glm::vec4 colour);
/// A shape sprite whose own tint carries a transparency (page fades bring widget alpha to 1).
eng::SpriteRef SoftShape(eng::SpriteShape shape, float alpha, float corner = 0.12f);

/// The page's in and out tweens: groups sliding from the edges, growing in, buttons blocked
/// until settled.
struct Motion {
  std::vector<eng::GameObject*> top, bottom, left, right, fade, scale;
  std::vector<eng::ui::Button*> buttons;
};
BaseGame::UIBase& Animate(eng::GameObject& page, const Motion& motion);

}  // namespace scenes::parts
