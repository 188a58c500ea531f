#pragma once
// Text widget: UTF-8 text in a font size given in reference pixels, a colour, a horizontal
// alignment inside its rectangle (vertically centred) and an optional dark outline.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace eng::ui {

class Text final : public ComponentT<Text, Graphic> {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  /// Glyph height in reference pixels (scaled with the canvas and the object's scale).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAlign alignment() const { return alignment_; }
  void SetAlignment(TextAlign a) { alignment_ = a; }
  bool outline() const { return outline_; }
  void SetOutline(bool on) { outline_ = on; }

 private:
  std::string text_;
  int fontSize_ = 48;
  TextAlign alignment_ = TextAlign::Center;
  bool outline_ = false;
};

}  // namespace eng::ui
