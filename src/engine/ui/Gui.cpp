/*
 * Runs the registered handlers and, inside each control call, both answers the pointer and appends
 * draw items. Handlers, button rectangles and the held button share one GuiState taken from the
 * current engine context. RunPass gathers button rectangles in thisPass and swaps them into
 * lastPass at its end; IsOverControl reads lastPass, so a query made between passes sees the full
 * set. A press is remembered across passes until the pointer button is up.
 */
#include "engine/ui/Gui.h"

#include "engine/core/EngineContext.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace eng::ui {

namespace {
struct GuiState {
  std::vector<GuiHandler*> handlers;
  std::vector<UiRect> thisPass, lastPass;
  bool hotSet = false;  // a button was pressed and the pointer is still down
  // Meaningful only while hotSet is true; the rectangle serves as the held button's identity,
  // since buttons carry no id.
  UiRect hot;
};
GuiState& State() { return EngineContext::Current().Get<GuiState>(); }

// GUI rectangles are top-left based; the draw list and the pointer are bottom-left based.
UiRect ToScreen(const GuiRect& r) {
  // On a screen 1920 high, y 100 with height 50 gives a bottom edge of 1770 and a top edge of
  // 1820.
  float h = static_cast<float>(ScreenSize().y);
  return UiRect{{r.x, h - r.y - r.height}, {r.x + r.width, h - r.y}};
}

// The floats are compared exactly, so a held button whose rectangle changes between passes no
// longer matches and its click cannot complete.
bool SameRect(const UiRect& a, const UiRect& b) { return a.min == b.min && a.max == b.max; }

// Only a drawn frame shows a control; its answer to the pointer does not depend on it.
bool Drawn() { return Engine::Current().rendering(); }

void DrawBackground(const UiRect& r, const SpriteRef& sprite, glm::vec4 color) {
  if (!Drawn()) return;
  DrawItem item;
  item.kind = DrawItem::Image;
  item.min = r.min;
  item.max = r.max;
  item.sprite = sprite;
  item.color = color;
  FrameDrawList().push_back(std::move(item));
}

void DrawCaption(const UiRect& r, std::string_view text, const GuiStyle& style, glm::vec4 color) {
  if (text.empty() || !Drawn()) return;
  DrawItem item;
  item.kind = DrawItem::Text;
  item.min = r.min;
  item.max = r.max;
  item.text = std::string(text);
  item.fontPixels = static_cast<float>(style.fontSize);
  item.align = style.alignment;
  item.outline = style.outline;
  item.color = color;
  FrameDrawList().push_back(std::move(item));
}
}  // namespace

GuiHandler::GuiHandler() { State().handlers.push_back(this); }
// A copy has its own address, so it needs its own entry in the list.
GuiHandler::GuiHandler(const GuiHandler&) { State().handlers.push_back(this); }
GuiHandler::~GuiHandler() {
  auto& h = State().handlers;
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

bool Gui::Button(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  GuiState& st = State();
  UiRect r = ToScreen(rect);
  st.thisPass.push_back(r);
  glm::vec2 pos = Input::mousePosition();
  bool inside = r.Contains(pos);
  // The first button called under the pointer takes the press; hotSet keeps a later overlapping
  // one from taking it as well.
  if (Input::GetMouseButtonDown(0) && inside && !st.hotSet) {
    st.hotSet = true;
    st.hot = r;
  }
  bool mine = st.hotSet && SameRect(st.hot, r);
  bool clicked = mine && Input::GetMouseButtonUp(0) && inside;
  bool held = mine && Input::GetMouseButton(0) && inside;
  const GuiStyleState& look = held && style.active.background ? style.active : style.normal;
  if (look.background) DrawBackground(r, look.background, glm::vec4(1.0f));
  DrawCaption(r, text, style, look.textColor);
  return clicked;
}

void Gui::Label(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  UiRect r = ToScreen(rect);
  if (style.normal.background) DrawBackground(r, style.normal.background, glm::vec4(1.0f));
  DrawCaption(r, text, style, style.normal.textColor);
}

void Gui::DrawTexture(const GuiRect& rect, const SpriteRef& sprite, glm::vec4 color) {
  DrawBackground(ToScreen(rect), sprite, color);
}

bool Gui::IsOverControl(glm::vec2 screen) {
  auto& rects = State().lastPass;
  return std::any_of(rects.begin(), rects.end(),
                     [&](const UiRect& r) { return r.Contains(screen); });
}

void Gui::RunPass() {
  GuiState& st = State();
  st.thisPass.clear();
  // Handlers may be created or destroyed by OnGUI; walk a copy and skip the ones gone since.
  std::vector<GuiHandler*> handlers = st.handlers;
  for (GuiHandler* h : handlers) {
    if (std::find(st.handlers.begin(), st.handlers.end(), h) == st.handlers.end()) continue;
    if (auto* c = dynamic_cast<Component*>(h); c && !c->isActiveAndEnabled()) continue;
    h->OnGUI();
  }
  // Cleared only after the handlers have run, because Button still needs hotSet in the release
  // frame to report the click.
  if (!Input::GetMouseButton(0)) st.hotSet = false;
  std::swap(st.lastPass, st.thisPass);
}

void Gui::Reset() {
  GuiState& st = State();
  st.thisPass.clear();
  st.lastPass.clear();
  st.hotSet = false;
}

}  // namespace eng::ui
