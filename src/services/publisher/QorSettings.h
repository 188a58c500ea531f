#pragma once
// QorSettings: fetches the publisher's settings record once per launch, keeps it class-wide in
// `basicSettings` and announces the outcome ("Success" or an error text) to the subscribers of
// `GameSettingsFetchNotifies`, in the order they subscribed. Until an answer arrives the record
// holds the defaults the scene gives `basicGameSettings`.

#include <string>

#include "engine/core/Component.h"
#include "engine/net/WebRequest.h"
#include "engine/seq/Routine.h"
#include "engine/ui/UiEvent.h"
#include "services/publisher/QorBasicGameSettingsData.h"

/// A settings fetch ended: "Success" or an error text.
using GameSettingsFetch = eng::ui::UiEvent<const std::string&>;

class QorSettings : public eng::ComponentT<QorSettings> {
 public:
  // --- class-wide ------------------------------------------------------------------------------
  /// The record every service reads.
  static inline QorBasicGameSettingsData basicSettings;
  /// Subscribers are called in the order they subscribed.
  static inline GameSettingsFetch GameSettingsFetchNotifies;
  /// gameSettingsLink + dbFolder + "/": base of the games-list endpoint.
  static inline std::string dbLink;
  /// Process start values (tests).
  static void ResetState();

  // --- set by the scene --------------------------------------------------------------------------
  /// The service base, ending with "/"; empty: no server, the defaults stay.
  std::string gameSettingsLink;
  std::string dbFolder = "db";
  std::string gameSettingsFileName = "getgamesettings.php";
  std::string tableName = "basicsettings";
  /// The defaults, replaced by each parsed answer.
  QorBasicGameSettings basicGameSettings;
  /// Put in front of the body before parsing; opens the object and names `basicSettings`.
  std::string jsonPrefix = "{\"basicSettings\":";
  eng::RequestLimits limits{eng::BodyCap::kSettings, 4000, 8000, 3};

  void OnCreate() override;
  void OnStart() override;
  /// Starts a fetch for any package name.
  void FetchGameData(const std::string& packageName);
  /// The fetch as a timed sequence.
  eng::Routine CallGetGameSettings(std::string packageName);

  /// Parses a body the way an answer is parsed; false (record untouched) when it is no JSON.
  bool ParseResponse(const std::string& body);
};
