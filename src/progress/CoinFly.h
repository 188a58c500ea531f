#pragma once
// The coin fly effect of the reward screens: ten copies of a template coin burst around a centre,
// grow in, fly to the coin counter and fade out. One algorithm, one parameter row per screen.
// It is an effect only: each screen pays the coins into the wallet by its own step.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

struct CoinFlyRow {
  /// How a copy's offset from the centre is made from a random point r inside the unit sphere.
  enum class ZMode {
    Scaled,     // (s * rx, s * ry, s * rz)
    FromCentre  // (s * rx, s * ry, z of the centre + zShift)
  };
  float offsetScale = 5;
  ZMode zMode = ZMode::Scaled;
  float zShift = 0;
  float extraMoveDelay = 0.5f;
  float fadeDelay = 1;
  float lifetime = 3;
  bool hasSound = false;
  float soundBase = 0;
  float soundStep = 0;
};

class CoinFly {
 public:
  // The five screens that play it.
  static constexpr CoinFlyRow kWatchVideoCollect{5, CoinFlyRow::ZMode::Scaled, 0, 0.5f, 1, 3};
  static constexpr CoinFlyRow kWatchVideoNotif{200, CoinFlyRow::ZMode::Scaled, 0, 0.5f, 1.5f, 3};
  static constexpr CoinFlyRow kUpgradeCollect{5, CoinFlyRow::ZMode::FromCentre, 0, 0.1f, 1, 2.5f};
  static constexpr CoinFlyRow kChestCollect{
      5, CoinFlyRow::ZMode::FromCentre, -10, 0.1f, 1, 2.5f, true, 1.2f, 0.12f};
  static constexpr CoinFlyRow kLevelCompleteCollect{
      5, CoinFlyRow::ZMode::Scaled, 0, 0.5f, 1, 3, true, 2.0f, 0.1f};

  static constexpr int kCoins = 10;

  /// Plays the effect: copies of `coinRef` (with an image, and an audio source where the row has
  /// a sound) under its parent, around `centre`, flying to `target`'s position.
  static void Play(const CoinFlyRow& row, const eng::GameObject& coinRef, const eng::Vec3& centre,
                   const eng::Transform& target);
  /// The offset of one copy for the random point `r`.
  static eng::Vec3 Offset(const CoinFlyRow& row, const eng::Vec3& r, const eng::Vec3& centre);
  /// A uniform random point inside the unit sphere.
  static eng::Vec3 InsideUnitSphere();
};
