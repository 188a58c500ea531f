#pragma once
// ChestHandler: the chest page. A grid of closed chests and the key icons; each tap on a chest
// spends a key icon, opens that chest and pays a random prize of 100 to 490 coins. After the
// third opening of a batch the chests lock and an offer of a new batch (a rewarded video) shows,
// at most three times per load of the race scene.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RewardHandlers.h"

class ChestHandler : public eng::ComponentT<ChestHandler>, public ChestRewardHandler {
 public:
  static constexpr int kOpeningsPerBatch = 3;
  /// New batches a page allows (the offer shows while `views` is at most 2).
  static constexpr int kMaxNewBatches = 3;

  // --- set by the scene ------------------------------------------------------------------------
  /// Parent of the chests; each child is one chest with a button and the children "coin icon",
  /// "Chest selection", "prizeTxt" and optionally "Box".
  eng::Ref<eng::GameObject> chestGrid;
  /// Shown until the first opening of a batch.
  eng::Ref<eng::GameObject> toHide;
  /// The offer of a new batch.
  eng::Ref<eng::GameObject> watchVideoForKeys;
  eng::Ref<eng::GameObject> backBtn;
  /// One icon per opening of a batch.
  std::vector<eng::Ref<eng::ui::Image>> keys;
  eng::Ref<eng::ui::Text> rewardTxt;
  /// Template of the burst played on an opened chest.
  eng::Ref<eng::GameObject> effect;
  eng::Ref<eng::GameObject> coinRef, destinatioPoint;

  // --- state -----------------------------------------------------------------------------------
  std::vector<eng::Ref<eng::Transform>> chests;
  int chestsOpen = 0;
  int randChest = 0;
  int views = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// Starts a batch: every chest closed, pulsing and ready, the key icons back.
  void InitChests();
  /// A chest's button.
  void OpenChest(eng::Transform& chest);
  /// Opens chest `randChest` again without counting it.
  void OpenRandomChest();
  /// The new-batch offer's button: asks for the rewarded video.
  void RequestNewBatch();
  /// Starts a new batch at once.
  void WatchVideoToGetKeys();
  /// Reward of the new-batch video.
  void WatchResult() override;
  void CollectCoinAnimation();
  /// Back to the level-complete page.
  void ShowLC();

  /// Prize of one opening: 10 x r coins, r uniform in 10..49.
  static int DrawPrize();
  /// Prizes paid whose coin counters have not been told yet.
  int unannouncedPrizes() const { return unannounced_; }

 private:
  eng::Routine openChest(eng::Ref<eng::Transform> chest, int keyIndex);
  void Lock(eng::Transform& chest);
  eng::Transform* Chest(int index) const;
  int unannounced_ = 0;
};
