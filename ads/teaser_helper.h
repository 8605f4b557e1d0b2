#pragma once
// Marks the sponsored teaser's place on the training screen: the teaser may show while this
// object is enabled.
#include "core/singleton.h"

class TeaserHelper : public Singleton<TeaserHelper> {
 public:
  bool IsActiveInScene = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
