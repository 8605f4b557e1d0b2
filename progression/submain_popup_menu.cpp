/*
 * Fills the room's top bar and connects it to the leaderboard. Opening the room stores the back
 * action, sets the height of the two lower rows and looks up the next score to beat; later updates
 * write values the caller passes in. The saved profile at the Submain index gives the league for
 * both the rank lookup and the leaderboard display.
 */
#include "progression/submain_popup_menu.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/leader_board_database.h"
#include "ui/menu_manager.h"

namespace {

const LeaderBoardProfile* RoomProfile(const GameState& state) {
  const auto index = static_cast<std::size_t>(LeaderBoardTitleIndex::Submain);
  return index < state.lsLeaderBoardProfile.size() ? &state.lsLeaderBoardProfile[index] : nullptr;
}

}  // namespace

void SubmainPopupMenu::Set(std::function<void()> back) {
  onBack = std::move(back);
  // The bar may have left the screen through its back button on the last visit.
  gameObject().SetActive(true);
  GameAdsManager* ads = GameAdsManager::Instance();
  // With no banner to leave space for, the rows go to y = 100. This is a fixed position and not a
  // shift, so opening the room again does not move them further.
  if (ads && !ads->IsCanShowBannerAds())
    for (engine::RectTransform* row : {bottomMenu.Get(), buyMenu.Get()})
      if (row) row->SetAnchoredPosition({row->anchoredPosition().x, DEFAULT_BOTTOM_MENU_HEIGHT});
  CheckScoreToIncreaseRanking();
}

void SubmainPopupMenu::UpdateValue(const std::string& coin, const std::string& level, float exp, int totalCoinSpend) {
  if (m_coin) m_coin->SetText(coin);
  if (m_level) m_level->SetText(level);
  if (m_exp) m_exp->SetFillAmount(exp);
  if (coinSpendTxt) coinSpendTxt->SetText(std::to_string(totalCoinSpend));
}

void SubmainPopupMenu::OnBack() { RunOnceAndHide(onBack, m_autoHide); }

void SubmainPopupMenu::CheckScoreToIncreaseRanking() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  const LeaderBoardProfile* own = RoomProfile(*state);
  // A missing profile or a league that does not parse counts as Bronze here, while
  // ShowSubmainLeaderBoard shows nothing in that case.
  const LeagueIndex league = own ? ParseLeagueIndex(own->league).value_or(LeagueIndex::Bronze) : LeagueIndex::Bronze;
  const LeaderBoardLeague* rivals = LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex::Submain, league);
  if (!rivals) return;
  // The first higher score wins, so the list order matters: with a best of 50 and rivals at 40, 60
  // and 90, 60 is stored. If nobody is higher, the previous value stays.
  for (const LeaderBoardProfile& rival : rivals->lsLeaderBoardProfiles)
    if (rival.score > state->submainBestScore) {
      state->submainNextRankScore = rival.score;
      return;
    }
}

void SubmainPopupMenu::ShowSubmainLeaderBoard(bool isAutoShow, bool isCheckLeagueChange) {
  const GameState* state = GameManager::CurrentState();
  MenuManager* hub = MenuManager::Instance();
  const LeaderBoardProfile* own = state ? RoomProfile(*state) : nullptr;
  const auto league = own ? ParseLeagueIndex(own->league) : std::nullopt;
  // A parsed league implies that own and state are set, so the call below can use both without a
  // further check.
  if (!hub || !league) return;
  hub->DisplayLeaderBoard(LeaderBoardTitleIndex::Submain, *league, own->score, state->submainBestScore, isAutoShow, [] {},
                          isCheckLeagueChange);
}
