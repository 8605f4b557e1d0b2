/*
 * An economy database with the fixed id "Weight" that supports accessories.
 */
#pragma once
#include "room/economy_database.h"

class WeightDatabase : public _EconomyDatabase {
 public:
  WeightDatabase() { _id = "Weight"; }
  void Init() override;
  bool SupportAccessory() override { return true; }
  void PlayFx(const std::string& name) override;
};
