/*
 * Applies the quiz's remote configuration, decides whether its shortcut icon shows, and takes the
 * popup from loading to payout. The popup is loaded once and set up again at each visit, and it
 * reports back through two callbacks. The list of answered ids lives here and is emptied when a
 * visit starts, while the popup adds to it and passes it on when it asks for a question.
 */
#include "fights/trivia_manager.h"

#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/leader_board_database.h"
#include "core/remote_config_reader.h"
#include "core/timer.h"
#include "core/trivia_database.h"
#include "engine/log.h"
#include "fights/minigames_menu.h"
#include "fights/trivia_pop_menu.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

namespace {
constexpr float kIconShowReportDelay = 0.75f;
}  // namespace

void TriviaManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader trivia = RemoteConfigReader::ForKey("TriviaManager", "config_trivia", isOnline);
  trivia.Bool("enable", enable).Float("right", configRight).Float("wrong", configWrong).Float("countdown", countdown);
  RemoteConfigReader minigame = RemoteConfigReader::ForKey("TriviaManager", "config_trivia_minigame", isOnline);
  minigame.Int("rewardMultiplier", triviaRewardMultiplier);
  minigame.Save();
  if (GameManager* gm = GameManager::Instance(); gm && gm->GameConfigManager)
    type = gm->GameConfigManager->GetConfigValueString("config_trivia", "type", type, isOnline);
  isAutoShow = true;
  timer = countdown;
  if (finish) finish();
}

void TriviaManager::Init() {
  timer = countdown;
  isAutoShow = false;
}

// An icon found in the strip is kept in btnTrivia, so the search runs only while none is known.
// With no icon found the call has no effect.
void TriviaManager::ShowIcon(bool visible) {
  // The icon is the shortcut strip's "Trivia" when the scene set none.
  if (!btnTrivia)
    if (const MinigamesMenu* strip = MinigamesMenu::Instance())
      for (const auto& item : strip->m_minigames)
        if (item.GO && item.GO->name() == "Trivia") btnTrivia = item.GO;
  if (engine::GameObject* icon = btnTrivia.Get()) icon->SetActive(visible);
}

void TriviaManager::CheckTriviaAvailable() {
  if (!enable) {
    ShowIcon(false);
    return;
  }
  // An empty question table also turns auto-show off, whereas a disabled quiz leaves that flag as
  // it was.
  if (TriviaDatabase::GetTriviaCount() == 0) {
    isAutoShow = false;
    ShowIcon(false);
    return;
  }
  isSendEvent = true;
  ShowIcon(true);
  Timer::DelayedCall(kIconShowReportDelay, [] {
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconShow("trivia");
  }, this);
}

void TriviaManager::TriviaClicked() {
  isAutoShow = true;
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowMinigameTrivia();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventIconClick("trivia", MenuTabRoute::Home);
}

void TriviaManager::ShowTriviaPopMenu() {
  IDAskedTrivias.clear();
  if (!triviaPopMenu) {
    HBAssetLoader* loader = HBAssetLoader::Instance();
    MenuManager* hub = MenuManager::Instance();
    if (!loader || !hub) {
      engine::Log::Warning("[TriviaManager] No loader or popup hub; the quiz cannot open");
      return;
    }
    triviaPopMenu = loader->LoadPopup<TriviaPopMenu>(kPopupName, hub->PopupTransform());
    if (!triviaPopMenu) {
      engine::Log::Warning("[TriviaManager] Popup '{}' is missing; the quiz cannot open", kPopupName);
      return;
    }
  }
  TriviaPopMenu* popup = triviaPopMenu.Get();
  // The callbacks test this Ref first, so a claim that arrives after the manager is gone is
  // dropped.
  engine::Ref<TriviaManager> self(this);
  popup->Setup(
      true,
      [self](double amount) {
        if (self) self->OnClaimed(amount);
      },
      [self] {
        if (self) self->OnClose();
      });
  popup->MoveOnscreen(false);
}

void TriviaManager::ShowTriviaLeaderBoard(bool autoShow, std::function<void()> onBack) {
  const GameState* state = GameManager::CurrentState();
  MenuManager* hub = MenuManager::Instance();
  const auto title = static_cast<std::size_t>(LeaderBoardTitleIndex::Trivia);
  // The profile list may be too short for the trivia slot, or the league text may not parse; both
  // cases pass LeagueIndex::COUNT to the leaderboard.
  const auto league = state && state->lsLeaderBoardProfile.size() > title
                          ? ParseLeagueIndex(state->lsLeaderBoardProfile[title].league)
                          : std::nullopt;
  // onBack still has to run when nothing can be displayed: the popup waits for it to show the
  // result, and the player would be left without a claim.
  if (!hub || !state) {
    if (onBack) onBack();
    return;
  }
  hub->DisplayLeaderBoard(LeaderBoardTitleIndex::Trivia, league.value_or(LeagueIndex::COUNT), 0, state->triviaBestScore,
                          autoShow, std::move(onBack), true);
}

void TriviaManager::ShowAnswerDebug(bool isActive) {
  TriviaPopMenu* popup = triviaPopMenu.Get();
  if (popup && popup->gameObject().activeInHierarchy()) popup->ShowAnswerDebug(isActive);
}

void TriviaManager::OnClaimed(double amount) {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayMoneyRewardEffect(nullptr);
  if (GameState* state = GameManager::CurrentState()) state->AddMoney(amount, false, true);
  CheckTriviaAvailable();
  timer = countdown;
  // This must follow CheckTriviaAvailable, which may just have shown the icon and set isSendEvent;
  // after a claim both end up off.
  ShowIcon(false);
  isSendEvent = false;
}
