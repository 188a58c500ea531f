#pragma once
// The UI system. At the input moment (after the input system) it lays out the canvases and routes
// the pointer to the widgets (EventSystem.h). At the render moment, before the renderer (order
// -10), it fills FrameDrawList() with every visible widget of every enabled canvas in drawing
// order, then the immediate-mode GUI and the toast on top (an engine that nothing draws gets the
// immediate-mode pass alone). It also publishes the "buttons" and "texts" sections of the debug
// state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/System.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace eng::ui {

class Selectable;
class Text;

class UiSystem : public System {
 public:
  UiSystem();
  int order() const override { return -10; }
  FramePart framePart() const override { return FramePart::UiList; }
  void PollInput() override;
  void Render() override;
  void SceneUnloading(Scene& scene) override;

 private:
  UiLayoutCache layout_;
  SpriteRef toastPill_;
};

/// Fills `out` with the draw items of laid-out `nodes` (canvas widgets only).
void AppendDrawItems(const std::vector<UiNode>& nodes, std::vector<DrawItem>& out);

struct VisibleButton {
  Selectable* button = nullptr;
  std::string name;   // object name
  std::string label;  // text of the first Text on or under it, or ""
  UiRect rect;        // screen pixels, origin bottom left
};
/// Every visible, interactable button or toggle that a tap on its centre reaches (not covered
/// by a popup or another widget), in drawing order.
std::vector<VisibleButton> VisibleButtons();
/// The topmost visible button whose object name is `nameOrLabel`, else the topmost whose label
/// is; tap its rect's centre to click it the way a player would.
std::optional<VisibleButton> FindVisibleButton(std::string_view nameOrLabel);

struct VisibleText {
  Text* widget = nullptr;
  std::string name;
  std::string text;
};
/// Every visible text widget, in drawing order.
std::vector<VisibleText> VisibleTexts();

/// [{"name", "label", "rect": [x, y, w, h]}] with rect in window pixels, origin top left.
nlohmann::json ButtonsState();
/// [{"name", "text"}].
nlohmann::json TextsState();

}  // namespace eng::ui
