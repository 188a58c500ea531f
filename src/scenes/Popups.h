#pragma once
// Popups that the menu and the race scene share: the settings page, the rate-us popup and a yes /
// no question. Each answers the back key (BackKeyTarget) by closing.

#include <functional>
#include <string>

namespace eng {
class GameObject;
}
class RatePopHandler;
class Settings;

namespace scenes {

/// Opens a popup (switches it on; a tweened one plays its elements in).
void OpenPopup(eng::GameObject& popup);
/// Closes a popup (a tweened one slides out first).
void ClosePopup(eng::GameObject& popup);

/// The settings page under `canvas`, switched off. Its rate control opens the rate popup of the
/// scene; its privacy link opens the address of the service settings.
Settings& BuildSettingsPopup(eng::GameObject& canvas);
/// The rate-us popup under `canvas`; it hides itself when created.
RatePopHandler& BuildRatePopup(eng::GameObject& canvas);
/// A question with YES and NO under `canvas`, switched off. NO and the back key close it; YES
/// closes it and runs `yes`.
eng::GameObject& BuildQuestionPopup(eng::GameObject& canvas, const std::string& name,
                                    const std::string& question, const std::string& detail,
                                    std::function<void()> yes);

}  // namespace scenes
