/*
 * Ties a set of listeners to the current game state, attaching at once or when the state loads,
 * and detaching them when the state changes or on Reset. The state's token tells whether the
 * stored pointer may still be used.
 */
#include "core/state_subscriptions.h"

#include "core/game_manager.h"
#include "core/game_state.h"

void StateSubscriptions::WhenLoaded(std::function<void(GameState&)> attach) {
  if (GameState* state = GameManager::CurrentState()) {
    attach(*state);
    return;
  }
  GameManager* gm = GameManager::Instance();
  // One wait at a time: a further call while one is pending keeps the first callback.
  if (!gm || loadedListener_) return;
  manager_ = gm;
  std::weak_ptr<bool> alive = alive_;
  loadedListener_ = gm->StateLoaded.Add([this, alive, attach = std::move(attach)](GameState& state) {
    // Tested before any member is touched, as the event may fire after this object is gone.
    if (alive.expired()) return;
    // Once: the listener leaves the event before attaching.
    if (GameManager* m = manager_.Get()) m->StateLoaded.Remove(loadedListener_);
    loadedListener_ = 0;
    manager_.Reset();
    attach(state);
  });
}

void StateSubscriptions::Bind(GameState& state) {
  // The address alone is not enough, since a new state can be allocated where a dead one was.
  if (state_ == &state && stateToken_ && stateToken_->alive) return;
  // Another state (a new run): the old one's listeners go first.
  if (state_) {
    // Removers run only on a live state; for a dead one they are just dropped.
    std::vector<std::function<void(GameState&)>> removers;
    removers.swap(removers_);
    if (stateToken_ && stateToken_->alive)
      for (auto& remove : removers) remove(*state_);
  }
  state_ = &state;
  stateToken_ = state.Token();
}

GameState* StateSubscriptions::State() const { return stateToken_ && stateToken_->alive ? state_ : nullptr; }

void StateSubscriptions::Reset() {
  if (GameManager* m = manager_.Get(); m && loadedListener_) m->StateLoaded.Remove(loadedListener_);
  loadedListener_ = 0;
  manager_.Reset();
  if (GameState* state = State())
    for (auto& remove : removers_) remove(*state);
  removers_.clear();
  state_ = nullptr;
  stateToken_.reset();
}
