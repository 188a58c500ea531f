#pragma once
// The currency and level accessors the publisher services reach. This currency is kept under its
// own key and is not the coin wallet (StoreManager); no page shows it.

#include "progress/eCurrencyType.h"

class GameData {
 public:
  /// The int "GAMEKEY4COINS" (default 0); the currency type is ignored.
  static int GetCurrency(eCurrencyType currencyType);
  static void SetCurrency(eCurrencyType currencyType, int val);
  /// The int "Level" (default 1).
  static int GetLevel();
  static void SetLevel(int vla);

  static constexpr const char* kCurrencyKey = "GAMEKEY4COINS";
  static constexpr const char* kLevelKey = "Level";
};
