#pragma once
// The leaderboard popup: one league of one board with the player's row among the rivals. After a
// game it puts the player's best into the profile and climbs the player's row past every rival
// with a lower score; a climb to the top of the league promotes through the new-league popup.
// Two templates: "leaderBoardPopup" (one board) and "leaderBoardMainPopup" (a tab per board).
#include <functional>
#include <vector>

#include "core/leader_board_database.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fights/leader_board_item.h"
#include "ui/confirm_popup_menu.h"

class LeaderBoardPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/leaderBoardPopup";
  static constexpr const char* kMainTemplatePath = "Prefabs/Popup/leaderBoardMainPopup";
  static constexpr float kRowHeight = 100;

  engine::Ref<engine::Text> txtLeague;
  engine::Ref<engine::Image> imgLeague;
  // The rows' parent; its vertical offset scrolls the list.
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::CanvasGroup> listGroup;
  std::string rowTemplate = LeaderBoardItem::kTemplatePath;
  std::vector<engine::Ref<engine::GameObject>> lsGoTitles;
  engine::Ref<engine::GameObject> goFade;
  // The main template's tab highlights, by board.
  std::vector<engine::Ref<engine::GameObject>> lsGoTabLeaderBoards;
  engine::Ref<engine::GameObject> goLoading;
  engine::AudioClipPtr changeRankClip, finishRankClip;
  std::vector<engine::Sprite> lsSpriteFlags;
  // One medal per league, by LeagueIndex.
  std::vector<engine::Sprite> lsSpriteMedals;

  void OnSetup(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex, int score, int highScore, bool isAutoShow,
               std::function<void()> back, bool isCheckLeagueChange);
  void OnClickTabLeaderBoard(int indexTab);
  void OnClickChangeName();
  void OnClickFight();

  // The step times of a climb over `distance` places: T / d each below N places, otherwise
  // d - N steps of T / (N + d) and then N steps of T / N.
  static std::vector<float> StepTimes(int distance, int slowSlots, float totalTime);

  const std::vector<engine::Ref<LeaderBoardItem>>& Items() const { return _lsLeaderBoardItems; }
  LeaderBoardItem* PlayerItem() const { return _curLeaderBoardItem.Get(); }
  LeaderBoardTitleIndex TitleIndex() const { return _titleIndex; }
  float ContentOffset() const;
  bool isIncreaseNewRank = false;
  bool isIncreaseNewLeague = false;

  static void RegisterTemplates(engine::Engine& engine);

 private:
  engine::Routine UpdateRank(int curIndex, int nextIndex, int score);
  void FillRows(const LeaderBoardLeague& league, int curIndex);
  void PlaceRow(LeaderBoardItem& item, int position);
  // The content's offset that puts the player's row about six rows below the top.
  void ScrollToPlayer();
  const engine::Sprite* Flag(const std::string& code) const;
  const engine::Sprite* Medal(LeagueIndex league) const;
  void ReportRank(bool climbed, int score) const;

  std::vector<engine::Ref<LeaderBoardItem>> _lsLeaderBoardItems;
  LeaderBoardTitleIndex _titleIndex = LeaderBoardTitleIndex::Punch;
  LeagueIndex _leagueIndex = LeagueIndex::Bronze;
  LeaderBoardLeague* _leaderBoardLeague = nullptr;
  engine::Ref<LeaderBoardItem> _curLeaderBoardItem;
  bool isAutoShow = false;
};
