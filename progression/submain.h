#pragma once
// The dress-up room's controller, on the room's overlay object: it opens the room over the
// loaded "Room_00" scene, shows every slot's items, switches the catalogue tabs, applies room
// level-ups, opens the level-up popup and the room's leaderboard, and closes the room.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class _SubmainDatabase;
class SubmainOptionalPopupMenu;
class SubmainPopupMenu;

class Submain : public engine::Component {
 public:
  using OnFinishEvent = engine::Event<bool, bool>;
  static constexpr const char* kFirstTab = "Make-up";

  engine::Ref<SubmainOptionalPopupMenu> m_popup;
  std::vector<engine::Ref<engine::GameObject>> m_displayGroups;
  std::vector<engine::Ref<engine::GameObject>> m_groups;

  void Show(engine::GameObject* roomCamera, engine::GameObject* submainTrans, std::function<void(bool, bool)> finish);
  void OnBack();
  void Hide();
  void OnGroupSelected(engine::GameObject* go);
  void OnGroupSelected(const std::string& name);
  void ItemSelected(bool value);
  void UpdateValue(bool levelUpdate);
  void DisplayLevelUpPopup(std::function<void()> finish, const std::string& current, const std::string& next);
  void CheckShowSubmainLeaderBoard(bool isSubmainLevelUp);

  bool IsOpen() const { return _open; }
  const std::vector<_SubmainDatabase*>& Databases() const { return _databases; }
  _SubmainDatabase* Database(const std::string& catalogue) const;
  SubmainPopupMenu* TopBar() const { return _submainPopup.Get(); }
  // The roots of the scene the room was opened in; the catalogues find their slots there.
  const std::vector<engine::GameObject*>& RoomRoots() const { return _roomRoots; }
  engine::GameObject* RoomCamera() const { return _roomCamera.Get(); }

 protected:
  void Awake() override;

 private:
  OnFinishEvent _finish;
  engine::Ref<SubmainPopupMenu> _submainPopup;
  std::vector<_SubmainDatabase*> _databases;
  std::vector<engine::GameObject*> _roomRoots;
  engine::Ref<engine::GameObject> _roomCamera;
  bool _open = false;
};
