#pragma once
// One card of the Minigames popup: play and trophy buttons, the medal of the player's league in
// the minigame's leaderboard, a notice dot, and the line that says at which level a locked card
// opens.
#include <optional>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fights/mini_games_item_type.h"

class MiniGamesPopupItemView : public engine::Component {
 public:
  MiniGamesItemType miniGameType = MiniGamesItemType::Hammer;
  engine::Ref<engine::Image> trophyImage;
  engine::Ref<engine::GameObject> notiDot;
  // The card's content (shown once unlocked) and its locked stand-in.
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> lockedObj;
  engine::Ref<engine::Text> lockedTxt;

  engine::Event<MiniGamesItemType> OnBtnPlayClick;
  engine::Event<MiniGamesItemType> OnBtnTrophyClick;

  MiniGamesItemType MiniGameType() const { return miniGameType; }
  void UpdateView(const engine::Sprite* trophySprite);
  void ShowNotificationDot(bool isActive);
  // Unlocked: the card; locked: the level it opens at, or nothing when no level opens it.
  void SetUnlocked(bool unlocked, std::optional<int> unlockLevel);
  bool IsUnlocked() const { return content && content->activeSelf(); }

  void OnPlayBtnClicked();
  void OnTrophyBtnClicked();
};
