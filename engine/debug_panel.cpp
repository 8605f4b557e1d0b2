/*
 * Gathers options from the registered containers anew on each query, so no option list is kept
 * between calls. `Set` and `Press` both look an option up by name and then run its callback. The
 * panel stores bare container pointers and does not own them: a container must be removed before
 * it is destroyed.
 */
#include "engine/debug_panel.h"

#include <algorithm>

namespace engine {

// Null and already registered containers are ignored, so no option is listed twice through a
// repeated add.
void DebugPanel::AddOptionContainer(DebugOptionContainer* container) {
  if (container && std::find(containers_.begin(), containers_.end(), container) == containers_.end())
    containers_.push_back(container);
}

void DebugPanel::RemoveOptionContainer(DebugOptionContainer* container) {
  containers_.erase(std::remove(containers_.begin(), containers_.end(), container), containers_.end());
}

std::vector<DebugPanel::Category> DebugPanel::Categories() const {
  std::vector<Category> categories;
  for (DebugOptionContainer* container : containers_) {
    for (DebugOption& option : container->Options()) {
      auto it = std::find_if(categories.begin(), categories.end(),
                             [&](const Category& c) { return c.name == option.category; });
      if (it == categories.end()) it = categories.insert(categories.end(), Category{option.category, {}});
      // `Options()` returns its list by value, so moving from it leaves the container untouched.
      it->options.push_back(std::move(option));
    }
  }
  for (Category& category : categories)
    std::stable_sort(category.options.begin(), category.options.end(), [](const DebugOption& a, const DebugOption& b) {
      // Numbered options come before unnumbered ones: sorts 2, none, 1 become 1, 2, none. Ties
      // compare as equal, and the stable sort keeps their declared order.
      if (a.sort.has_value() != b.sort.has_value()) return a.sort.has_value();
      return a.sort.has_value() && *a.sort < *b.sort;
    });
  return categories;
}

// When names repeat, the first match in registration order wins.
std::optional<DebugOption> DebugPanel::Find(std::string_view name) const {
  for (DebugOptionContainer* container : containers_)
    for (DebugOption& option : container->Options())
      if (option.name == name) return std::move(option);
  return std::nullopt;
}

bool DebugPanel::Set(std::string_view name, std::string_view value, std::string* error) {
  std::optional<DebugOption> option = Find(name);
  auto refuse = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!option) return refuse("no option " + std::string(name));
  // Checked before the setter is called, since calling an empty `std::function` throws.
  if (option->IsAction() || !option->set) return refuse(std::string(name) + " is a button");
  if (!option->set(value)) return refuse("\"" + std::string(value) + "\" is not a " + option->type);
  return true;
}

bool DebugPanel::Press(std::string_view name) {
  std::optional<DebugOption> option = Find(name);
  if (!option || !option->IsAction()) return false;
  option->press();
  return true;
}

}  // namespace engine
