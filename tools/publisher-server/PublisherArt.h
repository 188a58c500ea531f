#pragma once
// Draws the advert pictures of the publisher's games in code (a coloured card with the game's
// title, a motif and a play button) and encodes them as JPEG files.

#include <string>

#include "PublisherContent.h"

namespace publisher {

enum class PictureKind { BigPortrait, BigLandscape, Icon };

/// The kind a picture folder holds ("bigadportrait", "bigadlandscape", "icons", "moregames").
bool KindOfFolder(const std::string& folder, PictureKind& kind);

/// The picture as JPEG bytes; empty when drawing or encoding failed.
std::string DrawPicture(const GameEntry& game, PictureKind kind);

}  // namespace publisher
