#pragma once
// DontDestroyOnLoad: keeps its scene object alive across scene loads.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DontDestroyOnLoad : public eng::ComponentT<DontDestroyOnLoad> {
 public:
  void OnCreate() override { eng::DontDestroyOnLoad(gameObject()); }
};
