#pragma once
// The dress-up room's progress: level, experience, bought items and the item chosen per node.
#include <string>
#include <utility>
#include <vector>

class SubmainProperty {
 public:
  class MapSet {
   public:
    MapSet() = default;
    MapSet(std::string node, int selected) : Node(std::move(node)), Selected(selected) {}
    std::string Node;
    int Selected = 0;
  };

  SubmainProperty() = default;
  SubmainProperty(int level, int exp) : Level(level), Exp(exp) {}

  int Level = 0;
  int Exp = 0;
  std::vector<int> ItemsPurchased;
  std::vector<MapSet> ItemsSet;

  int IncreaseLevel() { return ++Level; }
  int AddExp(int value) { return Exp += value; }
  int ResetExp() { return Exp = 0; }
  bool IsPurchased(int id) const;
  void Purchased(int id) { ItemsPurchased.push_back(id); }
  // Sets the first entry of the node, or appends one.
  void Update(const std::string& node, int selected);
  // -1 when the node has no entry.
  int GetItemMapSet(const std::string& node) const;
};
