// Looking components up by type: a class finds itself and every class derived from it, in the
// order they were added; interfaces are found too; destroyed components are not.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

// Builds a small family of components, from Shape down to BigSquare, beside an unrelated Note and
// a plain interface, and compares what typed lookups return by address. The first test stays on
// single objects and also casts through a base reference. The second spreads Squares over a parent
// and two children to check list lookups, visiting and a destroy. Objects are created through
// static calls that take no engine, so both tests build their engine first.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};

// Derives straight from Component, so it states itself and its parent by hand in two aliases;
// Square and BigSquare name their parent as the second argument of ComponentT instead.
class Shape : public eng::Component {
 public:
  using ComponentSelf = Shape;
  using ComponentParent = eng::Component;
};
class Square : public eng::ComponentT<Square, Shape> {};
class BigSquare : public eng::ComponentT<BigSquare, Square>, public Greeter {
 public:
  int Greet() const override { return 2; }
};
class Note : public eng::ComponentT<Note> {};

TEST(ComponentLookup, AClassFindsItselfAndItsDerivedClassesInOrder) {
  eng::Engine engine;
  eng::GameObject& obj = eng::GameObject::Create("obj");
  Note& note = obj.AddComponent<Note>();
  BigSquare& big = obj.AddComponent<BigSquare>();
  Square& square = obj.AddComponent<Square>();

  // Order of adding beats closeness of type: big was added before square, so it also answers a
  // lookup for Square, the exact class of the later one.
  EXPECT_EQ(obj.GetComponent<Shape>(), &big);
  EXPECT_EQ(obj.GetComponent<Square>(), &big);
  EXPECT_EQ(obj.GetComponent<BigSquare>(), &big);
  EXPECT_EQ(obj.GetComponent<Note>(), &note);
  EXPECT_EQ(obj.GetComponent<eng::Component>(), &obj.transform());
  EXPECT_EQ(obj.GetComponent<eng::Transform>(), &obj.transform());
  EXPECT_EQ(obj.GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(obj.GetComponents<Square>(), (std::vector<Square*>{&big, &square}));
  EXPECT_EQ(obj.GetComponents<BigSquare>(), (std::vector<BigSquare*>{&big}));
  // Four, because the object owns a transform before anything is added: transform, note, big and
  // square.
  EXPECT_EQ(obj.GetComponents<eng::Component>().size(), 4u);
  // An interface that is no component class is found as well.
  ASSERT_NE(obj.GetComponent<Greeter>(), nullptr);
  EXPECT_EQ(obj.GetComponent<Greeter>()->Greet(), 2);
  const eng::Component& asBase = square;
  // The cast follows the real type behind the reference. A Square is a Shape, but it is neither a
  // BigSquare nor a Greeter, which only BigSquare implements.
  EXPECT_EQ(asBase.As<Shape>(), &square);
  EXPECT_EQ(asBase.As<BigSquare>(), nullptr);
  EXPECT_EQ(asBase.As<Greeter>(), nullptr);

  // The engine's own families: widgets and colliders.
  eng::GameObject& widget = eng::GameObject::Create("widget");
  auto& image = widget.AddComponent<eng::ui::Image>();
  auto& button = widget.AddComponent<eng::ui::Button>();
  auto& box = widget.AddComponent<eng::BoxCollider>();
  EXPECT_EQ(widget.GetComponent<eng::ui::Graphic>(), &image);
  EXPECT_EQ(widget.GetComponent<eng::ui::Selectable>(), &button);
  EXPECT_EQ(widget.GetComponent<eng::Collider>(), &box);
  EXPECT_EQ(widget.GetComponent<eng::SphereCollider>(), nullptr);
}

TEST(ComponentLookup, ListsIntoAReusedVectorAndSkipDestroyedComponents) {
  eng::Engine engine;
  eng::GameObject& root = eng::GameObject::Create("root");
  eng::GameObject& child = eng::GameObject::Create("child", &root);
  eng::GameObject& off = eng::GameObject::Create("off", &root);
  Square& a = root.AddComponent<Square>();
  Square& b = child.AddComponent<Square>();
  BigSquare& c = child.AddComponent<BigSquare>();
  off.AddComponent<Square>();
  off.SetActive(false);

  std::vector<Square*> found{&b, &b, &b};  // stale content is replaced, not appended to
  root.GetComponents(found);
  EXPECT_EQ(found, (std::vector<Square*>{&a}));
  root.GetComponentsInChildren(found);
  // The walk includes root itself. The Square on the inactive object is left out until true is
  // passed, which raises the count from three to four.
  EXPECT_EQ(found, (std::vector<Square*>{&a, &b, &c}));
  root.GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 4u);
  EXPECT_EQ(root.GetComponentsInChildren<Square>(), (std::vector<Square*>{&a, &b, &c}));

  int visits = 0;
  child.ForEachComponent<Shape>([&](Shape& s) {
    EXPECT_EQ(&s, visits == 0 ? static_cast<Shape*>(&b) : static_cast<Shape*>(&c));
    ++visits;
  });
  // Without this count the test would pass even if the callback never ran, since the address
  // checks sit inside it.
  EXPECT_EQ(visits, 2);

  eng::Destroy(&b);
  // The frame completes the destroy, so b must not be used after it. BigSquare c then becomes the
  // first Square on child.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(child.GetComponent<Square>(), &c);
  root.GetComponentsInChildren(found);
  EXPECT_EQ(found, (std::vector<Square*>{&a, &c}));
}

}  // namespace
