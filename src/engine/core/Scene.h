#pragma once
// Scenes: named trees of objects with a build position, built by a registered builder function
// when loaded. The "DontDestroyOnLoad" scene holds objects kept across loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// True once the scene's objects have been switched on after building.
  bool isLoaded() const { return loaded_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend GameObject& Instantiate(const GameObject&, GameObject*);
  friend void DontDestroyOnLoad(GameObject&);
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Builds the authored objects of a scene into it.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace eng
