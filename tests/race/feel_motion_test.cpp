// The motion behind the race's touches: a camera shake dies down to exactly nothing and holds
// while race time stands; a landing squash is none on small steps, grows with the fall, springs
// into a stretch and settles at exactly the model's own shape.

#include <gtest/gtest.h>

#include <algorithm>

#include "race/CameraShake.h"
#include "race/LandingSquash.h"

namespace {

// Drives the camera shake and the landing squash on their own, with no engine or scene: each test
// starts an effect with Kick or Land, moves it on by handing Advance a frame time, and reads back
// the offset or scale. An Advance of 0 plays the part of a pause and must leave the value exactly
// as it was. The end state is compared with exact equality, so a finished effect may leave no
// remainder behind. Loops that wait for an end are bounded, so an effect that never ends fails
// instead of hanging.
constexpr float kFrame = 1.0f / 60.0f;

TEST(CameraShake, DiesDownToNothingAndHoldsWhileTimeStands) {
  race::CameraShake shake;
  EXPECT_EQ(shake.Offset(), glm::vec3(0.0f));
  shake.Kick(0.2f);
  EXPECT_FLOAT_EQ(shake.amplitude(), 0.2f);
  shake.Advance(0.1f);
  const float mid = shake.amplitude();
  const glm::vec3 offset = shake.Offset();
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 0.2f);
  EXPECT_LE(glm::length(offset), 0.2f * 1.3f);
  EXPECT_EQ(offset.z, 0.0f) << "never towards the runner";
  for (int i = 0; i < 120; ++i) shake.Advance(0);
  EXPECT_EQ(shake.amplitude(), mid) << "held by a pause";
  EXPECT_EQ(shake.Offset(), offset);
  shake.Kick(0.05f);
  EXPECT_EQ(shake.amplitude(), mid) << "a weaker kick does not cut a strong shake short";
  float last = mid;
  int frames = 0;
  while (shake.active() && frames < 600) {
    shake.Advance(kFrame);
    EXPECT_LE(shake.amplitude(), last) << "only ever dies down";
    last = shake.amplitude();
    ++frames;
  }
  EXPECT_FALSE(shake.active());
  EXPECT_LE(frames * kFrame, race::CameraShake::kDuration);
  EXPECT_EQ(shake.Offset(), glm::vec3(0.0f)) << "ends exactly where the glide has the camera";
}

TEST(LandingSquash, NoneOnSmallStepsAndMoreForHarderLandingsUpToALimit) {
  struct Case {
    float fallSpeed;
    bool shows;
  };
  float previous = 0;
  // The speeds must stay in rising order, because each squash is compared with the one before. 2.9
  // and 3.0 bracket the speed at which a landing begins to show, and 40 tries the upper limit.
  for (const Case& c : {Case{0, false}, Case{1.5f, false}, Case{2.9f, false}, Case{3.0f, true},
                        Case{6.5f, true}, Case{10, true}, Case{40, true}}) {
    const float s = race::LandingSquash::SquashFor(c.fallSpeed);
    EXPECT_EQ(s > 0, c.shows) << "fall speed " << c.fallSpeed;
    EXPECT_GE(s, previous) << "fall speed " << c.fallSpeed;
    EXPECT_LE(s, race::LandingSquash::kMaxSquash);
    previous = s;
    race::LandingSquash squash;
    EXPECT_EQ(squash.Land(c.fallSpeed), c.shows);
    EXPECT_EQ(squash.Scale() == glm::vec3(1.0f), !c.shows);
  }
}

TEST(LandingSquash, SquashesThenStretchesThenSettlesAtExactlyItsShape) {
  // Frame lengths from a smooth 60 Hz to the longest frame the engine gives (1/3 s).
  for (float frame : {kFrame, 1.0f / 20, 1.0f / 3}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    race::LandingSquash squash;
    ASSERT_TRUE(squash.Land(8));
    const glm::vec3 flat = squash.Scale();
    EXPECT_LT(flat.y, 1.0f);
    EXPECT_GT(flat.x, 1.0f) << "flattened wider";
    for (int i = 0; i < 30; ++i) squash.Advance(0);
    EXPECT_EQ(squash.Scale(), flat) << "held while race time stands";
    float tallest = 0, widest = 0;
    float t = 0;
    while (squash.active() && t < 3) {
      squash.Advance(frame);
      t += frame;
      tallest = std::max(tallest, squash.Scale().y);
      widest = std::max(widest, std::abs(squash.Scale().x - 1));
    }
    EXPECT_FALSE(squash.active());
    // With frames of 1/3 s this leaves room for two steps at most, since a third brings t to 1.
    EXPECT_LT(t, 1.0f) << "a short touch";
    EXPECT_LT(widest, 0.5f) << "steady at any frame length";
    // At 1/3 s the stretch can fall between two frames unseen, so the rebound is asked for only at
    // 1/60 and 1/20.
    if (frame < 0.1f) {
      EXPECT_GT(tallest, 1.0f) << "springs up past its height";
    }
    EXPECT_EQ(squash.Scale(), glm::vec3(1.0f));
  }
}

}  // namespace
