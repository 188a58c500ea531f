// The place badges above bunched runners as the player sees them: through a whole race no two
// badges that show cover each other on screen, and the user's and the leader's always show. A
// race nothing draws leaves every badge as the runner builder made it.

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace {

using BaseGame::GameManager;

struct ShownBadge {
  glm::vec2 centre{0.0f};
  float radius = 0;
  const race::Player* runner = nullptr;
};

class RaceBadges : public RaceFixture {
 protected:
  static bool FaceShown(const race::Player& p) {
    return p.rankTxt && p.rankTxt->gameObject().activeInHierarchy();
  }
  // Whether a badge stands off the spot the runner builder gave it (1.3 above the body).
  static bool AnyLifted() {
    for (const auto& ref : GameManager::Instance->allPlayers) {
      if (!ref || !ref->rankTxt) continue;
      const eng::Transform& badge = *ref->rankTxt->transform().parent();
      const glm::vec3 rest = badge.parent()->TransformPoint({0, 1.3f, 0});
      if (glm::distance(badge.position(), rest) > 0.01f) return true;
    }
    return false;
  }
  // Every badge whose face is on screen, as a disc in screen pixels.
  static std::vector<ShownBadge> Shown() {
    std::vector<ShownBadge> out;
    const eng::Camera* cam = eng::Camera::main();
    for (const auto& ref : GameManager::Instance->allPlayers) {
      if (!ref || !FaceShown(*ref)) continue;
      const eng::Transform& badge = *ref->rankTxt->transform().parent();
      const glm::vec3 c = cam->WorldToScreenPoint(badge.position());
      const glm::vec3 e =
          cam->WorldToScreenPoint(badge.position() + cam->transform().right() * 0.23f);
      if (c.z > 0)
        out.push_back({{c.x, c.y}, glm::distance(glm::vec2(c), glm::vec2(e)), ref.Get()});
    }
    return out;
  }
};

TEST_F(RaceBadges, BunchedRunnersBadgesNeverCoverEachOtherAndTheUsersAndLeadersShow) {
  engine_->SetRendering(true);  // as in a window
  StartRace(5);
  useBot = true;
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && !GameManager::isPause; }, 8));
  int frames = 0, crowded = 0;
  while (GameManager::gameActive && frames < 60 * 40) {
    Frame();
    if (!GameManager::gameActive || GameManager::isPause) continue;
    ++frames;
    const std::vector<ShownBadge> shown = Shown();
    for (const auto& ref : GameManager::Instance->allPlayers) {
      if (&*ref != &User() && ref->rank != 0) continue;
      ASSERT_TRUE(FaceShown(*ref)) << "frame " << frames << ": place " << ref->rank + 1;
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const float gap = glm::distance(shown[i].centre, shown[j].centre);
        EXPECT_GE(gap, (shown[i].radius + shown[j].radius) * 0.9f)
            << "frame " << frames << ": places " << shown[i].runner->rank + 1 << " and "
            << shown[j].runner->rank + 1 << " overlap";
      }
    crowded += shown.size() < GameManager::Instance->allPlayers.size() || AnyLifted();
  }
  EXPECT_GT(frames, 60) << "the race ran";
  EXPECT_GT(crowded, 0) << "the race bunched its runners somewhere (else this proves nothing)";
}

TEST_F(RaceBadges, ARaceNothingDrawsLeavesEveryBadgeAsBuilt) {
  ASSERT_FALSE(engine_->rendering()) << "the fixture sets the race up as a headless run does";
  StartRace(5);
  useBot = true;
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && !GameManager::isPause; }, 8));
  int frames = 0, hidden = 0;
  while (GameManager::gameActive && frames < 60 * 40) {
    Frame();
    ++frames;
    ASSERT_FALSE(AnyLifted()) << "frame " << frames;
    for (const auto& ref : GameManager::Instance->allPlayers) {
      if (!ref || !ref->rankTxt) continue;  // the badge itself the game shows and hides
      for (const auto& face : ref->rankTxt->transform().parent()->gameObject().children())
        hidden += !face->activeSelf();
    }
  }
  EXPECT_GT(frames, 60) << "the race ran";
  EXPECT_EQ(hidden, 0) << "badge faces hidden where nothing is drawn";
}

}  // namespace
