#pragma once
// The battle-pass screen (Tournament tab): the ladder of boss rungs, last rung on top, opened at
// the rung being fought, with the VIP ticket button, the fight button and, in the event variant,
// the time left of the event. The variant (event or normal) is the minigame host's for the run.
#include <memory>
#include <vector>

#include "core/minigame_database.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "fights/battle_pass_list_adapter.h"
#include "ui/popup_menu.h"
#include "ui/type_of_ticket.h"

class DateTime;
class GameState;

class BattlePassPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::GameObject> mainView;
  engine::Ref<engine::Text> txtDate;
  engine::Ref<engine::Button> btnGetVip;
  engine::Ref<engine::Button> btnFight;
  engine::Ref<engine::GameObject> ladderComplete;  // shown instead of the fight once every rung is beaten
  engine::Ref<BattlePassListAdapter> listAdapter;
  bool dataLoaded = false;
  std::vector<std::shared_ptr<BattlePassDataSet>> battlePassesList;
  float countdownPeriod = 1;

  // The variant of this run, its progress (the rung to fight next) and its claim records.
  static bool IsEvent();
  static int ActiveProgress(const GameState& state);
  static bool IsClaimed(const GameState& state, int id, TypeOfTicket type);
  // Every rung beaten: the active progress is past the last rung of the table.
  static bool IsLadderComplete(const GameState& state);
  // The data index the list opens at: the rung above the current one (rows run last rung first).
  static int JumpIndex(int rowCount, int progress) { return rowCount - 1 - progress > 0 ? rowCount - 1 - progress : 0; }
  // "{0} DAYS {1:D2}H {2:D2}M" with more than one whole day left, else "{0} DAY {1:D2}H :{2:D2}M".
  static std::string CountdownText(const DateTime& end, const DateTime& now);

  // Each opening by the hub.
  void ShowBattlePassPopup();
  void CheckToShowView();
  void OnShowMainView();
  void Init() override;
  void OnClickConfirm();
  void OnClickGetVip();
  void OnBack() override;
  engine::Routine CountdownEvent(float timerUpdate);
  bool CheckReadyFightBattlePass() const;

 protected:
  void OnEnable() override;

 private:
  void RefreshFightButton();
  engine::RoutineId countdown_;
};
