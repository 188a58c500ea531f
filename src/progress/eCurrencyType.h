#pragma once
// The currencies the publisher services name; the game's accessors ignore which one is asked for.

enum class eCurrencyType { coins = 0, gold = 1 };
