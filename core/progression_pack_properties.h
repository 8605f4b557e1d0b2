#pragma once
// The epic and legendary pack offers: introduced yet, and their discount window.
#include "core/date_time.h"

class ProgressionPackProperties {
 public:
  bool IsIntroduceEpicPack = false;
  bool IsIntroduceLegendaryPack = false;
  DateTime StartDiscountProgressionPackTime;
  DateTime EndDiscountProgressionPackTime;
};
