/*
 * Plays a burst of coin copies that fly to a target, driven by one CoinFlyRow. Play places each
 * copy with InsideUnitSphere and Offset, then starts its tweens and sound and schedules its
 * removal, so nothing has to be updated or cleaned up by the caller.
 */
#include "progress/CoinFly.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

eng::Vec3 CoinFly::InsideUnitSphere() {
  // Draws points in the cube around the sphere and retries those outside, which keeps the spread
  // uniform; about half the draws are accepted.
  for (;;) {
    eng::Vec3 p(eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f),
                eng::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

eng::Vec3 CoinFly::Offset(const CoinFlyRow& row, const eng::Vec3& r, const eng::Vec3& centre) {
  const float s = row.offsetScale;
  if (row.zMode == CoinFlyRow::ZMode::FromCentre) return {s * r.x, s * r.y, centre.z + row.zShift};
  return s * r;
}

void CoinFly::Play(const CoinFlyRow& row, const eng::GameObject& coinRef, const eng::Vec3& centre,
                   const eng::Transform& target) {
  // Read once, so the coins fly to where the target is now even if it moves later.
  const eng::Vec3 destination = target.position();
  // Read without a default: a player who never opened the settings has the key stored by the
  // sound manager's first start.
  const bool sounds = row.hasSound && eng::Prefs::GetInt("soundsIsOn") == 1;
  for (int i = 0; i < kCoins; ++i) {
    eng::GameObject& coin = eng::Instantiate(coinRef, coinRef.parent());
    coin.SetActive(true);
    eng::Transform& t = coin.transform();
    t.SetPosition(centre + Offset(row, InsideUnitSphere(), centre));

    eng::Tween::Scale(t, eng::Vec3(0), eng::Random::Range(0.25f, 0.6f)).From();
    eng::Tween::Move(t, destination, 1)
        .SetDelay(eng::Random::Range(0.4f, 0.8f) + row.extraMoveDelay)
        .SetEase(eng::Ease::InBack);
    if (auto* image = coin.GetComponent<eng::ui::Image>())
      eng::Tween::Fade(*image, 0, 1).SetDelay(row.fadeDelay);
    if (sounds)
      if (auto* source = coin.GetComponent<eng::AudioSource>())
        source->PlayDelayed(row.soundBase + static_cast<float>(i) * row.soundStep);
    // The lifetime must outlast the tweens: with kUpgradeCollect the move ends by 0.8 + 0.1 + 1 =
    // 1.9 s and the fade at 2 s, before removal at 2.5 s.
    eng::Destroy(&coin, row.lifetime);
  }
}
