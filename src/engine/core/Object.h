#pragma once
// Base of every scene thing a Ref can point at: a name and a shared token that says whether it
// still exists, so references held elsewhere can test for destruction without owning it.

#include <memory>
#include <string>

namespace eng {

/// Shared between an object and every Ref to it; `alive` drops to false once it is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object& other) : name_(other.name_), life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// False once the object has been destroyed (it may still be in memory until the frame ends).
  bool Alive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  void MarkDestroyed() { life_->alive = false; }
  std::string name_;

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace eng
