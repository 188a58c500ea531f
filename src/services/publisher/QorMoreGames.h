#pragma once
// QorMoreGames: the more-games page, a row of icons of the promoted games that have a picture;
// a tap on an icon opens that game's store page. Built once, before its first frame, from the
// pictures there are at that moment.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class QorMoreGames : public eng::ComponentT<QorMoreGames> {
 public:
  /// One icon: an image widget and a button widget on it or among its children.
  eng::Ref<eng::GameObject> iconTemplate;
  eng::Ref<eng::Transform> scrollPanelParent;
  /// Icons placed by the last build.
  int iconCount = 0;

  void OnStart() override;
  /// Places `length` blank icons.
  void CreateGameIcons(int length);
  void OpenUrl(const std::string& url);

 private:
  eng::GameObject* NewIcon();
};
