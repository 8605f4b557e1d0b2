/*
 * Searches the bought ids and the per-node selections from the front; Update appends only when no
 * entry matches, so it never adds a second entry for a node.
 */
#include "core/submain_property.h"

#include <algorithm>

bool SubmainProperty::IsPurchased(int id) const {
  return std::find(ItemsPurchased.begin(), ItemsPurchased.end(), id) != ItemsPurchased.end();
}

void SubmainProperty::Update(const std::string& node, int selected) {
  for (MapSet& set : ItemsSet) {
    if (set.Node == node) {
      set.Selected = selected;
      return;
    }
  }
  ItemsSet.emplace_back(node, selected);
}

int SubmainProperty::GetItemMapSet(const std::string& node) const {
  for (const MapSet& set : ItemsSet)
    if (set.Node == node) return set.Selected;
  return -1;
}
