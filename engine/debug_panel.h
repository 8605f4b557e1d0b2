#pragma once
// The developer's debug panel: it shows option containers, grouped by category and ordered by
// sort number, as editable values and buttons. Nothing in a game opens it; tools and tests read
// and press its options.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event.h"

namespace engine {

struct DebugOption {
  std::string name;         // the member's name
  std::string displayName;  // empty: the panel shows the name
  std::string category;
  std::optional<int> sort;
  // A value: its type's name, its text, and a setter that refuses a text of another type.
  std::string type;
  std::function<std::string()> get;
  std::function<bool(std::string_view)> set;
  // An action: what its button runs.
  std::function<void()> press;

  bool IsAction() const { return static_cast<bool>(press); }
  const std::string& Label() const { return displayName.empty() ? name : displayName; }
};

class DebugOptionContainer {
 public:
  virtual ~DebugOptionContainer() = default;
  virtual std::vector<DebugOption> Options() = 0;
  // Carries the property's name, so the panel redraws that value.
  Event<const std::string&> PropertyChanged;
};

class DebugPanel {
 public:
  struct Category {
    std::string name;
    std::vector<DebugOption> options;
  };

  void AddOptionContainer(DebugOptionContainer* container);
  void RemoveOptionContainer(DebugOptionContainer* container);
  const std::vector<DebugOptionContainer*>& containers() const { return containers_; }

  // Categories in the order they first appear; in each, options with a sort number by that
  // number, then the others in declared order.
  std::vector<Category> Categories() const;
  std::optional<DebugOption> Find(std::string_view name) const;
  // false, with a reason, for an unknown name, an action, or a text the value's type refuses.
  bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
  // false for an unknown name or a value.
  bool Press(std::string_view name);

 private:
  std::vector<DebugOptionContainer*> containers_;
};

}  // namespace engine
