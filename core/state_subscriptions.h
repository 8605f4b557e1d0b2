#pragma once
// A listener's subscriptions to the player state's events. The state exists only once start-up
// has loaded it, later than most components start: `WhenLoaded` attaches at once when it is
// there and otherwise when `GameManager` raises `StateLoaded`. Every listener is removed when
// this goes (or on Reset), and only from a state that still lives.
#include <functional>
#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"

class GameManager;
class GameState;

class StateSubscriptions {
 public:
  StateSubscriptions() = default;
  StateSubscriptions(const StateSubscriptions&) = delete;
  StateSubscriptions& operator=(const StateSubscriptions&) = delete;
  ~StateSubscriptions() { Reset(); }

  // Runs `attach` with the running game's player state, now or once start-up has loaded it.
  // Without a game manager (a bare test scene) nothing is attached.
  void WhenLoaded(std::function<void(GameState&)> attach);

  // Adds `handler` to one of the state's events.
  template <typename... A>
  void Listen(GameState& state, engine::Event<A...> GameState::*event, typename engine::Event<A...>::Handler handler);

  // Removes every listener and any pending attach.
  void Reset();
  // The state listened to, while it lives.
  GameState* State() const;

 private:
  void Bind(GameState& state);

  GameState* state_ = nullptr;
  std::shared_ptr<engine::LifeToken> stateToken_;
  std::vector<std::function<void(GameState&)>> removers_;
  // The pending attach on the game manager's event.
  engine::Ref<GameManager> manager_;
  engine::ListenerId loadedListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <typename... A>
void StateSubscriptions::Listen(GameState& state, engine::Event<A...> GameState::*event,
                                typename engine::Event<A...>::Handler handler) {
  Bind(state);
  const engine::ListenerId id = (state.*event).Add(std::move(handler));
  removers_.push_back([event, id](GameState& s) { (s.*event).Remove(id); });
}
