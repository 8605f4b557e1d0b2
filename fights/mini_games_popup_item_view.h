#pragma once
// One card of the Minigames popup: play and trophy buttons, the medal of the player's league in
// the minigame's leaderboard and a notice dot. A card shows only once its minigame is unlocked.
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

  engine::Event<MiniGamesItemType> OnBtnPlayClick;
  engine::Event<MiniGamesItemType> OnBtnTrophyClick;

  MiniGamesItemType MiniGameType() const { return miniGameType; }
  void UpdateView(const engine::Sprite* trophySprite);
  void ShowNotificationDot(bool isActive);
  // Shows the card when unlocked, hides it otherwise.
  void SetUnlocked(bool unlocked);
  bool IsUnlocked() const { return gameObject().activeSelf(); }

  void OnPlayBtnClicked();
  void OnTrophyBtnClicked();
};
