/*
 * Hides every model before showing one, then finds that model's children by name and stores them
 * in the Player, which the jump, reset and collision code works through.
 */
#include "race/PlayerSelection.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "race/FishesHandler.h"
#include "race/GroundCheck.h"
#include "race/Player.h"

namespace race {

// Negative, too large or empty slots fall back to 0: with three models, index 3 gives 0. Slot 0
// itself is not checked, hence the tests in OnCreate.
int PlayerSelection::UsedIndex() const {
  const int i = FishesHandler::selectedFish;
  const bool exists = i >= 0 && i < static_cast<int>(players.size()) && players[i];
  return exists ? i : 0;
}

void PlayerSelection::OnCreate() {
  for (auto& model : players)
    if (model) model->SetActive(false);
  if (players.empty()) return;
  const int used = UsedIndex();
  eng::GameObject* model = players[used].Get();
  if (!model) return;
  model->SetActive(true);
  Player* p = player ? player.Get() : GetComponent<Player>();
  if (!p) return;
  if (eng::GameObject* body = model->FindChild("Body")) {
    p->_rBody = body->GetComponent<eng::Rigidbody>();
    if (auto* ground = body->GetComponent<GroundCheck>(); ground && ground->pointer)
      p->rankTxt = ground->pointer->gameObject().GetComponentInChildren<eng::TextMesh>(true);
  }
  if (eng::GameObject* doll = model->FindChild("Ragdoll")) p->_ragDolBody = doll;
}

}  // namespace race
