// The buttons with an icon in a disc at their left keep their label (every text it can show)
// clear of the disc and inside the button, on the menu, the level map and the race scene's pages.

#include <functional>
#include <string>
#include <vector>

#include "e2e/RaceFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::ui::RectTransform;

void ForEachObject(GameObject& obj, const std::function<void(GameObject&)>& fn) {
  fn(obj);
  for (const auto& child : obj.children()) ForEachObject(*child, fn);
}

using IconButtonLabels = RaceFixture;

TEST_F(IconButtonLabels, ClearTheIconAndStayInsideTheButton) {
  eng::Font* font = eng::Font::Default();
  ASSERT_NE(font, nullptr);
  int checked = 0;
  for (const char* scene : {"Menu", "SetLevel", "Game"}) {
    eng::Prefs::SetInt("isFirstSess", 1);  // the menu stays
    eng::Prefs::SetInt(GameEnums::levelsCompleted, 3);
    engine_->LoadSceneNow(scene);
    Frame();
    for (const auto& root : engine_->activeScene()->roots()) {
      ForEachObject(*root, [&](GameObject& button) {
        GameObject* disc = button.FindChild("IconDisc");
        GameObject* label = button.FindChild("Label");
        auto* text = label ? label->GetComponent<eng::ui::Text>() : nullptr;
        if (!disc || !text) return;
        const RectTransform& discRect = RectTransform::Of(*disc);
        const float discRight = discRect.anchoredPosition().x + discRect.sizeDelta().x / 2;
        const float labelCentre = RectTransform::Of(*label).anchoredPosition().x;
        const float buttonRight = RectTransform::Of(button).sizeDelta().x / 2;
        const float width = font->Measure(text->text(), static_cast<float>(text->fontSize())).x;
        SCOPED_TRACE(std::string(scene) + " " + button.Name() + " \"" + text->text() + "\"");
        EXPECT_GE(labelCentre - width / 2, discRight) << "the label runs into the icon";
        EXPECT_LE(labelCentre + width / 2, buttonRight) << "the label runs out of the button";
        ++checked;
      });
    }
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
