#pragma once
// The Minigames popup ("MiniGamesPopupModel"), the screen of the MiniGames tab: its cards start a
// minigame or open that minigame's leaderboard.
#include "core/leader_board_database.h"
#include "engine/ref.h"
#include "fights/mini_games_item_type.h"
#include "fights/mini_games_popup_view.h"
#include "ui/popup_menu.h"

class MiniGamesPopupModel : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/MiniGamesPopupModel";

  engine::Ref<MiniGamesPopupView> view;

  void Init() override;
  void ShowView();
  void ScrollToEnd();
  void ActiveNotification(bool activePunchNoti, bool activeHammerNoti);
  void OnBack() override;
  void OnPlayButtonClicked(MiniGamesItemType type);
  void OnTrophyButtonClicked(MiniGamesItemType type);

  // The league index of the player's profile of that board; 15 when its text is no league name.
  int GetHammerRanking() const { return GetRanking(MiniGamesItemType::Hammer); }
  int GetPunchRanking() const { return GetRanking(MiniGamesItemType::Punch); }
  int GetTriviaRanking() const { return GetRanking(MiniGamesItemType::Trivia); }
  int GetSubmainRanking() const { return GetRanking(MiniGamesItemType::Submain); }
  int GetRanking(MiniGamesItemType type) const;
  static LeaderBoardTitleIndex BoardOf(MiniGamesItemType type);

  static void RegisterTemplate(engine::Engine& engine);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ListenerId closeId_ = 0, playId_ = 0, trophyId_ = 0;
  bool closing_ = false;
};
