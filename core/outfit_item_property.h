#pragma once
// One owned outfit, copied from the outfit table.
#include <string>

class OutfitItemProperty {
 public:
  int ID = 0;
  std::string Name;
  std::string Thumbnail;  // sprite path
};
