/*
 * Checks that a new object starts active and can be found by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

TEST(CoreSmoke, CreatesObject) {
  eng::Engine engine;
  auto& o = eng::GameObject::Create("a");
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_EQ(eng::GameObject::Find("a"), &o);
}
