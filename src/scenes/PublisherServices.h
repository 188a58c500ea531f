#pragma once
// The publisher services object of the start scene: settings, games list, in-house adverts,
// the service overlay (big advert, toasts, more-games page), share and notifications. It is
// kept across scene loads and built once per process.

namespace scenes {

/// Builds the object when none exists yet (after the ad facade, so its subscribers come first).
void BuildPublisherServices();
/// Opens the more-games page (the MORE GAMES rows of the menu and the level map).
void OpenMoreGames();

}  // namespace scenes
