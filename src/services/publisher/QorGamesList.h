#pragma once
// The publisher's list of games as the games-list endpoint sends it.

#include <string>
#include <tuple>
#include <vector>

#include "progress/DataFields.h"

struct QorGameListData {
  int sno = 0;
  /// The game's package id in the store.
  std::string packageName;
  /// The game's identifier in the other app store.
  std::string appStoreId;
  static constexpr auto fields = std::tuple{
      data::Field{"sno", &QorGameListData::sno},
      data::Field{"packageName", &QorGameListData::packageName},
      data::Field{"appStoreId", &QorGameListData::appStoreId},
  };
};

struct QorGamesList {
  std::vector<QorGameListData> gamesdata;
  static constexpr auto fields = std::tuple{data::Field{"gamesdata", &QorGamesList::gamesdata}};

  /// The appStoreId of the first entry with exactly this package name, else "".
  std::string GetAppStoreId(const std::string& packageName) const {
    for (const auto& g : gamesdata)
      if (g.packageName == packageName) return g.appStoreId;
    return {};
  }
};
