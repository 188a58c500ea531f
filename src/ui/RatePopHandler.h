#pragma once
// The rate-us popup: one to five stars; four or five lead to the game's page in the app store,
// fewer end with a thank-you. Either answer stores "IsRated" = "true".

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class RatePopHandler : public eng::ComponentT<RatePopHandler> {
 public:
  using RateSuccessCheck = std::function<void()>;

  static constexpr const char* kIsRatedKey = "IsRated";
  /// Star counts above this lead to the store.
  static constexpr int kStoreThreshold = 3;

  // --- class-wide -----------------------------------------------------------------------------
  /// The popup created last.
  static inline eng::Ref<RatePopHandler> instance;
  /// Raised after either answer.
  static inline std::vector<RateSuccessCheck> RateSuccessCallBack;

  // --- set by the scene -----------------------------------------------------------------------
  /// The panel that slides in.
  eng::Ref<eng::GameObject> PopUp;
  /// The filled star images, from the first star on.
  std::vector<eng::Ref<eng::GameObject>> FillStars;
  eng::Ref<eng::GameObject> RateBtn, ThankYouBtn;
  /// The question.
  eng::Ref<eng::ui::Text> Desc;

  /// Becomes `instance` and hides the popup.
  void OnCreate() override;

  /// Shows the popup with no star and no button, the panel springing in from above.
  void Open();
  /// Hides the popup; nothing is stored.
  void Close();
  /// Star `StarCount` (1..5) was tapped: exactly the stars up to it show, and the button its
  /// count leads to.
  void StarClick(int StarCount);
  void ThankYouClick();
  /// Opens the game's page in the store app.
  void RateClick();

  /// Whether the popup was answered (stored).
  static bool IsRated();
  /// Clears the class-wide state (test fixtures).
  static void ResetState();

 private:
  void Answered();
};
