#pragma once
// QorGames: the publisher's games list, fetched once per launch, and the publisher's store and
// web pages for the running app's site (from the site table).

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "engine/seq/Routine.h"
#include "engine/ui/UiEvent.h"
#include "services/publisher/QorGamesList.h"
#include "services/publisher/QorSitesDataScriptable.h"

using MoreGamesFetch = eng::ui::UiEvent<const std::string&>;

class QorGames : public eng::ComponentT<QorGames> {
 public:
  // --- class-wide ------------------------------------------------------------------------------
  static inline std::string termsOfUseUrl = "https://podiumdash.example/terms";
  static inline std::string privacyPolicyUrl = "https://podiumdash.example/privacy";
  static inline std::string urlAppStoreAccount = "https://apps.apple.com/developer/id1600000000";
  static inline std::string urlPlayStoreAccount =
      "https://play.google.com/store/apps/developer?id=Podium+Dash+Games";
  /// The last fetched list (none before the first answer).
  static inline std::optional<QorGamesList> gamesList;
  static inline MoreGamesFetch MoreGamesFetchNotifies;
  static void ResetState();

  // --- set by the scene --------------------------------------------------------------------------
  std::string moreGamesListFileName = "getmoregames.php";
  /// Opens the object and names `gamesdata`.
  std::string jsonPrefix = "{\"gamesdata\":";
  QorSitesDataScriptable sitesBasicData;
  QorGamesList gamesListData;
  eng::RequestLimits limits{eng::BodyCap::kGamesList, 4000, 10000, 3};

  void OnStart() override;
  /// The games-list fetch as a timed sequence.
  eng::Routine CallGetGameSettings(std::string tableName);
  /// Applies the site table entry of the running app.
  void InitializeBasicSitesData();
};
