#include "race/TapHint.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "race/GameManager.h"
#include "race/HelpHandler.h"
#include "race/Player.h"

namespace race {

bool TapHint::WaitsForTap(const Player& user) {
  if (user.isClimbing || user.IsBeingReset() || !user.isGrounded) return false;
  if (!user.GetAnimBool("idle")) return false;
  if (user.GetAnimBool("win") || user.GetAnimBool("lost")) return false;  // on the podium
  return true;  // standing after a reset (inactive) or blocked at a step (active)
}

void TapHint::OnUpdate() {
  using BaseGame::GameManager;
  const GameManager* gm = GameManager::Instance.Get();
  const Player* user = gm ? gm->_player.Get() : nullptr;
  const HelpHandler* help = HelpHandler::Instance.Get();
  // The tutorial's own panels say what to do; a frozen or paused race waits for nothing.
  const bool racing = GameManager::gameActive && !GameManager::isPause &&
                      eng::Time::timeScale() > 0 && (!help || help->OpenPanel() < 0);
  // a tap answers it at once, whatever it leads to
  if (!racing || !user || !WaitsForTap(*user) || eng::Input::GetMouseButtonDown(0)) {
    waited_ = 0;
    Show(false);
    return;
  }
  waited_ += eng::Time::deltaTime();
  if (waited_ >= kDelay) Show(true);
}

void TapHint::Show(bool on) {
  if (!hint || hint->activeSelf() == on) return;
  hint->SetActive(on);
  eng::Tween::Kill(*hint);
  if (!on) return;
  hint->transform().SetLocalScale(glm::vec3(1.0f));
  eng::Tween::Scale(hint->transform(), 1.18f, 0.45f)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetUnscaled();
}

}  // namespace race
