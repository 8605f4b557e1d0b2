// The room's economy: flags, choices, purchases and the room level. The scene side is in
// submain_database_base_scene.cpp.
#include "progression/submain_database_base.h"

#include <algorithm>

#include "core/canvas_extensions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/log.h"
#include "progression/submain.h"
#include "progression/submain_optional_popup_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/menu_manager.h"

void _SubmainDatabase::InitDatabase() {
  // The rows are taken once, when the overlay is first created.
  if (_databaseTaken) return;
  _databaseTaken = true;
  // The derived class must have set _catalogue by now, since it selects the rows.
  _database = SubmainDatabase::GetItems(_catalogue);
}

void _SubmainDatabase::UpdateDatabase() {
  Init();
  RefreshFlags();
}

void _SubmainDatabase::RefreshFlags() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  for (const auto& [id, item] : _database) {
    item->Purchased = state->Submain.IsPurchased(id);
    const int level = MainDatabase::GetLevelHasSubmainID(state->CurrentCustomer(), id);
    // Purchased follows the saved record both ways, but Unlocked is only ever switched on here. An
    // item tied to level 3 unlocks at progress 3 or more; a negative level leaves the flag as it
    // was.
    if (level >= 0 && state->Progress >= level) item->Unlocked = true;
  }
}

int _SubmainDatabase::CurrentChoice(const SubmainProperty& room, const std::string& node) {
  const auto items = SubmainDatabase::GetNodeItems(node);
  const int saved = room.GetItemMapSet(node);
  bool hasEntry = false;
  // Whether the node was ever saved is checked separately from the saved number, so that a node
  // without an entry goes to the default without a warning.
  for (const auto& set : room.ItemsSet) hasEntry = hasEntry || set.Node == node;
  if (hasEntry) {
    // The choice is a position in the node's item list: with 5 items, 0 to 4 are accepted, while a
    // saved 7 is logged and falls through to the default. The sign is tested before the cast,
    // which would turn a negative number into a huge one.
    if (saved >= 0 && static_cast<std::size_t>(saved) < items.size()) return saved;
    engine::Log::Warning("[Submain] The saved choice {} of '{}' names no item; the default is shown", saved, node);
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]->Exp == 0) return static_cast<int>(i);
  return -1;
}

int _SubmainDatabase::GetCurrentDeco(const std::string& node) const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return -1;
  return CurrentChoice(state->Submain, node);
}

bool _SubmainDatabase::IsLevelUpDue(const SubmainProperty& room) {
  const auto row = SubmainDatabase::GetLevel(room.Level);
  // If level 2 requires 100 experience, 100 is enough, provided that level 3 has a row.
  return row && room.Exp >= row->Exp && SubmainDatabase::GetLevel(room.Level + 1);
}

bool _SubmainDatabase::ApplyLevelUp(SubmainProperty& room) {
  if (!IsLevelUpDue(room)) return false;
  // One call raises one level: 130 experience against a required 100 gives the next level with 0,
  // not 30.
  room.IncreaseLevel();
  room.ResetExp();
  return true;
}

void _SubmainDatabase::ItemSelected(int index) {
  // A preview: only shown, nothing owned or chosen.
  SpawnDeco(index);
}

void _SubmainDatabase::ItemChanged(int index) {
  SpawnDeco(index);
  Changed(index, true);
}

// Records the item as the edited slot's choice, and as owned if it was not yet. Purchased passes
// false because it sends its own event with the price, so a purchase is not reported twice.
void _SubmainDatabase::Changed(int index, bool isFireEventPurchased) {
  GameState* state = GameManager::CurrentState();
  if (!_currentItem || !state) return;
  const auto item = SubmainDatabase::GetItem(_currentItem->node, index);
  if (!item) return;
  if (!state->Submain.IsPurchased(item->ID)) {
    item->Purchased = true;
    state->Submain.Purchased(item->ID);
  }
  state->Submain.Update(_currentItem->node, index);
  // The slot's index is kept equal to the saved choice, so restoring the slot after a preview
  // returns to this item.
  _currentItem->currentIndex = index;
  if (isFireEventPurchased)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->SubmainItemTap(item->ID, 0, 0);
}

namespace {

// A world position on the popup hub's canvas.
engine::Vec3 OnHubCanvas(engine::Transform& t) {
  MenuManager* hub = MenuManager::Instance();
  engine::Transform* canvas = hub && hub->m_canvas ? &hub->m_canvas->gameObject().transform() : nullptr;
  // Without a hub canvas the world position is returned unchanged.
  return canvas ? canvas->InverseTransformPoint(t.position()) : t.position();
}

}  // namespace

// Plays the purchase effects from `go` to the experience anchor and completes the purchase in
// their callback. The picker is locked first, so it stays locked while the effects run.
void _SubmainDatabase::ItemBought(engine::GameObject* go, int index, int) {
  if (!go) return;
  SubmainOptionalPopupMenu* popup = _popup.Get();
  if (popup) popup->ActiveLockScreen(true);
  MenuManager* hub = MenuManager::Instance();
  const engine::Vec3 p = OnHubCanvas(go->transform());
  engine::RectTransform* anchor = hub ? hub->GetSubmainExpAnchor() : nullptr;
  // Without an anchor the effect ends where it starts.
  const engine::Vec3 t = anchor ? OnHubCanvas(anchor->gameObject().transform()) : p;
  engine::Ref<_SubmainDatabase> self(this);
  engine::Ref<SubmainOptionalPopupMenu> picker(popup);
  // The callback may run after the room or picker is gone, so both are held as references and
  // tested.
  auto done = [self, picker, index, t] {
    if (GamePoolingManager* pool = GamePoolingManager::Instance()) pool->GetSubmainExpEffect(t);
    if (!self) return;
    self->Purchased(index);
    self->SpawnDeco(index);
    if (picker) picker->ActiveLockScreen(false);
  };
  GamePoolingManager* pool = GamePoolingManager::Instance();
  if (!pool) {
    // With no pool there is no effect to wait for, so the purchase completes at once.
    done();
    return;
  }
  pool->AddSubmainCoinEffect(p);
  pool->AddSubmainExpEffect(p, t, done);
}

// Books the purchase and then checks the room level. An item of experience 20 and price 150 adds
// 20 to the room's experience and 150 to the best score, and takes 150 coins.
void _SubmainDatabase::Purchased(int index) {
  GameState* state = GameManager::CurrentState();
  const auto item = _currentItem ? SubmainDatabase::GetItem(_currentItem->node, index) : nullptr;
  if (state && item) {
    // The goods first: the diamond payment then saves them with it in one write.
    state->Submain.AddExp(item->Exp);
    Changed(index, false);
    state->submainBestScore += item->Price;
    state->AddCoin(-item->Price);
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
      analytics->SubmainItemTap(item->ID, 1, item->Price);
      // Free items still report the tap above but no coin spending.
      if (item->Price > 0) analytics->EventCoinSpend(CoinSpendPosition::submain_item_buy, item->Price);
    }
  }
  engine::Ref<Submain> room(_submain.Get());
  // Without a due level-up this callback runs immediately; otherwise it waits for the popup to be
  // confirmed, and its UpdateValue(true) is what raises the level.
  SubmainUpdate([room](bool levelUp) {
    if (!room) return;
    room->UpdateValue(true);
    room->CheckShowSubmainLeaderBoard(levelUp);
  });
  // Shows the new coins and score at once, passing false so that a level-up waiting for
  // confirmation is not applied early.
  if (Submain* submain = _submain.Get()) submain->UpdateValue(false);
}

void _SubmainDatabase::SubmainUpdate(std::function<void(bool)> finish) {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  const auto row = SubmainDatabase::GetLevel(state->Submain.Level);
  if (!row) return;
  if (!IsLevelUpDue(state->Submain)) {
    if (finish) finish(false);
    return;
  }
  // Both boosters are read while the level is still the old one: the popup shows the current row's
  // value beside that of the level above. Nothing is raised here; that is left to `finish`.
  const int next = SubmainDatabase::HealthBoosterPercent(state->Submain.Level + 1);
  Submain* submain = _submain.Get();
  if (!submain) return;
  submain->DisplayLevelUpPopup([finish] { if (finish) finish(true); }, "+" + std::to_string(row->HealthBooster),
                               "+" + std::to_string(next));
}
