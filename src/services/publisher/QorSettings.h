#pragma once
// QorSettings: the class-wide settings record of the publisher services and the notification
// raised when a fetch of it ends ("Success" or an error text). The fetch itself belongs to the
// settings component of the publisher services.

#include <string>

#include "engine/ui/UiEvent.h"
#include "services/publisher/QorBasicGameSettingsData.h"

/// A settings fetch ended: "Success" or an error text.
using GameSettingsFetch = eng::ui::UiEvent<const std::string&>;

class QorSettings {
 public:
  /// The record every service reads.
  static inline QorBasicGameSettingsData basicSettings;
  /// Subscribers are called in the order they subscribed.
  static inline GameSettingsFetch GameSettingsFetchNotifies;
  /// Defaults and no subscribers (test set-up).
  static void ResetState() {
    basicSettings = QorBasicGameSettingsData{};
    GameSettingsFetchNotifies.RemoveAllListeners();
  }
};
