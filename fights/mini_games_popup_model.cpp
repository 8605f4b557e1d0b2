/*
 * Links the minigames popup to the rest of the game: it listens to its view's events and turns
 * them into room, menu and leaderboard calls, with leagues and scores read from the current game
 * state. RegisterTemplate builds the object tree and connects model and view. Init then passes the
 * model to the view, Start subscribes to three view events, and OnDestroy takes those
 * subscriptions back. The model subscribes to the view alone, not to the single cards.
 */
#include "fights/mini_games_popup_model.h"

#include <string>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "fights/minigame_widgets.h"
#include "room/game_room_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// Null means there is no game state or its list is too short for this board, so callers must test
// the result. The pointer leads into the state's own list; use it at once and do not keep it.
const LeaderBoardProfile* Profile(LeaderBoardTitleIndex board) {
  const GameState* state = GameManager::CurrentState();
  const auto index = static_cast<std::size_t>(board);
  return state && index < state->lsLeaderBoardProfile.size() ? &state->lsLeaderBoardProfile[index] : nullptr;
}

}  // namespace

LeaderBoardTitleIndex MiniGamesPopupModel::BoardOf(MiniGamesItemType type) {
  switch (type) {
    case MiniGamesItemType::Hammer: return LeaderBoardTitleIndex::Hammer;
    case MiniGamesItemType::Punch: return LeaderBoardTitleIndex::Punch;
    case MiniGamesItemType::Trivia: return LeaderBoardTitleIndex::Trivia;
    case MiniGamesItemType::Submain: return LeaderBoardTitleIndex::Submain;
  }
  // Reached only by a value outside the enum's four, which then counts as Hammer.
  return LeaderBoardTitleIndex::Hammer;
}

// The result is LeagueIndex::COUNT, one past the last league, when there is no profile or its
// league text does not parse. Check for it before using the result as an index.
int MiniGamesPopupModel::GetRanking(MiniGamesItemType type) const {
  const LeaderBoardProfile* profile = Profile(BoardOf(type));
  const auto league = profile ? ParseLeagueIndex(profile->league) : std::nullopt;
  return static_cast<int>(league.value_or(LeagueIndex::COUNT));
}

void MiniGamesPopupModel::Init() {
  PopupMenu::Init();
  if (view) view->InitView(this);
}

void MiniGamesPopupModel::Start() {
  MiniGamesPopupView* v = view.Get();
  if (!v) return;
  // The handlers are stored in the view's events, which may outlive this model, so they hold a Ref
  // and do nothing once it is empty.
  engine::Ref<MiniGamesPopupModel> self(this);
  closeId_ = v->OnBtnCloseClick.Add([self] {
    if (self) self->OnBack();
  });
  playId_ = v->OnBtnPlayClick.Add([self](MiniGamesItemType type) {
    if (self) self->OnPlayButtonClicked(type);
  });
  trophyId_ = v->OnBtnTrophyClick.Add([self](MiniGamesItemType type) {
    if (self) self->OnTrophyButtonClicked(type);
  });
}

void MiniGamesPopupModel::OnDestroy() {
  // Removing by id takes away just this model's handlers and leaves other listeners in place.
  if (MiniGamesPopupView* v = view.Get()) {
    v->OnBtnCloseClick.Remove(closeId_);
    v->OnBtnPlayClick.Remove(playId_);
    v->OnBtnTrophyClick.Remove(trophyId_);
  }
  view = nullptr;
}

void MiniGamesPopupModel::ShowView() {
  if (view) view->ToggleView(true);
}

void MiniGamesPopupModel::ScrollToEnd() {
  if (view) view->ScrollToEnd();
}

void MiniGamesPopupModel::ActiveNotification(bool activePunchNoti, bool activeHammerNoti) {
  if (!view) return;
  // Indices 0 and 1 match both the enum values of Hammer and Punch and the order in which the
  // template adds the cards. The parameters come the other way round, punch first.
  view->SetMiniGamesNotification(0, activeHammerNoti);
  view->SetMiniGamesNotification(1, activePunchNoti);
}

void MiniGamesPopupModel::OnBack() {
  // The hub's close asks the popup again: one pass closes it.
  if (closing_) return;
  closing_ = true;
  if (view) view->ToggleView(false);
  if (MenuManager* hub = MenuManager::Instance()) hub->CheckMinigamesNotification();
  PopupMenu::OnBack();
  // Cleared only after the hub and the base class have run, as either may lead back here. A return
  // added above this line would leave the flag set, and the popup could not be closed again.
  closing_ = false;
}

void MiniGamesPopupModel::OnPlayButtonClicked(MiniGamesItemType type) {
  // Both calls come before the room is looked up, so the menu is put away even when there is no
  // room to start a minigame in.
  MoveOffscreen(nullptr);
  if (MainMenu* screen = MainMenu::Instance()) screen->HideCurrentOpenPopup();
  GameRoomManager* room = GameRoomManager::Instance();
  if (!room) return;
  switch (type) {
    // Hammer and punch share one room call and differ only in the exercise they pass.
    case MiniGamesItemType::Hammer: room->ShowMinigamePunchHammer(Exercise::Mini_Hammer); break;
    case MiniGamesItemType::Punch: room->ShowMinigamePunchHammer(Exercise::Mini_Punch); break;
    case MiniGamesItemType::Trivia: room->ShowMinigameTrivia(); break;
    case MiniGamesItemType::Submain: room->ShowSubmainMinigame(); break;
  }
}

void MiniGamesPopupModel::OnTrophyButtonClicked(MiniGamesItemType type) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  const LeaderBoardTitleIndex board = BoardOf(type);
  const LeaderBoardProfile* profile = Profile(board);
  // Without a profile the leaderboard is asked for with league COUNT and score 0.
  hub->DisplayLeaderBoard(board, static_cast<LeagueIndex>(GetRanking(type)), 0, profile ? profile->score : 0, false,
                          [] {}, false);
}

// ---- Template ------------------------------------------------------------------------------------

void MiniGamesPopupModel::RegisterTemplate(engine::Engine& engine) {
  // The builder captures nothing, so it can run long after this function has returned.
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using namespace minigame_widgets;
    engine::RectOf(root).Stretch();
    auto* model = root.AddComponent<MiniGamesPopupModel>();
    engine::GameObject* viewObject = Child(root, "MiniGamesView");
    engine::RectOf(*viewObject).Stretch();
    auto* view = viewObject->AddComponent<MiniGamesPopupView>();
    model->view = view;
    Label(*viewObject, "Title", "MINIGAMES");
    ButtonOn<MiniGamesPopupView>(*viewObject, "BtnCloseMiniGames", "CLOSE", view,
                                 [](MiniGamesPopupView& v) { v.OnButtonCloseClicked(); });
    engine::GameObject* scroll = Child(*viewObject, "Scroll");
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    engine::GameObject* column = Child(*scroll, "Content");
    column->AddComponent<engine::VerticalLayoutGroup>();
    scrollRect->content = &engine::RectOf(*column);
    view->scrollView = scrollRect;
    // Sprites go in by enum order, which puts the sprite of league n at index n. COUNT is the
    // bound and has no sprite of its own.
    for (int league = 0; league < static_cast<int>(LeagueIndex::COUNT); ++league)
      view->trophySprites.push_back({"Sprites/Leagues/" + std::string(ToString(static_cast<LeagueIndex>(league)))});
    const struct {
      MiniGamesItemType type;
      const char* name;
      const char* title;
    } cards[] = {{MiniGamesItemType::Hammer, "Hammer", "HAMMER MACHINE"},
                 {MiniGamesItemType::Punch, "Punch", "PUNCH MACHINE"},
                 {MiniGamesItemType::Trivia, "Trivia", "TRIVIA"},
                 {MiniGamesItemType::Submain, "Submain", "DRESS-UP ROOM"}};
    // The suffix from the table keeps object names distinct between cards, such as BtnPlayHammer
    // and BtnPlayTrivia. A new minigame needs a row here as well as its cases in BoardOf and
    // OnPlayButtonClicked.
    for (const auto& c : cards) {
      engine::GameObject* cardObject = Child(*column, std::string("Card") + c.name);
      auto* card = cardObject->AddComponent<MiniGamesPopupItemView>();
      card->miniGameType = c.type;
      engine::GameObject* content = Child(*cardObject, "Content");
      Label(*content, "Title", c.title);
      using I = MiniGamesPopupItemView;
      ButtonOn<I>(*content, std::string("BtnPlay") + c.name, "PLAY", card, [](I& i) { i.OnPlayBtnClicked(); });
      engine::Button* trophy =
          ButtonOn<I>(*content, std::string("BtnTrophy") + c.name, "", card, [](I& i) { i.OnTrophyBtnClicked(); });
      // The medal is the trophy button's own image, which is why that button has an empty caption:
      // the sprite set by UpdateView is what the player taps.
      card->trophyImage = trophy->gameObject().GetComponent<engine::Image>();
      card->notiDot = Child(*content, "NotiDot", false);
      view->itemViews.emplace_back(card);
    }
  });
}
