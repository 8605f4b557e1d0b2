#pragma once
// Sound feedback that designers attach to a scene object: a random sound (or music) of the
// trigger when the object is created, clicked or enabled; music it started stops when the
// object is disabled.
#include <map>
#include <optional>
#include <vector>

#include "core/game_sound_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

enum class SOUND_PLAY { AWAKE = 0, CLICKED = 1, ENABLED = 2 };

class SoundHandler : public engine::Component {
 public:
  // An empty slot (nullopt) plays nothing. A new handler holds CLICKED with one empty slot.
  std::map<SOUND_PLAY, std::vector<std::optional<SoundData>>> m_soundData{{SOUND_PLAY::CLICKED, {std::nullopt}}};
  engine::Ref<engine::Button> button;
  // The music this handler started; -1 when none.
  int soundHandle = -1;

  void PlayRandomSound(SOUND_PLAY trigger);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool HasMusicEntry() const;
  engine::ListenerId clickListener_ = 0;
};

// The click the game's screen buttons make: a handler on the button's object that plays the
// interface sound "Click" when the button is pressed (after the press's own work).
SoundHandler* AddClickSound(engine::GameObject& button);
