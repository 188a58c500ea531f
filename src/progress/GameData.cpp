/*
 * Keeps two ints in the preference store without range checks, so every currency type shares one
 * balance.
 */
#include "progress/GameData.h"

#include "engine/prefs/Prefs.h"

int GameData::GetCurrency(eCurrencyType /*currencyType*/) {
  return eng::Prefs::GetInt(kCurrencyKey, 0);
}

void GameData::SetCurrency(eCurrencyType /*currencyType*/, int val) {
  eng::Prefs::SetInt(kCurrencyKey, val);
}

int GameData::GetLevel() { return eng::Prefs::GetInt(kLevelKey, 1); }

void GameData::SetLevel(int vla) { eng::Prefs::SetInt(kLevelKey, vla); }
