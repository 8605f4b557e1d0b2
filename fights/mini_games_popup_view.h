#pragma once
// The Minigames popup's column of cards: which cards show, their medals and dots, and the
// close, play and trophy events its model listens to.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/scroll_rect.h"
#include "fights/mini_games_item_type.h"
#include "fights/mini_games_popup_item_view.h"

class MiniGamesPopupModel;

class MiniGamesPopupView : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollView;
  // The hammer card first, the punch card second (the dots address them so).
  std::vector<engine::Ref<MiniGamesPopupItemView>> itemViews;
  // One medal per league, by league index.
  std::vector<engine::Sprite> trophySprites;

  engine::Event<> OnBtnCloseClick;
  engine::Event<MiniGamesItemType> OnBtnPlayClick;
  engine::Event<MiniGamesItemType> OnBtnTrophyClick;

  void InitView(MiniGamesPopupModel* model);
  void ToggleView(bool isEnable);
  void ScrollToEnd();
  void SetMiniGamesNotification(int index, bool isActive);
  void UpdateItemsView();
  bool IsUnlockMinigameHammerPunch(const std::string& minigameName) const;
  const engine::Sprite* GetTrophySprite(MiniGamesItemType type) const;
  MiniGamesPopupItemView* Card(MiniGamesItemType type) const;

  void OnButtonCloseClicked() { OnBtnCloseClick.Invoke(); }
  void OnPlayButtonClicked(MiniGamesItemType type) { OnBtnPlayClick.Invoke(type); }
  void OnTrophyButtonClicked(MiniGamesItemType type) { OnBtnTrophyClick.Invoke(type); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Whether the card's minigame is unlocked.
  bool IsUnlocked(MiniGamesItemType type) const;

  engine::Ref<MiniGamesPopupModel> model;
  struct Subscription {
    engine::Ref<MiniGamesPopupItemView> card;
    engine::ListenerId play = 0, trophy = 0;
  };
  std::vector<Subscription> subscriptions_;
};
