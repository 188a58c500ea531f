#pragma once
// A small UI fixture: an engine with input and UI systems, one canvas, and helpers to add
// rectangles, buttons and to tap the screen.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui::test {

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    Input::Reset();
    SetScreenSize(1080, 1920);
    engine.AddSystem<InputSystem>();
    engine.AddSystem<UiSystem>();
    canvasObject = &GameObject::Create("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  ~UiScene() override {
    Input::Reset();
    SetScreenSize(1080, 1920);
  }

  /// A child rectangle at a fixed pixel position (anchored bottom-left of `parent`).
  GameObject& Box(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject& o = GameObject::Create(name, parent ? parent : canvasObject);
    RectTransform::Of(o).Set({0, 0}, {0, 0}, {0, 0}, pos, size);
    return o;
  }
  /// A button with an image that counts its clicks in `clicks`.
  Button& MakeButton(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                     int& clicks) {
    GameObject& o = Box(name, parent, pos, size);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  void Press(glm::vec2 p) {
    Input::QueuePointer(p, true);
    Frame();
  }
  void Release(glm::vec2 p) {
    Input::QueuePointer(p, false);
    Frame();
  }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace eng::ui::test
