#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace eng {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children go before parents so nothing dangles while destructors run.
  while (!roots_.empty()) roots_.pop_back();
}

}  // namespace eng
