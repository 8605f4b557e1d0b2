/*
 * Coordinates the room's catalogues, top bar and popups over one visit. Awake collects the
 * catalogues from the group objects, and Show hands each of them the room's objects before
 * building its slots and selecting the first tab. Purchases come back through UpdateValue, which
 * applies a due level-up if asked and redraws the bar. OnBack reports to the listeners and then
 * closes the room through Hide, which cleans the catalogues and drops the visit's callbacks and
 * scene roots.
 */
#include "progression/submain.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/submain_database.h"
#include "core/timer.h"
#include "engine/scene.h"
#include "progression/submain_database_base.h"
#include "progression/submain_levelup_popup.h"
#include "progression/submain_optional_popup_menu.h"
#include "progression/submain_popup_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

void Submain::Awake() {
  _submainPopup = gameObject().GetComponentInChildren<SubmainPopupMenu>(true);
  for (const auto& group : m_groups) {
    _SubmainDatabase* database = group ? group->GetComponent<_SubmainDatabase>() : nullptr;
    if (!database) continue;
    // Groups without a catalogue component are passed over, so _databases can be shorter than
    // m_groups.
    database->InitDatabase();
    _databases.push_back(database);
  }
  UpdateValue(true);
}

_SubmainDatabase* Submain::Database(const std::string& catalogue) const {
  for (_SubmainDatabase* database : _databases)
    if (database->Catalogue() == catalogue) return database;
  return nullptr;
}

void Submain::Show(engine::GameObject* roomCamera, engine::GameObject* submainTrans,
                   std::function<void(bool, bool)> finish) {
  if (finish) _finish.Add(std::move(finish));
  // Stored before the catalogues update below, because they look for their slots among these
  // roots. Without a camera or scene the list is empty.
  _roomRoots = roomCamera && roomCamera->scene() ? roomCamera->scene()->GetRootGameObjects()
                                                 : std::vector<engine::GameObject*>{};
  _roomCamera = roomCamera;
  _open = true;
  engine::Ref<Submain> self(this);
  if (SubmainPopupMenu* bar = _submainPopup.Get()) bar->Set([self] { if (self) self->OnBack(); });
  UpdateValue(true);
  for (_SubmainDatabase* database : _databases) {
    // Set has to precede UpdateDatabase, which builds slots from the room just handed over.
    database->Set(roomCamera, m_popup.Get(), submainTrans, this);
    database->UpdateDatabase();
  }
  OnGroupSelected(kFirstTab);
}

void Submain::OnBack() {
  // The listeners run first because Hide clears them.
  _finish.Invoke(true, true);
  Hide();
}

void Submain::Hide() {
  for (_SubmainDatabase* database : _databases) database->Cleanup();
  if (SubmainOptionalPopupMenu* popup = m_popup.Get()) popup->gameObject().SetActive(false);
  // Selecting an item may have hidden these groups, so closing shows them again for the next
  // visit.
  for (const auto& group : m_displayGroups)
    if (group) group->SetActive(true);
  _finish.Clear();
  // These are plain pointers into the room's scene, so they are not kept beyond the visit.
  _roomRoots.clear();
  _open = false;
}

// The tap route: it reports the tab to analytics and then selects by name. Show calls the name
// version directly, so opening the room is not counted as a tap.
void Submain::OnGroupSelected(engine::GameObject* go) {
  if (!go) return;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->SubmainMainTabTap(go->name());
  OnGroupSelected(go->name());
}

void Submain::OnGroupSelected(const std::string& name) {
  for (const auto& group : m_groups) {
    if (!group) continue;
    if (engine::Transform* mark = group->transform().Find("Selected")) mark->gameObject().SetActive(group->name() == name);
  }
  for (_SubmainDatabase* database : _databases) database->GroupSelected(name);
}

void Submain::ItemSelected(bool value) {
  engine::Ref<Submain> self(this);
  Timer::DelayedCall(
      0.01f,
      [self, value] {
        if (!self) return;
        for (const auto& group : self->m_displayGroups)
          if (group) group->SetActive(!value);
      },
      this);
}

void Submain::UpdateValue(bool levelUpdate) {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  // Done before the row is read, so the bar shows the new level and its experience. With
  // `levelUpdate` false a due level-up stays pending.
  if (levelUpdate) _SubmainDatabase::ApplyLevelUp(state->Submain);
  // A level past the table's end shows the last row's bar.
  const auto row = SubmainDatabase::GetLevelCapped(state->Submain.Level);
  if (!row) return;
  // With 30 experience of a required 120 the bar stands at 0.25; a row requiring none shows a full
  // bar and avoids dividing by zero.
  const float exp = row->Exp > 0 ? static_cast<float>(state->Submain.Exp) / static_cast<float>(row->Exp) : 1.0f;
  if (SubmainPopupMenu* bar = _submainPopup.Get())
    bar->UpdateValue(std::to_string(state->GetCoin()), std::to_string(state->Submain.Level), exp,
                     state->submainBestScore);
}

void Submain::DisplayLevelUpPopup(std::function<void()> finish, const std::string& current, const std::string& next) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  hub->DisplaySubmainLevelUpPopup([finish, current, next](SubmainLevelupPopup* popup) {
    // The wrapper lets the popup call its callback even when `finish` is empty.
    popup->Set([finish] { if (finish) finish(); }, current, next);
  });
}

void Submain::CheckShowSubmainLeaderBoard(bool isSubmainLevelUp) {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  // A level-up opens the board whatever the score; otherwise the best score must have reached the
  // next rank's, equality included.
  if (isSubmainLevelUp || state->submainBestScore >= state->submainNextRankScore)
    if (SubmainPopupMenu* bar = _submainPopup.Get()) bar->ShowSubmainLeaderBoard(true, true);
}
