/*
 * Applies the running app's site links and then fetches the publisher's games list. OnStart sets
 * the links first, without waiting for the network, and starts the fetch as a routine. A parsed
 * answer goes into this object's gamesListData and is copied to the class-wide gamesList before
 * listeners hear "Success", so they can read the list at once.
 */
#include "services/publisher/QorGames.h"

#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform.h"
#include "progress/JsonXmlHelper.h"
#include "services/publisher/QorSettings.h"

void QorGames::ResetState() {
  termsOfUseUrl = "https://podiumdash.example/terms";
  privacyPolicyUrl = "https://podiumdash.example/privacy";
  urlAppStoreAccount = "https://apps.apple.com/developer/id1600000000";
  urlPlayStoreAccount = "https://play.google.com/store/apps/developer?id=Podium+Dash+Games";
  gamesList.reset();
  MoreGamesFetchNotifies.RemoveAllListeners();
}

void QorGames::OnStart() {
  InitializeBasicSitesData();
  StartRoutine("CallGetGameSettings", CallGetGameSettings("gamesdata"));
}

void QorGames::InitializeBasicSitesData() {
  const std::string package = eng::Platform::PackageId();
  const std::optional<QorSitesData> site = sitesBasicData.GetSiteData(package);
  // A package that is not in the table keeps the class-wide links as they were.
  if (!site) {
    eng::Log::Error("Site Data Not found for the package {}", package);
    return;
  }
  termsOfUseUrl = site->termsOfUseUrl;
  privacyPolicyUrl = site->privacyPolicyUrl;
  urlPlayStoreAccount = site->urlPlayStoreAccount;
  // The App Store link is optional in the table; an empty one leaves the current value.
  if (!site->urlAppStoreAccount.empty()) urlAppStoreAccount = site->urlAppStoreAccount;
  eng::Log::Info("store account {}", urlPlayStoreAccount);
}

eng::Routine QorGames::CallGetGameSettings(std::string tableName) {
  if (QorSettings::dbLink.empty() || QorSettings::dbLink == "db/") {
    MoreGamesFetchNotifies.Invoke("no service address");
    co_return;
  }
  auto request = eng::WebRequest::Post(QorSettings::dbLink + moreGamesListFileName,
                                       {{"tablename", tableName}}, limits);
  eng::Http::Send(request);
  co_await eng::WaitForRequest(request);
  eng::Log::Info("Response:{}", request->text());
  if (!request->succeeded()) {
    eng::Log::Error("{}", request->error());
    MoreGamesFetchNotifies.Invoke(request->error());
    co_return;
  }
  // The answer is wrapped before parsing: with the default prefix, [{"sno":1}] becomes
  // {"gamesdata":[{"sno":1}]}, the shape QorGamesList reads.
  if (request->text().find("Not Found") == std::string::npos &&
      !JsonXmlHelper::LoadFromString(gamesListData, jsonPrefix + request->text() + "}", true))
    co_return;
  gamesList = gamesListData;
  MoreGamesFetchNotifies.Invoke("Success");
}
