/*
 * An economy database with the id "Power", whose UpdateFx plays the effect named "New".
 */
#pragma once
#include "room/economy_database.h"

class PowerDatabase : public _EconomyDatabase {
 public:
  PowerDatabase() { _id = "Power"; }
  void Init() override;
  void PlayFx(const std::string& name) override;
  void UpdateFx() override { PlayFx("New"); }
};
