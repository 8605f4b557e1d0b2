/*
 * Draws one league as a scrolling list and, when the player's best has just risen, moves the
 * player's row up it. OnSetup fetches the list in its old order, writes the new best onto the
 * player's entry in place and looks for the first rival it beats; finding one starts UpdateRank,
 * which swaps rows step by step and opens the promotion when it ends at the top. The item vector,
 * row positions and sibling order must stay in step, because the next fill reuses the row objects
 * by child index.
 */
#include "fights/leader_board_popup_menu.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/tween_ui.h"
#include "engine/ui/ui.h"
#include "fights/leader_board_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "services/game_review_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/select_flag_popup_menu.h"

namespace {

// Seconds, apart from the row and league counts. A showing without a climb scrolls after the
// first; a climb waits out the fade time, then scrolls and moves.
constexpr float kNoClimbScrollDelay = 0.5f;
constexpr float kLoadingCoverTime = 1;
constexpr float kFadeBeforeClimb = 1;
constexpr float kAfterClimb = 1;
constexpr int kRowsAboveThePlayer = 6;
constexpr int kLeagueCount = static_cast<int>(LeagueIndex::COUNT);

// May be null, so callers carry fallbacks, such as 5 slow places and 0.2 seconds in UpdateRank.
LeaderBoardManager* Manager() { return LeaderBoardManager::Instance(); }

engine::RectTransform& Rect(engine::GameObject& go) { return engine::RectOf(go); }

void PlaySound(const engine::AudioClipPtr& clip) {
  if (GameSoundManager* sounds = GameSoundManager::Instance()) sounds->PlayUISoundByAudioClip(clip, 1);
}

}  // namespace

// The result has exactly `distance` entries, which UpdateRank relies on when it indexes by step.
// With 5 slow places and 0.2 s, a climb of 3 gives three steps of about 0.067 s; a climb of 8
// gives three of 0.2 / 13, about 0.015 s, then five of 0.04 s, so the row slows down as it
// arrives. The steps of a long climb therefore add up to more than `totalTime`.
std::vector<float> LeaderBoardPopupMenu::StepTimes(int distance, int slowSlots, float totalTime) {
  std::vector<float> times;
  if (distance <= 0) return times;
  // A negative, infinite or NaN time becomes zero, which leaves steps of no length instead of
  // passing a bad wait to the routine.
  const float total = std::isfinite(totalTime) && totalTime > 0 ? totalTime : 0;
  // Testing `slowSlots` here also keeps the divisions below from dividing by zero.
  if (slowSlots <= 0 || distance < slowSlots) {
    times.assign(static_cast<std::size_t>(distance), total / static_cast<float>(distance));
    return times;
  }
  times.assign(static_cast<std::size_t>(distance - slowSlots), total / static_cast<float>(slowSlots + distance));
  times.insert(times.end(), static_cast<std::size_t>(slowSlots), total / static_cast<float>(slowSlots));
  return times;
}

const engine::Sprite* LeaderBoardPopupMenu::Flag(const std::string& code) const {
  return SelectFlagPopupMenu::ShownFlagOf(lsSpriteFlags, code);
}

// Points into `lsSpriteMedals`, so the result holds only while that vector is not resized. An
// index past the end gives nullptr, which OnSetup turns into an image without a sprite.
const engine::Sprite* LeaderBoardPopupMenu::Medal(LeagueIndex league) const {
  const auto index = static_cast<std::size_t>(league);
  return index < lsSpriteMedals.size() ? &lsSpriteMedals[index] : nullptr;
}

float LeaderBoardPopupMenu::ContentOffset() const {
  return content ? Rect(*content).anchoredPosition().y : 0;
}

// Rows hang downwards from the content's top: position 3 sits at y = -300. The sibling index is
// set as well, so that FillRows, which walks the children in order, finds the rows in ranking
// order after a climb.
void LeaderBoardPopupMenu::PlaceRow(LeaderBoardItem& item, int position) {
  Rect(item.gameObject()).SetAnchoredPosition({0, -kRowHeight * static_cast<float>(position)});
  item.transform().SetSiblingIndex(position);
}

// Rows are pooled: missing ones are instantiated, existing ones are refilled and those beyond the
// list are hidden, so going from a league of 50 to one of 30 leaves 20 inactive rows for later.
void LeaderBoardPopupMenu::FillRows(const LeaderBoardLeague& league, int curIndex) {
  if (!content) return;
  const auto& profiles = league.lsLeaderBoardProfiles;
  engine::Transform& parent = content->transform();
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  while (engine && static_cast<std::size_t>(parent.childCount()) < profiles.size()) {
    engine::GameObject* row = engine->resources().Instantiate(rowTemplate, content.Get());
    // A failed instantiation ends the loop, since the child count would otherwise never reach the
    // target.
    if (!row) break;
    row->SetName(std::to_string(parent.childCount() - 1));
  }
  // The vector is rebuilt from the active rows only, so a position in it is a rank counted from
  // zero.
  _lsLeaderBoardItems.clear();
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::GameObject& row = parent.GetChild(i).gameObject();
    const bool used = static_cast<std::size_t>(i) < profiles.size();
    row.SetActive(used);
    if (!used) continue;
    if (auto* item = row.GetComponent<LeaderBoardItem>()) _lsLeaderBoardItems.emplace_back(item);
  }
  for (std::size_t i = 0; i < _lsLeaderBoardItems.size(); ++i) {
    LeaderBoardItem& item = *_lsLeaderBoardItems[i];
    // A reused row may still carry the animation of an earlier climb, so it is reset before the
    // new profile goes in.
    item.DisableAnimmation();
    item.OnSetupItem(profiles[i], static_cast<int>(i) == curIndex, static_cast<int>(i), Flag(profiles[i].flag));
    PlaceRow(item, static_cast<int>(i));
  }
}

// A row at position 10 lies 1000 below the top, so the content moves to 1000 - 600 = 400.
// Positions 0 to 6 give zero or less and leave the list at its top.
void LeaderBoardPopupMenu::ScrollToPlayer() {
  if (!content || !_curLeaderBoardItem) return;
  const float y = std::abs(Rect(_curLeaderBoardItem->gameObject()).anchoredPosition().y) -
                  kRowsAboveThePlayer * kRowHeight;
  engine::RectTransform& rect = Rect(*content);
  rect.SetAnchoredPosition({rect.anchoredPosition().x, y > 0 ? y : 0});
}

// `score` is the result passed to OnSetup, not the saved best. Only Punch and Hammer have rank
// events; the other boards report nothing here.
void LeaderBoardPopupMenu::ReportRank(bool climbed, int score) const {
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (!analytics) return;
  const std::string league = LeaderBoardManager::LeagueDisplayName(_leagueIndex);
  if (_titleIndex == LeaderBoardTitleIndex::Punch)
    climbed ? analytics->PunchNewRank(score, league) : analytics->PunchNoNewRank(score, league);
  else if (_titleIndex == LeaderBoardTitleIndex::Hammer)
    climbed ? analytics->HammerNewRank(score, league) : analytics->HammerNoNewRank(score, league);
}

void LeaderBoardPopupMenu::OnSetup(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex, int score,
                                   int highScore, bool autoShow, std::function<void()> back,
                                   bool isCheckLeagueChange) {
  // A new showing replaces a climb still running.
  StopAllRoutines();
  isAutoShow = autoShow;
  _titleIndex = titleIndex;
  _leagueIndex = leagueIndex;
  isIncreaseNewRank = false;
  isIncreaseNewLeague = false;
  for (std::size_t i = 0; i < lsGoTitles.size(); ++i)
    if (lsGoTitles[i]) lsGoTitles[i]->SetActive(static_cast<int>(i) == static_cast<int>(titleIndex));
  Set(nullptr, std::move(back));
  // A climb stopped above never reaches its own last line, which hides the fade, so it is hidden
  // here too.
  if (goFade) goFade->SetActive(false);
  if (txtLeague) txtLeague->SetText(LeaderBoardManager::LeagueDisplayName(leagueIndex));
  if (imgLeague) {
    const engine::Sprite* medal = Medal(leagueIndex);
    imgLeague->sprite = medal ? std::optional<engine::Sprite>(*medal) : std::nullopt;
  }

  LeaderBoardManager* manager = Manager();
  LeaderBoardProfile* mine = LeaderBoardManager::PlayerProfile(titleIndex);
  // Must come before PlayerPosition: this call merges the player into the league and sorts it, and
  // until then the position may be -1.
  _leaderBoardLeague = manager ? manager->GetLeaderBoardByLeague(titleIndex, leagueIndex) : nullptr;
  const int curIndex = manager ? manager->PlayerPosition(titleIndex, leagueIndex) : -1;
  if (!_leaderBoardLeague || !mine || curIndex < 0) {
    engine::Log::Warning("[LeaderBoardPopupMenu] No {} league {} to show", ToString(titleIndex),
                         static_cast<int>(leagueIndex));
    // The items are dropped and the rows hidden so that the previous league does not stay on
    // screen under the new title.
    _lsLeaderBoardItems.clear();
    if (content)
      for (int i = 0; i < content->transform().childCount(); ++i)
        content->transform().GetChild(i).gameObject().SetActive(false);
    return;
  }
  // Only a better result raises the saved best.
  if (highScore > mine->score) mine->score = highScore;
  // The list was sorted with the old best, and the new one is written without sorting again. That
  // leaves the player at the place where the climb starts. For rivals at 90, 70 and 50 and a
  // player going from 40 to 75, the current index stays 3 while the target becomes 1.
  auto& profiles = _leaderBoardLeague->lsLeaderBoardProfiles;
  profiles[static_cast<std::size_t>(curIndex)].score = mine->score;

  // Done before the refill, because the row that was the player's may be handed to a rival.
  if (_curLeaderBoardItem) _curLeaderBoardItem->DisableEffect();
  FillRows(*_leaderBoardLeague, curIndex);
  _curLeaderBoardItem = static_cast<std::size_t>(curIndex) < _lsLeaderBoardItems.size()
                            ? _lsLeaderBoardItems[static_cast<std::size_t>(curIndex)]
                            : engine::Ref<LeaderBoardItem>();

  // The first entry from the top with a strictly lower score is the target, so a tie does not pass
  // the rival. When the best did not rise, the sorted list has no such entry and the index stays
  // as it is.
  int nextIndex = curIndex;
  for (int i = 0; i < curIndex; ++i) {
    if (profiles[static_cast<std::size_t>(i)].score < mine->score) {
      nextIndex = i;
      break;
    }
  }

  // The timers below can fire after the popup is gone, so their callbacks hold this reference and
  // test it instead of using `this`.
  engine::Ref<LeaderBoardPopupMenu> self(this);
  if (nextIndex == curIndex) {
    Timer::DelayedCall(kNoClimbScrollDelay, [self] {
      if (self) self->ScrollToPlayer();
    }, this);
    // Tabs pass false, so merely browsing a board does not report a game that brought no new rank.
    if (isCheckLeagueChange) {
      ReportRank(false, score);
      if (_curLeaderBoardItem) _curLeaderBoardItem->PlayEffectNoChangeRank();
    }
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
      analytics->MinigameLeaderBoardShow(titleIndex, mine->league, mine->score, isAutoShow, false, false);
  } else {
    isIncreaseNewRank = true;
    ReportRank(true, score);
    StartRoutine(UpdateRank(curIndex, nextIndex, score));
  }
  // Takes away the cover that OnClickTabLeaderBoard put over the list. The single-board template
  // has no such object and skips this.
  if (goLoading) {
    Timer::DelayedCall(kLoadingCoverTime, [self] {
      if (!self) return;
      if (self->goLoading) self->goLoading->SetActive(false);
      if (self->listGroup) self->listGroup->alpha = 1;
    }, this);
  }
}

// Runs across many frames, so references are tested again after each wait. `cur` is greater than
// `next`, as OnSetup starts it only for a real climb.
engine::Routine LeaderBoardPopupMenu::UpdateRank(int cur, int next, int score) {
  if (goFade) goFade->SetActive(true);
  co_await engine::WaitSeconds{kFadeBeforeClimb};
  ScrollToPlayer();
  LeaderBoardManager* manager = Manager();
  const std::vector<float> steps =
      StepTimes(cur - next, manager ? manager->GetNumberSlotRankSlowAnim() : 5,
                manager ? manager->GetTimerSlowAnimMoveLeaderBoard() : 0.2f);
  // `i` is the place the player moves into: from 4 to 1 it takes the values 3, 2 and 1. Only the
  // rows are swapped; the league's profile list keeps its old order until GetLeaderBoardByLeague
  // sorts it again.
  for (int i = cur - 1, step = 0; i >= next; --i, ++step) {
    const float time = steps[static_cast<std::size_t>(step)];
    co_await engine::WaitSeconds{time};
    if (static_cast<std::size_t>(i + 1) >= _lsLeaderBoardItems.size()) break;
    // The rival above moves one place down; the player's row takes its place.
    std::swap(_lsLeaderBoardItems[static_cast<std::size_t>(i)], _lsLeaderBoardItems[static_cast<std::size_t>(i + 1)]);
    if (LeaderBoardItem* rival = _lsLeaderBoardItems[static_cast<std::size_t>(i + 1)].Get()) {
      rival->ChangeRank(false, i + 1);
      rival->PlayAnimation(false);
      PlaceRow(*rival, i + 1);
    }
    if (_curLeaderBoardItem) {
      _curLeaderBoardItem->ChangeRank(true, i);
      PlaceRow(*_curLeaderBoardItem, i);
    }
    // The last step is left out because the finishing sound follows it directly.
    if (i > next) PlaySound(changeRankClip);
    // The content moves by one row in the time of the step, so the player's row keeps its place on
    // screen while the rivals pass.
    if (content) {
      engine::RectTransform& rect = Rect(*content);
      engine::DOAnchorPosY(rect, rect.anchoredPosition().y - kRowHeight, time, true);
    }
  }
  if (_curLeaderBoardItem) _curLeaderBoardItem->PlayAnimation(true);
  PlaySound(finishRankClip);
  co_await engine::WaitSeconds{kAfterClimb};
  if (_curLeaderBoardItem) _curLeaderBoardItem->DisableAnimmation();

  GameReviewManager* review = GameReviewManager::Instance();
  // Reaching the first place promotes, except from Diamond_V, which has no league above it.
  if (next == 0 && _leagueIndex != LeagueIndex::Diamond_V && static_cast<int>(_leagueIndex) < kLeagueCount) {
    isIncreaseNewLeague = true;
    if (review) review->SetPreviousFunction("New League");
    const int step = manager ? manager->GetNumberLeagueCanIncrease(_titleIndex, _leagueIndex) : 1;
    // The rise is at least one league even if the manager answers zero, and the same floor is used
    // for the popup below, so the medal and the step count agree.
    const auto reached = static_cast<LeagueIndex>(static_cast<int>(_leagueIndex) + std::max(step, 1));
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      const std::string from = LeaderBoardManager::LeagueDisplayName(_leagueIndex);
      const std::string to = LeaderBoardManager::LeagueDisplayName(reached);
      if (_titleIndex == LeaderBoardTitleIndex::Punch) analytics->PunchNewLeague(score, from, to);
      if (_titleIndex == LeaderBoardTitleIndex::Hammer) analytics->HammerNewLeague(score, from, to);
    }
    // The popup's back runs once the player leaves the promotion.
    std::function<void()> back = std::move(onBack);
    // A moved-from std::function holds an unspecified value, so it is cleared explicitly. The
    // callback now belongs to the promotion alone; without a hub to show one, it runs at once.
    onBack = nullptr;
    MoveOffscreen();
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayNewLeague(_titleIndex, _leagueIndex, Medal(_leagueIndex), Medal(reached), std::max(step, 1),
                            std::move(back));
    else if (back)
      back();
  } else if (review) {
    review->SetPreviousFunction("New Rank");
  }
  // Sent last, when both flags are final. The profile is looked up afresh instead of being held
  // across the waits.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    const LeaderBoardProfile* mine = LeaderBoardManager::PlayerProfile(_titleIndex);
    analytics->MinigameLeaderBoardShow(_titleIndex, mine ? mine->league : std::string(), mine ? mine->score : 0,
                                       isAutoShow, isIncreaseNewRank, isIncreaseNewLeague);
  }
  if (goFade) goFade->SetActive(false);
}

// The tab number doubles as the board's enum value and as the index of its highlight, so the three
// orders must match. The single-board template has no tabs and returns at once.
void LeaderBoardPopupMenu::OnClickTabLeaderBoard(int indexTab) {
  if (lsGoTabLeaderBoards.empty() || indexTab < 0 || indexTab >= static_cast<int>(lsGoTabLeaderBoards.size())) return;
  for (std::size_t i = 0; i < lsGoTabLeaderBoards.size(); ++i)
    if (lsGoTabLeaderBoards[i]) lsGoTabLeaderBoards[i]->SetActive(static_cast<int>(i) == indexTab);
  if (goLoading) {
    goLoading->SetActive(true);
    if (listGroup) listGroup->alpha = 0;
  }
  const auto title = static_cast<LeaderBoardTitleIndex>(indexTab);
  const LeaderBoardProfile* profile = LeaderBoardManager::PlayerProfile(title);
  const std::optional<LeagueIndex> league = profile ? ParseLeagueIndex(profile->league) : std::nullopt;
  if (!league) return;
  // Passing the saved score as both result and best means nothing is raised, so a tab shows the
  // board without a climb.
  const int score = profile->score;
  OnSetup(title, *league, score, score, false, [] {}, false);
}

void LeaderBoardPopupMenu::OnClickChangeName() {
  MenuManager* hub = MenuManager::Instance();
  const LeaderBoardProfile* profile = LeaderBoardManager::PlayerProfile(_titleIndex);
  if (!hub || !profile) return;
  LeaderBoardManager* manager = Manager();
  engine::Ref<LeaderBoardPopupMenu> self(this);
  // The callback runs later, when the player confirms, so it fetches the state again and tests the
  // popup. The row takes its name and flag from the state after the rename, not from the
  // arguments, because an unusable flag code leaves the saved flag in force.
  hub->DisplayEditName(profile->name, manager ? manager->GetLimitLengthName() : 15, Flag(profile->flag),
                       [self](const std::string& name, const std::string& flagCode) {
                         GameState* state = GameManager::CurrentState();
                         if (!state) return;
                         LeaderBoardManager::RenameFighter(*state, name, flagCode);
                         if (self && self->_curLeaderBoardItem)
                           self->_curLeaderBoardItem->UpdateName(state->BattleMCName, self->Flag(state->BattleMCFlag));
                       });
}

// The room reads `_titleIndex` before the tab call, which sets it back to the first board. In the
// other order the chosen board would be lost.
void LeaderBoardPopupMenu::OnClickFight() {
  if (MainMenu* main = MainMenu::Instance()) main->HideCurrentOpenPopup();
  if (GameRoomManager* room = GameRoomManager::Instance())
    room->ShowMinigamePunchHammer(_titleIndex == LeaderBoardTitleIndex::Punch ? Exercise::Mini_Punch : Exercise::Mini_Hammer);
  MoveOffscreen();
  OnClickTabLeaderBoard(0);
}

// One builder serves both templates, and only the tabbed one gets the loading cover and the tabs.
// The row template is registered first, since FillRows instantiates it by path.
void LeaderBoardPopupMenu::RegisterTemplates(engine::Engine& engine) {
  LeaderBoardItem::RegisterTemplate(engine);
  for (const bool tabbed : {false, true}) {
    engine.resources().RegisterTemplate(tabbed ? kMainTemplatePath : kTemplatePath, [tabbed](engine::GameObject& root) {
      using engine::GameObject;
      engine::RectOf(root).Stretch();
      auto* popup = root.AddComponent<LeaderBoardPopupMenu>();
      // Button callbacks hold this reference rather than the raw pointer, so a press after the
      // popup is destroyed does nothing.
      engine::Ref<LeaderBoardPopupMenu> ref(popup);
      for (const char* name : {"TitlePunch", "TitleHammer", "TitleTrivia", "TitleSubmain"})
        popup->lsGoTitles.emplace_back(GameObject::Create(name, &root));
      popup->txtLeague = GameObject::Create("League", &root)->AddComponent<engine::Text>();
      popup->imgLeague = GameObject::Create("LeagueMedal", &root)->AddComponent<engine::Image>();
      GameObject* list = GameObject::Create("List", &root);
      popup->listGroup = list->AddComponent<engine::CanvasGroup>();
      popup->content = GameObject::Create("Content", list);
      popup->goFade = GameObject::Create("Fade", &root);
      popup->goFade->SetActive(false);
      popup->changeRankClip = engine::AudioClip::Create("leaderboard_change_rank", 0.2f);
      popup->finishRankClip = engine::AudioClip::Create("leaderboard_finish_rank", 0.5f);
      popup->lsSpriteFlags = SelectFlagPopupMenu::DefaultFlags();
      for (int i = 0; i < kLeagueCount; ++i)
        popup->lsSpriteMedals.push_back({"Sprites/Leagues/" + std::string(ToString(static_cast<LeagueIndex>(i)))});
      // Captures `root` by reference, which is sound because the helper is used only while the
      // builder runs; the press handlers capture by value.
      auto button = [&root](const char* name, const char* caption, std::function<void()> press) {
        GameObject* go = GameObject::Create(name, &root);
        GameObject::Create("Label", go)->AddComponent<engine::Text>()->SetText(caption);
        go->AddComponent<engine::Button>()->onClick.Add(std::move(press));
        return go;
      };
      if (tabbed) {
        popup->goLoading = GameObject::Create("Loading", &root);
        popup->goLoading->SetActive(false);
        const char* tabs[] = {"TabPunch", "TabHammer", "TabTrivia", "TabSubmain"};
        const char* captions[] = {"PUNCH", "HAMMER", "TRIVIA", "DRESS-UP"};
        for (int i = 0; i < 4; ++i) {
          GameObject* tab = button(tabs[i], captions[i], [ref, i] {
            if (ref) ref->OnClickTabLeaderBoard(i);
          });
          // Added in tab order, as OnClickTabLeaderBoard finds the highlight by the tab's number.
          popup->lsGoTabLeaderBoards.emplace_back(GameObject::Create("Selected", tab));
        }
      }
      button("ChangeName", "EDIT", [ref] {
        if (ref) ref->OnClickChangeName();
      });
      button("PlayLeaderBoard", "PLAY", [ref] {
        if (ref) ref->OnClickFight();
      });
      button("CloseLeaderBoard", "X", [ref] {
        if (ref) ref->OnBack();
      });
    });
  }
}
