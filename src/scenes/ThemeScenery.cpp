/*
 * Walks the course in steps of 14 units and sets down one cluster of primitives per step, chosen
 * by the theme's scenery string. BuildThemeScenery derives each position and size from the step
 * index through sines and remainders, so the same level gives the same layout on each build
 * without a random generator. The island builders first make an empty group at the given point and
 * then add parts in coordinates local to it. Part creates the primitives and hands them back, so
 * that rotation or glow can be applied afterwards.
 */
#include "scenes/ThemeScenery.h"

#include <cmath>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "race/LevelParts.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;

glm::vec4 Rgb(const std::string& hex) { return race::ParseColor(hex); }

GameObject& Part(GameObject& parent, const char* name, PrimitiveType shape, glm::vec3 at,
                 glm::vec3 size, glm::vec4 colour) {
  return race::MakeDecor(parent, name, static_cast<int>(shape), at, size, colour);
}

// Unlit and shadowless: glowing things, and puffs that must not darken the course.
GameObject& Glow(GameObject& obj) {
  // The object must already carry a MeshRenderer, because the pointer is used without a check.
  // Callers pass objects that come straight from Part.
  auto& mesh = *obj.GetComponent<eng::MeshRenderer>();
  mesh.material().emissive = true;
  mesh.material().castShadows = false;
  return obj;
}

// The group gets a position but no scale of its own, so the offsets and sizes of its children stay
// in plain units. Rotating the group turns all its children together, which PalmIsland relies on.
GameObject& Group(GameObject& parent, const char* name, glm::vec3 at) {
  GameObject& g = GameObject::Create(name, &parent);
  g.transform().SetLocalPosition(at);
  return g;
}

// A flat top with a rocky cone under it, the base of every floating island.
void IslandBase(GameObject& island, float size, glm::vec4 top, glm::vec4 rock) {
  Part(island, "Top", PrimitiveType::Cylinder, {0, 0, 0}, {size, 0.25f, size}, top);
  // The drop of 0.45 size is half the cone's height of 0.9 size, so the wide end meets the top
  // disc once the cone is flipped. For size 3 the centre sits at -1.35 and the height is 2.7.
  GameObject& under = Part(island, "Rock", PrimitiveType::Cone, {0, -size * 0.45f, 0},
                           {size * 0.95f, size * 0.9f, size * 0.95f}, rock);
  under.transform().SetLocalEulerAngles({180, 0, 0});  // point down
}

void GrassIsland(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t) {
  GameObject& island = Group(parent, "Island", at);
  const glm::vec4 grass = Rgb(t.accent);
  IslandBase(island, size, grass, Rgb(t.side));
  Part(island, "Tree", PrimitiveType::Cylinder, {size * 0.15f, 0.8f, 0}, {0.25f, 0.6f, 0.25f},
       {0.45f, 0.3f, 0.2f, 1});
  // Multiplying the accent by factors below one makes the leaves darker than the grass top; the
  // last factor is 1 so that alpha is unchanged.
  Part(island, "Leaves", PrimitiveType::Sphere, {size * 0.15f, 1.9f, 0}, glm::vec3(1.4f),
       grass * glm::vec4(0.8f, 0.9f, 0.8f, 1));
}

void PalmIsland(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t, int i) {
  GameObject& island = Group(parent, "Island", at);
  IslandBase(island, size, Rgb(t.path[0]), Rgb(t.side));
  GameObject& palm = Group(island, "Palm", {size * 0.2f, 0.1f, 0});
  // The heading advances 47 degrees per step (0, 47, 94...), so neighbouring palms do not lean the
  // same way. The tilt is on the group, which keeps the fronds attached to the leaning trunk.
  palm.transform().SetLocalEulerAngles({0, i * 47.0f, 12});  // leaning out to sea
  Part(palm, "Trunk", PrimitiveType::Cylinder, {0, 1.3f, 0}, {0.22f, 1.3f, 0.22f},
       {0.62f, 0.45f, 0.28f, 1});
  const glm::vec4 leaf = Rgb(t.accent);
  // Each frond is a long flat sphere centred on the trunk, so it sticks out on both sides. Four of
  // them at 0, 45, 90 and 135 degrees therefore give eight leaf tips.
  for (int k = 0; k < 4; ++k) {
    GameObject& frond =
        Part(palm, "Frond", PrimitiveType::Sphere, {0, 2.7f, 0}, {2.2f, 0.18f, 0.6f}, leaf);
    frond.transform().SetLocalEulerAngles({0, k * 45.0f, -12});
  }
  Part(island, "Ball", PrimitiveType::Sphere, {-size * 0.35f, 0.35f, size * 0.2f}, glm::vec3(0.45f),
       {1.0f, 0.35f, 0.35f, 1});
}

void IceFloe(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t, int i) {
  GameObject& floe = Group(parent, "Floe", at);
  IslandBase(floe, size, Rgb(t.path[0]), Rgb(t.accent));
  const glm::vec4 ice = Rgb(t.accent) * glm::vec4(1.05f, 1.05f, 1.1f, 1);
  for (int k = 0; k < 3; ++k) {
    // Heights run from 1.6 to just under 3.4 and vary by floe and by shard. For i = 2 and k = 1
    // the sum 1.4 + 1.3 = 2.7 leaves 0.9 after the remainder, so h is 2.5.
    const float h = 1.6f + std::fmod(i * 0.7f + k * 1.3f, 1.8f);
    // Placing the centre at half of h keeps the foot level with the floe whatever the height. The
    // sideways offset goes -1, 0, 1 times 0.3 size while the middle shard moves the other way in
    // depth, which forms a triangle.
    GameObject& shard = Part(floe, "Shard", PrimitiveType::Cone,
                             {(k - 1) * size * 0.3f, h * 0.5f, (k % 2 ? 0.3f : -0.3f) * size},
                             {0.7f, h, 0.7f}, ice);
    // The outer shards tilt in opposite directions and the middle one, where k - 1 is zero, stays
    // upright.
    shard.transform().SetLocalEulerAngles({(k - 1) * 9.0f, 0, (k - 1) * -7.0f});
  }
}

// A loose shard drifting in the air.
void DriftingShard(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t, int i) {
  GameObject& shard =
      Part(parent, "Drift", PrimitiveType::Cone, at, {size * 0.4f, size, size * 0.4f},
           Rgb(t.accent) * glm::vec4(1.1f, 1.1f, 1.1f, 1));
  // Different multiples of the index on each axis give successive shards unrelated poses; the
  // first one is simply turned by 180 degrees.
  shard.transform().SetLocalEulerAngles({i * 31.0f, i * 17.0f, 180 + i * 23.0f});
}

void RockSpire(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t) {
  GameObject& spire = Group(parent, "Spire", at);
  IslandBase(spire, size, Rgb(t.side), Rgb(t.side) * glm::vec4(0.8f, 0.8f, 0.8f, 1));
  Part(spire, "Peak", PrimitiveType::Cone, {0, 1.4f, 0}, {size * 0.8f, 2.8f, size * 0.8f},
       Rgb(t.path[1]) * glm::vec4(0.7f, 0.7f, 0.7f, 1));
  // The peak is 2.8 high around a centre at 1.4, so a flattened sphere at 2.7 covers its tip. The
  // theme's water colour serves as the lava colour here and in Ember.
  Glow(Part(spire, "Crater", PrimitiveType::Sphere, {0, 2.7f, 0}, {0.7f, 0.35f, 0.7f},
            Rgb(t.water)));
}

void Ember(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t) {
  Glow(Part(parent, "Ember", PrimitiveType::Sphere, at, glm::vec3(size),
            glm::mix(Rgb(t.water), glm::vec4(1, 0.85f, 0.3f, 1), 0.4f)));
}

// The index only picks the colour, wrapping after five, and must not be negative because it goes
// straight into the array.
void Balloon(GameObject& parent, glm::vec3 at, float size, int i) {
  static constexpr glm::vec4 kColours[] = {{1.0f, 0.42f, 0.62f, 1},
                                           {0.55f, 0.85f, 1.0f, 1},
                                           {1.0f, 0.85f, 0.35f, 1},
                                           {0.7f, 0.55f, 1.0f, 1},
                                           {0.45f, 0.9f, 0.7f, 1}};
  GameObject& balloon = Group(parent, "Balloon", at);
  Part(balloon, "Skin", PrimitiveType::Sphere, {0, 0, 0}, {size, size * 1.2f, size},
       kColours[i % 5]);
  Part(balloon, "String", PrimitiveType::Cylinder, {0, -size * 1.3f, 0},
       {0.04f, size * 0.7f, 0.04f}, {1, 1, 1, 1});
}

void LollipopIsland(GameObject& parent, glm::vec3 at, float size, const race::LevelTheme& t,
                    int i) {
  GameObject& island = Group(parent, "Island", at);
  IslandBase(island, size, Rgb(t.path[i % 2]), Rgb(t.side));
  Part(island, "Stick", PrimitiveType::Cylinder, {0, 1.1f, 0}, {0.12f, 1.1f, 0.12f}, {1, 1, 1, 1});
  GameObject& sweet = Part(island, "Sweet", PrimitiveType::Cylinder, {0, 2.6f, 0},
                           {1.6f, 0.15f, 1.6f}, Rgb(t.accent));
  sweet.transform().SetLocalEulerAngles({90, 0, 0});  // faces the course
}

void Cloud(GameObject& parent, glm::vec3 at, float size, glm::vec4 colour) {
  GameObject& cloud = Group(parent, "Cloud", at);
  // Each row holds a puff's x offset, y offset and relative diameter, all multiplied by size. At
  // size 1.5 the second puff sits at (1.65, -0.3) with a diameter of 0.8 * 1.5 * 1.6 = 1.92.
  const float puffs[][3] = {
      {0, 0, 1.0f}, {1.1f, -0.2f, 0.8f}, {-1.1f, -0.25f, 0.75f}, {0.4f, 0.45f, 0.7f}};
  for (const auto& p : puffs)
    Glow(Part(cloud, "Puff", PrimitiveType::Sphere, glm::vec3(p[0], p[1], 0) * size,
              glm::vec3(p[2] * size * 1.6f), colour));
}

glm::vec4 CloudColour(const race::LevelTheme& t) {
  // Clouds take a little of the horizon so they sit in their sky; smoke over a volcano.
  const glm::vec4 white{1, 1, 1, 1};
  // The last argument of mix is the share of the second colour: smoke is 45% side and 55% fog,
  // while ordinary clouds stay 85% white.
  if (t.scenery == "embers") return glm::mix(Rgb(t.side), Rgb(t.fog), 0.55f);
  return glm::mix(white, Rgb(t.skyHorizon), 0.15f);
}

}  // namespace

// A length of zero or less builds nothing. A length of 30 gives steps 0, 1 and 2 at z = 6, 20 and
// 34, so the last cluster can stand slightly past the end.
void BuildThemeScenery(GameObject& parent, const race::LevelData& data, float length) {
  const race::LevelTheme& t = data.theme;
  const glm::vec4 cloud = CloudColour(t);
  // Every piece stands at least 8 units to the side of the route (3 wide) or far below it.
  for (int i = 0; i * 14.0f < length; ++i) {
    const float z = 6 + i * 14.0f;
    // Main pieces alternate between the two sides; the sky position below uses the opposite sign,
    // so each step has something on both.
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    const glm::vec3 at{side * (9 + 3 * std::sin(i * 1.7f)), -3.5f + std::sin(i * 2.3f), z};
    // Sizes stay from 2.2 to just under 3.7; step 2 gives 1.8, which wraps to 0.3 and makes 2.5.
    const float size = 2.2f + std::fmod(i * 0.9f, 1.5f);
    const glm::vec3 sky{-side * (14 + 4 * std::cos(i * 1.3f)), 7 + 2 * std::sin(i * 0.7f), z + 5};
    const float small = 1.1f + std::fmod(i * 0.6f, 0.8f);
    if (t.scenery == "palms") {
      PalmIsland(parent, at, size, t, i);
      Cloud(parent, sky, small, cloud);
    } else if (t.scenery == "iceShards") {
      IceFloe(parent, at, size, t, i);
      DriftingShard(parent, sky, small * 1.4f, t, i);
      // Clouds appear on even steps only, since the drifting shard already fills the sky position
      // on each step.
      if (i % 2 == 0) Cloud(parent, sky + glm::vec3(side * 6, 2, 4), small, cloud);
    } else if (t.scenery == "embers") {
      RockSpire(parent, at, size, t);
      // Embers rise from the lava beside the course, in sight of the race camera.
      for (int k = 0; k < 4; ++k)
        Ember(parent, glm::vec3(-side * (7 + 2.5f * k), -2.5f + 1.8f * k, z + 3 * k),
              0.28f + 0.08f * k, t);
      // Cooled crust drifting on the lava breaks up its glow.
      const float lava = static_cast<float>(data.failTriggerDepth) - 3.9f;
      // The crust's height follows the level's fail depth rather than the route, so changing that
      // depth moves it too: a depth of -6 puts it at -9.9.
      Part(parent, "Crust", PrimitiveType::Cylinder,
           {-side * (5 + 4 * std::sin(i * 0.9f)), lava, z + 7}, {3.5f + size, 0.05f, 2.5f + size},
           Rgb(t.side));
      if (i % 2 == 1) Cloud(parent, sky + glm::vec3(0, 4, 0), small * 1.2f, cloud);
    } else if (t.scenery == "balloons") {
      LollipopIsland(parent, at, size, t, i);
      Balloon(parent, sky, small * 0.9f, i);
      // Shifting the index by 2 gives this balloon a different colour from its partner, because 2
      // is not a multiple of the palette's five entries.
      Balloon(parent, sky + glm::vec3(side * 2.2f, -1.4f, 2), small * 0.7f, i + 2);
    } else {
      // Any other scenery string, including an empty or unknown one, ends up here, so a level
      // still gets islands and clouds.
      GrassIsland(parent, at, size, t);
      Cloud(parent, sky, small, cloud);
    }
  }
}

}  // namespace scenes
