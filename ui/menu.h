#pragma once
// The base of every screen and popup: shown with an optional fade-in clip, hidden with an
// optional fade-out clip whose completion is bound to the screen.
#include <functional>

#include "engine/animation.h"
#include "engine/animation_clip.h"
#include "engine/game_object.h"

class Menu : public engine::Component {
 public:
  engine::AnimationClipPtr m_fadeIn;
  engine::AnimationClipPtr m_fadeOut;

  virtual void Init() {}
  virtual void OnBack() {}
  // Plays the fade-out clip, then runs `finish`, or hides the object when there is none. The
  // completion is dropped when the screen is already inactive at its due time.
  virtual void MoveOffscreen(std::function<void()> finish = nullptr);
  // Shows the object (hooks run only on a real change) and plays the fade-in clip.
  virtual void MoveOnscreen(bool autokill = false);

  bool Autokill() const { return _autokill; }

 protected:
  // The per-frame update, and the shown and hidden hooks of every screen.
  void Update() override {}
  void OnEnable() override {}
  void OnDisable() override;

  engine::Ref<engine::Animation> _animation;
  bool _autokill = false;
};
