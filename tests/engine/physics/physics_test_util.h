#pragma once
// Shared fixture of the physics tests: an engine with the physics system, builders for boxes and
// capsule bodies, and a component that records every trigger and contact event it receives.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace physics_test {

using eng::Vec3;

/// Writes "TE name", "TX name", "CE name", "CX name" for each event it gets.
class EventLog : public eng::ComponentT<EventLog> {
 public:
  std::vector<std::string> events;
  eng::Collision lastEnter;
  void OnTriggerEnter(eng::Collider& o) override {
    events.push_back("TE " + o.gameObject().Name());
  }
  void OnTriggerExit(eng::Collider& o) override { events.push_back("TX " + o.gameObject().Name()); }
  void OnCollisionEnter(const eng::Collision& c) override {
    events.push_back("CE " + c.gameObject->Name());
    lastEnter = c;
  }
  void OnCollisionExit(const eng::Collision& c) override {
    events.push_back("CX " + c.gameObject->Name());
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

class PhysicsFixture : public test::EngineFixture {
 protected:
  eng::PhysicsSystem& physics = engine.AddSystem<eng::PhysicsSystem>();

  /// Runs frames of one fixed step each.
  void Steps(int n) { Frames(n); }

  static eng::GameObject& Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0,
                              bool trigger = false, eng::GameObject* parent = nullptr) {
    auto& o = eng::GameObject::Create(name, parent);
    o.SetLayer(layer);
    o.transform().SetPosition(pos);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
  }

  /// A capsule body 2 high, radius 0.5, that does not tip over.
  static eng::Rigidbody& CapsuleBody(const std::string& name, Vec3 pos, int layer = 0,
                                     eng::GameObject* parent = nullptr) {
    auto& o = eng::GameObject::Create(name, parent);
    o.SetLayer(layer);
    if (parent)
      o.transform().SetLocalPosition(pos);
    else
      o.transform().SetPosition(pos);
    o.AddComponent<eng::CapsuleCollider>();
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.SetFreezeRotation(true);
    return rb;
  }
};

}  // namespace physics_test
