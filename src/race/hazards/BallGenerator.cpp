#include "race/hazards/BallGenerator.h"

#include "engine/time/Time.h"

namespace race {

void BallGenerator::OnUpdate() {
  timeSpent += eng::Time::deltaTime();
  if (timeSpent < static_cast<float>(interval)) return;
  timeSpent = 0;
  Spawn();
}

eng::GameObject* BallGenerator::Spawn() {
  eng::GameObject* tmpl = ballRef.Get();
  if (!tmpl) return nullptr;
  // A scene root, so a copy rolls on freely and is left behind with the scene.
  eng::GameObject& ball = eng::Instantiate(*tmpl, nullptr);
  ball.transform().SetPosition(transform().position());
  ball.transform().SetRotation(tmpl->transform().rotation());
  ball.SetActive(true);
  return &ball;
}

}  // namespace race
