#pragma once
// Per-node hooks of the dress-up room, called when a slot edit is cancelled or confirmed.
#include <functional>
#include <map>
#include <string>

#include "engine/animator.h"
#include "engine/ref.h"

struct EconomyCustomAction {
  std::function<void(int)> SelectedEvent;
  std::function<void(int)> RejectedEvent;
  std::function<void(int)> AcceptedEvent;
  std::function<void()> MaxUpgradeEvent;
};

class EconomyCustomDatabase {
 public:
  static constexpr const char* kFaceSkinNode = "C3_Face._Skin_Null";

  // The hooks of a node, or nullptr.
  static const EconomyCustomAction* Get(const std::string& node);
  // The face whose "Happy" parameter the face node's max-upgrade hook raises; none by default.
  static inline engine::Ref<engine::Animator> faceRoot;

 private:
  static const std::map<std::string, EconomyCustomAction>& Table();
};
