/*
 * Turns physics callbacks on the runner's body into race effects, chosen by tag, layer and name. A
 * trigger passes through one exclusive chain and then a list of separate name tests, while a solid
 * contact is either a danger or a spring. Falls and dangers start Player's reset sequence and
 * clear playerActive; that sequence later calls PlaceAtSafePoint here.
 */
#include "race/PlayerCollisionCheck.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "progress/PreferenceFlags.h"
#include "race/Effects.h"
#include "race/GameManager.h"
#include "race/Layers.h"
#include "race/LogText.h"
#include "race/Player.h"
#include "race/RaceAudio.h"
#include "race/RaceFeel.h"
#include "race/RaceRules.h"
#include "race/RouteHandler.h"
#include "race/RunnerAnim.h"
#include "race/hazards/Spring.h"

namespace race {

using BaseGame::GameManager;

void PlayerCollisionCheck::OnTriggerEnter(eng::Collider& other) {
  if (GameManager::isPause || !_player) return;
  TriggerChain(other.gameObject());
  NamedVolumeRules(other.gameObject().Name());
}

// Only the first matching branch runs, so a savePoint tag, or an obstacle tag met by the user's
// runner, ends the chain before the danger layer is looked at. Computer runners skip both isAi
// branches: they can fall or be knocked out but collect nothing.
void PlayerCollisionCheck::TriggerChain(eng::GameObject& volume) {
  Player& p = *_player;
  const std::string& name = volume.Name();
  if (volume.CompareTag("coin") && !p.isAi) {
    CollectCoin(volume);
  } else if (volume.CompareTag("obstacle") && !p.isAi) {
  } else if (Contains(name, "FailTrigger")) {
    eng::Log::Info(" when fall {}", TrueFalse(p.playerActive));
    p.ResetPlayerAtSafePlace();
    p.playerActive = false;
  } else if (volume.CompareTag("savePoint")) {
  } else if (volume.layer() == kDangerLayer) {
    p.SetAnimBool("danger", true);
    p.speed = 0;
    p.ResetPlayerAtSafePlace();
    p.playerActive = false;
    ShowKnockOut();
    if (Contains(name, "Laser")) PlaySource2Clip(5);
  }
}

void PlayerCollisionCheck::CollectCoin(eng::GameObject& coin) {
  GameManager* gm = GameManager::Instance.Get();
  if (gm) SpawnEffect(gm->coinEffect.Get(), coin.transform().position(), 2.0f);
  // Read before the parent is destroyed, because the pop further down still needs the place.
  const glm::vec3 at = coin.transform().position();
  if (coin.parent()) eng::Destroy(coin.parent());
  if (gm) gm->CoinCollectedUi();
  PlaySource2Clip(0);
  // After the sound, which counts the coin in the streak the pop grows with.
  if (RaceFeel* feel = RaceFeel::Instance.Get()) feel->CoinCollected(at);
  GameManager::coinsCollected += 20;
  if (gm) gm->ShowCoins();
}

// These are separate ifs, so one name can satisfy several. Rope and ladder entries are compared
// with == because "ropeTriggerExit" also contains "ropeTrigger" and would match the entry rule
// too.
void PlayerCollisionCheck::NamedVolumeRules(const std::string& name) {
  Player& p = *_player;
  GameManager* gm = GameManager::Instance.Get();
  if (Contains(name, "Help3Obj")) {
    if (gm) gm->helpShown = false;
    eng::Log::Info("stop tapping for help");
  }
  if (Contains(name, "HelpTap2")) {
    if (gm) gm->helpShown = false;
    PreferenceFlags::SetFlag("help1", false);
    eng::Log::Info("stop tapping for help");
  }
  if (Contains(name, "HelpDoubleTap2")) {
    if (gm) gm->helpShown = false;
    PreferenceFlags::SetFlag("help2", false);
    PreferenceFlags::SetFlag("help3", false);
    eng::Log::Info("start 2 double tapping help");
  }
  if (Contains(name, "HelpsFinished")) {
    PreferenceFlags::SetFlag("helpsFinished", true);
    eng::Log::Info("helps finished");
  }
  eng::Transform* anim = p._animator ? &p._animator->transform() : nullptr;
  if (name == "ropeTrigger") {
    eng::Log::Info("rope trigger..");
    p.SetAnimBool("hanging", true);
    if (anim) anim->SetLocalPosition({0, 0, 0});
  }
  if (Contains(name, "ropeTriggerExit")) {
    eng::Log::Info("rope trigger..Exit ");
    p.SetAnimBool("hanging", false);
    if (anim) anim->SetLocalPosition({0, -1, 0});
  }
  if (name == "ladderTrigger") {
    eng::Log::Info("ladder trigger..");
    p.SetAnimBool("climbing", true);
    // Kinematic keeps gravity from pulling the runner off the ladder; RaceFeel also checks it, to
    // ignore landings meanwhile.
    if (rBody) rBody->SetIsKinematic(true);
    if (anim) anim->SetLocalPosition({0, -1, -0.5f});
    p.orgSpeed = 1;
    p.isClimbing = true;
  }
  if (name == "ladderTriggerExit") {
    eng::Log::Info("ladder trigger exit..");
    p.SetAnimBool("climbing", false);
    if (rBody) rBody->SetIsKinematic(false);
    p.orgSpeed = 2;
  }
  // isClimbing outlasts the climbing animation: the first exit restores physics and speed, and
  // only this one changes what TapNow passes to the tap rules.
  if (name == "ladderTriggerExit2") {
    eng::Log::Info("ladder trigger exit2..");
    p.isClimbing = false;
  }
}

// Unlike triggers, contacts still count during a pause; they are dropped when neither gameActive
// nor isPause is set.
void PlayerCollisionCheck::OnCollisionEnter(const eng::Collision& collision) {
  if (!(GameManager::gameActive || GameManager::isPause) || !_player || !collision.gameObject) {
    return;
  }
  eng::GameObject& obj = *collision.gameObject;
  if (obj.layer() == kDangerLayer) {
    DangerContact(obj, collision.collider);
  } else if (obj.CompareTag("spring")) {
    const Spring* spring = obj.GetComponent<Spring>();
    // PlayerJump uses jumpForce as the upward speed, so it is set first, to 14 if the object has
    // no Spring component. OnCollisionExit restores the normal force.
    _player->jumpForce = spring ? static_cast<float>(spring->jumpforce) : 14.0f;
    _player->PlayerJump();
    PlaySource2Clip(kSpringClip);
  }
}

void PlayerCollisionCheck::DangerContact(eng::GameObject& obj, eng::Collider* collider) {
  Player& p = *_player;
  // The danger flag doubles as a lock: it stays set until the reset sequence clears it, so further
  // hazards touched meanwhile have no effect.
  if (p.GetAnimBool("danger")) return;
  eng::Log::Info("--- player collides {}", obj.Name());
  p.SetAnimBool("danger", true);
  p.speed = 0;
  ShowKnockOut();
  const glm::vec3 at = obj.transform().position();
  const std::string& name = obj.Name();
  // The name only picks the extras; a danger object matching none of the three is still reset
  // below. Case matters: "spike ball" does not match "Spike".
  if (Contains(name, "Barrel")) {
    if (GameManager* gm = GameManager::Instance.Get()) SpawnEffect(gm->blastEffect.Get(), at, 3.0f);
    RagdollBurst(10, at);
    eng::Destroy(&obj);
    PlaySource2Clip(3);
  } else if (Contains(name, "Spike")) {
    p.playerActive = false;
    eng::Log::Info("hits spike reset player..");
    PlaySource2Clip(4);
  } else if (Contains(name, "spike ball")) {
    RagdollBurst(20, at);
    if (collider) collider->SetEnabled(false);
    if (auto* rb = obj.GetComponent<eng::Rigidbody>()) eng::Destroy(rb);
    eng::Destroy(&obj, 1.0f);
    PlaySource2Clip(4);
  }
  // The sequence waits at least a second before it switches the body back on, which leaves time
  // for the knock-out to be seen.
  p.ResetPlayerAtSafePlace();
  p.playerActive = false;
}

void PlayerCollisionCheck::ShowKnockOut() {
  RaceFeel* feel = RaceFeel::Instance.Get();
  if (!feel || !_player) return;
  feel->KnockedOut(*_player, transform().position() + glm::vec3(0, 0.5f, 0));
}

// Swaps the body for a short-lived copy of the doll, so the template can be used again. The push
// scales with mass: a mass of 2 gives 2 * 20 = 40. The body is switched off even without a doll,
// and the reset sequence switches it on again.
void PlayerCollisionCheck::RagdollBurst(float radius, const glm::vec3& hitPosition) {
  Player& p = *_player;
  if (eng::GameObject* tmpl = p._ragDolBody.Get()) {
    eng::GameObject& copy = eng::Instantiate(*tmpl, tmpl->parent());
    copy.transform().SetLocalPosition(tmpl->transform().localPosition());
    copy.SetActive(true);
    eng::Destroy(&copy, 1.0f);
    if (auto* rb = copy.GetComponentInChildren<eng::Rigidbody>()) {
      const float mass = p._rBody ? p._rBody->mass() : 1.0f;
      rb->AddExplosionForce(mass * 20.0f, hitPosition + glm::vec3(0, 10, 0), radius, 0.0f,
                            eng::ForceMode::Force);
    }
  }
  if (p._rBody) p._rBody->gameObject().SetActive(false);
}

void PlayerCollisionCheck::OnCollisionExit(const eng::Collision&) {
  if (GameManager::gameActive && _player) {
    _player->jumpForce = static_cast<float>(Player::orgJumpForce);
  }
}

void PlayerCollisionCheck::PlaceAtSafePoint() {
  if (!_player) return;
  _player->PlaceOnRoute();
  // Without this the runner would carry its falling speed into the new place.
  if (rBody) rBody->SetVelocity(glm::vec3(0.0f));
}

}  // namespace race
