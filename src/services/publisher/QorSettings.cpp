/*
 * Asks the settings service for the record of one package and publishes the result class-wide.
 * OnStart copies the scene's defaults into the static record before it starts the request, so
 * readers have values while the answer is awaited. The routine parses the answer into
 * basicGameSettings, copies that to basicSettings and then tells the subscribers.
 */
#include "services/publisher/QorSettings.h"

#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform.h"
#include "progress/JsonXmlHelper.h"

void QorSettings::ResetState() {
  basicSettings = {};
  GameSettingsFetchNotifies.RemoveAllListeners();
  dbLink.clear();
}

void QorSettings::OnCreate() { dbLink = gameSettingsLink + dbFolder + "/"; }

void QorSettings::OnStart() {
  basicSettings = basicGameSettings.basicSettings;
  FetchGameData(eng::Platform::PackageId());
}

void QorSettings::FetchGameData(const std::string& packageName) {
  StartRoutine("CallGetGameSettings", CallGetGameSettings(packageName));
}

bool QorSettings::ParseResponse(const std::string& body) {
  // The added brace closes the object jsonPrefix opens: with the default prefix, the body {"a":1}
  // is parsed as {"basicSettings":{"a":1}}.
  return JsonXmlHelper::LoadFromString(basicGameSettings, jsonPrefix + body + "}", false);
}

// The name is taken by value because the routine can still be waiting after the caller's string is
// gone.
eng::Routine QorSettings::CallGetGameSettings(std::string packageName) {
  if (gameSettingsLink.empty()) {
    // No service address in this build: play on the defaults.
    eng::Log::Info("QorSettings: no service address, defaults kept");
    GameSettingsFetchNotifies.Invoke("no service address");
    co_return;
  }
  auto request =
      eng::WebRequest::Post(gameSettingsLink + dbFolder + "/" + gameSettingsFileName,
                            {{"tablename", tableName}, {"packageName", packageName}}, limits);
  eng::Http::Send(request);
  co_await eng::WaitForRequest(request);
  eng::Log::Info("Response:{}", request->text());
  if (!request->succeeded()) {
    eng::Log::Error("{}", request->error());
    GameSettingsFetchNotifies.Invoke(request->error());
    co_return;
  }
  if (request->text().find("Not Found") == std::string::npos && !ParseResponse(request->text()))
    co_return;  // not JSON: the record stays and nobody is told
  eng::Log::Info("Form upload complete! {}", request->text());
  // Copied before the announcement, so a subscriber that reads basicSettings in its handler sees
  // the new record.
  basicSettings = basicGameSettings.basicSettings;
  GameSettingsFetchNotifies.Invoke("Success");
}
