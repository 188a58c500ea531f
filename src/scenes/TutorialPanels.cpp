/*
 * Builds three hidden overlay pages under the HUD and records them in the handler in index order.
 * Texts and object names come from the handler's own lookup functions, so panel i here and entry i
 * in its list describe the same lesson. The images switch off raycasts so that presses can reach
 * what lies beneath.
 */
#include "scenes/TutorialPanels.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PageBuilder.h"

namespace scenes {

void BuildTutorialPanels(race::HelpHandler& help, eng::GameObject& hud) {
  // Emptying the list first keeps the positions at 0 to 2 even if the panels are built again.
  help.helps.clear();
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& panel = eng::GameObject::Create(race::HelpHandler::PanelName(i), &hud);
    eng::ui::RectTransform::Of(panel);  // the whole screen; it catches no presses
    PageBuilder::Card(panel, "Card", {0, 380}, {900, 300}, {0.05f, 0.07f, 0.18f, 0.78f})
        .GetComponent<eng::ui::Image>()
        ->SetRaycastTarget(false);
    auto& headline = PageBuilder::AddText(panel, "Headline", race::HelpHandler::PanelHeadline(i),
                                          {0, 440}, {860, 130}, 104, PageBuilder::kWhite);
    headline.SetOutline(true);
    PageBuilder::AddText(panel, "Hint", race::HelpHandler::PanelHint(i), {0, 320}, {860, 80}, 46,
                         PageBuilder::kGold);
    // a finger tapping inside a ripple, under the card
    const glm::vec2 at{0, -640};
    // Both ripples use the same offset from the hand, which keeps them concentric at (-22, -570).
    auto& ring =
        PageBuilder::AddImage(panel, "Ripple", PageBuilder::ShapeSprite(eng::SpriteShape::Ring),
                              at + glm::vec2(-22, 70), {170, 170}, PageBuilder::kWhite);
    ring.SetRaycastTarget(false);
    auto& hand =
        PageBuilder::AddImage(panel, "Hand", PageBuilder::ShapeSprite(eng::SpriteShape::Hand), at,
                              {220, 220}, PageBuilder::kWhite);
    hand.SetRaycastTarget(false);
    if (i > 0) {
      // the double-jump panels show two quick taps: a second, smaller ripple
      auto& second =
          PageBuilder::AddImage(panel, "Ripple2", PageBuilder::ShapeSprite(eng::SpriteShape::Ring),
                                at + glm::vec2(-22, 70), {110, 110}, PageBuilder::kGold);
      second.SetRaycastTarget(false);
    }
    // Each panel starts hidden, so none shows until something activates it.
    panel.SetActive(false);
    help.helps.push_back(&panel);
  }
}

}  // namespace scenes
