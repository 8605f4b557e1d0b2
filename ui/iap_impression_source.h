#pragma once
// Where an offer popup was opened from and where it sits, passed through to the popups and to
// analytics.
enum class IAPImpressionSource {
  pop_up_direct = 0,
  icon_click = 1,
  shop = 2,
  banner_close = 3,
  new_item_button = 4,
  panel = 5,
  icon = 6,
  restore = 7,
  unknown = 8,
  after_preview = 9,
  equipment_outfit = 10,
};

enum class IAPImpressionPosition { none = 0, start_session = 1, level_up = 2, custom = 3 };
